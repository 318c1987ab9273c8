#include "shell/refresh_mark.h"

YenilemeIsareti yenileme_isareti(const hizmetTablosu& kayit, const YenilemeDurumu* durum) {
    if (!durum || kayit.hizmettur != 1)
        return YenilemeIsareti::Yok;
    if (durum->birakildi)
        return YenilemeIsareti::Birakildi;
    if (!durum->onceki_bittarih.isEmpty())
        return YenilemeIsareti::Yenilendi;
    // Only once a refresh has asked: at its add a record was just looked up, which says nothing yet.
    if (durum->denendi > 0 && durum->dogrulandi > 0 && kayit.kalangunsayisi >= 1 && kayit.kalangunsayisi < 30)
        return YenilemeIsareti::HenuzYenilenmedi;
    return YenilemeIsareti::Yok;
}

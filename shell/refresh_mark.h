#pragma once

#include "storage/hizmet_tablosu.h"
#include "storage/yenileme_durumu.h"

// What a service row says of the last refresh of its record.
enum class YenilemeIsareti {
    Yok,
    Yenilendi,        // a later expiry came in; until the user opens the record
    HenuzYenilenmedi, // a refresh found the date unmoved, and fewer than 30 days are left
    Birakildi,        // the registry knows the name no more
};

YenilemeIsareti yenileme_isareti(const hizmetTablosu& kayit, const YenilemeDurumu* durum);

#include "shell/menuhareket.h"
#include "shell/panel_state.h"

using namespace Qt::StringLiterals;

// A restore run from the command line replaces the records under an open window. From then on the
// window works from the restored records only: what it held of the old ones (the list, the record
// of an open panel, the refresh state) could otherwise be written back over a restored record that
// happens to have the same ID.
void menuhareket::geri_yuklemeyi_izle() {
    if (evaluations_ == 0)
        return; // the records were never read: the database is not usable
    try {
        if (!db.geri_yuklendi())
            return;
        context_.platform.log.info(u"The records were restored from a backup; the window reads them anew."_s);
        shared.yenileme.clear();
        for (YenilemeDurumu& d : db.yenileme_oku())
            shared.yenileme[d.ID] = std::move(d);
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The restored records cannot be read: "_s + QString::fromUtf8(e.what()));
        return;
    }
    panelleri_kapat(); // an alert stays: it may be the one that tells of this restore
    temelpanel.set_active(true);
    shared.gosterilenpanel = kMain;
    shared.eldekihizmet.clear();
    hizmet_degerlendirme();
    hatirlatmalari_uzlastir();
}

#include "shell/menuhareket.h"
#include "storage/filemanager.h"

#include <QFile>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool is_turkish(const QString& language) {
    return language.startsWith(u"tr", Qt::CaseInsensitive);
}

// The notice of a database that cannot be used, in the device's language: the stored one is unknown.
constexpr int kStorageFailureLine = 95;

} // namespace

int menuhareket::DBdosya_kontrol() const {
    return QFile::exists(shared.dosyayolu + u"/manager.db"_s) ? 1 : 0;
}

void menuhareket::start_up() {
    platform::AppServices& device = context_.platform.services;
    device.keep_screen_on();
    yanpanel.set_animation_enabled(false);

    const QString version = device.version();
    versiyon.set_text(u"Ver: "_s + version.left(1) + u"."_s + version.mid(1, 1) + u"."_s + version.mid(2, 1));
    gununtarihi_text.set_text(context_.platform.clock.now().date().toString(u"dd-MM-yyyy"_s));
    shared.dosyayolu = device.data_folder();
    mobilizin = true;

    try {
        if (DBdosya_kontrol() != 1)
            filemanager::RereadFile(u"manager.db"_s, device.assets_folder(), shared.dosyayolu,
                                    context_.platform.log);
        db.ayar_oku(shared.dildegeri);
        if (shared.dildegeri == 100) {
            shared.dildegeri = is_turkish(device.system_language()) ? 0 : 1;
            db.updateayar(shared.dildegeri);
        }
    } catch (const std::exception& e) {
        // Start-up ends here; the file is left exactly as it is.
        context_.platform.log.error(u"The database cannot be used: "_s + QString::fromUtf8(e.what()));
        show_storage_failure(QString::fromUtf8(e.what()));
        return;
    }

    dil.select(shared.dildegeri);
    dil_degisimini_yap();
    kategori_dropdown_doldur(shared.dildegeri);
    scheduler_.start(domainliste_oku());
    shared.gosterilenpanel = 0;

    QFile saved(shared.dosyayolu + u"/user.sav"_s);
    if (saved.open(QIODevice::ReadOnly)) {
        const QString contact = QString::fromUtf8(saved.readAll());
        if (contact.size() > 5)
            sbp_iletisim.set_text(contact);
    }
}

void menuhareket::show_storage_failure(const QString& what) {
    const int dil_index = is_turkish(context_.platform.services.system_language()) ? 0 : 1;
    const QString notice = context_.localizations.language(dil_index, kStorageFailureLine);
    veritabani_uyarisi.set_text(notice + u"\n"_s + what);
    veritabani_uyarisi.set_active(true);
    kayityok_uyarisi.set_active(false);
}

void menuhareket::frame() {
    const std::pair<std::atomic<bool>*, ui::Element*> picked[] = {
        {&shared.kayittarih_secildi, &host_kayittarihi},
        {&shared.bitistarih_secildi, &host_bitistarihi},
        {&shared.hgp_kayittarih_secildi, &hgp_bastarih},
        {&shared.hgp_bitistarih_secildi, &hgp_bittarih},
    };
    for (auto [flag, label] : picked) {
        // Acquire pairs with the picker's release: a raised flag comes with its date.
        if (flag->load(std::memory_order_acquire)) {
            label->set_text(shared.selectedDate.toString(u"dd-MM-yyyy"_s));
            flag->store(false, std::memory_order_relaxed);
        }
    }

    if (std::exchange(back_key_down_, false))
        geri_tusu();

    if (shared.server_cevap_durum && shared.server_fonk_no == 1)
        liste_cevabi();
}

void menuhareket::on_quit() {
    db.closeDB();
}

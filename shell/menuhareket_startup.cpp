#include "shell/menuhareket.h"
#include "storage/filemanager.h"

#include <QFile>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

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

    shared.dosyayolu = device.data_folder();
    mobilizin = true;

    bool language_read = false;
    try {
        if (DBdosya_kontrol() != 1)
            filemanager::RereadFile(u"manager.db"_s, device.assets_folder(), shared.dosyayolu,
                                    context_.platform.log);
        db.ayar_oku(shared.dildegeri);
        language_read = true;
        if (shared.dildegeri == 100) {
            shared.dildegeri = Localizations::index_of(device.system_language());
            db.updateayar(shared.dildegeri);
        }
    } catch (const std::exception& e) {
        // Start-up ends here; the file is left exactly as it is. The screen still speaks the
        // device's language, and what needs the database cannot be pressed.
        context_.platform.log.error(u"The database cannot be used: "_s + QString::fromUtf8(e.what()));
        if (!language_read || shared.dildegeri < 0 || shared.dildegeri >= Localizations::kLanguageCount)
            shared.dildegeri = Localizations::index_of(device.system_language());
        apply_language();
        show_storage_failure(QString::fromUtf8(e.what()));
        return;
    }

    apply_language();
    show_lost_reminders();
    show_owner_key_kept_aside();
    if (const QString engel = db.yazma_engeli(); !engel.isEmpty())
        show_read_only(engel);
    scheduler_.start(domainliste_oku());
    // The records show in the first frame, whatever the server does; its answer, whenever it comes,
    // evaluates them again. (Not here: a rebuild for a new language already fills one frame.)
    evaluate_in_first_frame_ = true;
    // Right after the records show: a crash or a full disk since the last run may have left the
    // reminders behind the records. A rebuild in a new language only words anew those held.
    reconcile_in_first_frame_ = true;
    shared.gosterilenpanel = 0;

    kayitli_iletisimi_yukle();
    if (!salt_okunur_) { // every answer would be a write that fails
        yenilemeyi_baslat();
        sertifikalari_baslat();
    }
    // A first launch has just stored the device's language: the rebuilt screen's start-up checks.
    if (!context_.rebuild_requested)
        push_kaydi(); // the last step of start-up
}

void menuhareket::apply_language() {
    dil.select(shared.dildegeri);
    dil_degisimini_yap();
    kategori_dropdown_doldur(shared.dildegeri);
    // The version and today's date are worded and written as the language does.
    versiyon.set_text(shared.gosterim.version(context_.platform.services.version()));
    show_date(context_.platform.clock.now().date());
}

void menuhareket::show_storage_failure(const QString& what) {
    const QString notice = context_.localizations.language(shared.dildegeri, kStorageFailureLine);
    show_records_unknown(notice + u"\n"_s + what);
    for (QStringView needs_storage :
         {u"secim_paneligoster", u"yaklasanhizmet_buton", u"gecmishizmet_buton", u"dilpaneli_kaydetbuton"})
        element(needs_storage).set_enabled(false);
}

void menuhareket::show_date(QDate today) {
    shown_date_ = today;
    gununtarihi_text.set_text(shared.gosterim.date(today));
}

// A window left open over midnight, or woken from a suspend on another day, counts the days anew.
void menuhareket::follow_the_date() {
    const QDate today = context_.platform.clock.now().date();
    if (today == shown_date_)
        return;
    show_date(today);
    if (evaluations_ == 0)
        return; // the records were never read: the database is not usable
    hizmet_degerlendirme();
}

void menuhareket::frame() {
    answer_may_keep_evaluation_ = std::exchange(first_evaluation_writes_, std::nullopt);
    // The days the last frame's evaluation showed: written now, after that frame was painted.
    gunleri_yaz();
    // A market answer that already waits evaluates the records itself, later in this frame.
    const bool market_answer_waits = shared.server_cevap_durum && shared.server_fonk_no == 1;
    if (std::exchange(evaluate_in_first_frame_, false) && !market_answer_waits) {
        hizmet_degerlendirme();
        // The answer often comes in at the end of this frame, when its request's task resumes.
        if (evaluations_ > 0)
            first_evaluation_writes_ = db.yazim_sayaci();
    }
    // Not over a file that cannot be read or written: its notice says what is wrong, and the
    // reminders could neither be read from it nor kept beside it.
    if (std::exchange(reconcile_in_first_frame_, false) && !kayitlar_okunamadi_ && !salt_okunur_ &&
        (!context_.reminders_reconciled || holds_reminders()))
        context_.reminders_reconciled = hatirlatmalari_uzlastir();

    const std::pair<std::atomic<bool>*, ui::Element*> picked[] = {
        {&shared.kayittarih_secildi, &host_kayittarihi},
        {&shared.bitistarih_secildi, &host_bitistarihi},
        {&shared.hgp_kayittarih_secildi, &hgp_bastarih},
        {&shared.hgp_bitistarih_secildi, &hgp_bittarih},
    };
    for (auto [flag, label] : picked) {
        // Acquire pairs with the picker's release: a raised flag comes with its date.
        if (flag->load(std::memory_order_acquire)) {
            label->set_text(shared.gosterim.date(shared.selectedDate.date()));
            flag->store(false, std::memory_order_relaxed);
        }
    }
    tarihsiz_tarih_secimi();

    if (std::exchange(back_key_down_, false))
        geri_tusu();

    if (shared.domaintiklandi > 0) {
        domain_detay_goster();
        shared.domaintiklandi = 0;
    }
    if (shared.hostingtiklandi > 0) {
        hosting_detay_goster();
        shared.hostingtiklandi = 0;
    }

    if (shared.satisakoy_tiklandi == 1) {
        satisakoyma_islemleri();
        shared.satisakoy_tiklandi = 0;
    }
    if (shared.satistancikar_tiklandi == 1) {
        satistan_cikar();
        shared.satistancikar_tiklandi = 0;
    }

    geri_yuklemeyi_izle();
    follow_the_date();

    if (shared.server_cevap_durum && shared.server_fonk_no == 1)
        liste_cevabi();

    lookup_answer_reaction();
}

void menuhareket::on_quit() {
    gunleri_yaz();
    gun_yazimlarina_bak(context_.days.finish());
    db.closeDB();
}

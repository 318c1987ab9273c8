/*
 * Reports trouble with the data folder, manager.db or reminders.db in the interface language, and
 * turns off the controls that would write. Unreadable records give way to a notice and dashes over
 * the list, while a read-only folder or lost reminders raise an alert, since the list can still be
 * shown. The flags salt_okunur_ and kayitlar_okunamadi_ set here make frame() skip bringing the
 * reminders in line with the records.
 */
#include "shell/menuhareket.h"
#include "shell/storage_notice_lines.h"

using namespace Qt::StringLiterals;
namespace lines = storage_notice_lines;

// Every control whose press would write manager.db.
void menuhareket::disable_writing() {
    // Kept by hand: a new control that writes manager.db must be added here under its element
    // name.
    for (QStringView writes :
         {u"secim_paneligoster", u"domain_kaydet_buton", u"hosting_kaydet_buton",
          u"coklu_domain_kaydet_buton", u"domain_guncelle_buton", u"hosting_guncelle_buton",
          u"hizmet_sil_buton", u"hosting_sil_buton", u"dilpaneli_kaydetbuton", u"menu_csv_ice_aktar_buton",
          u"csv_onayla_buton", u"satisbilgileri_onayla_buton", u"satistancikar_onay_buton"})
        element(writes).set_enabled(false);
}

// The notice over the list in place of the records, whose numbers are not known.
void menuhareket::show_records_unknown(const QString& notice) {
    veritabani_uyarisi.set_text(notice);
    veritabani_uyarisi.set_active(true);
    kayityok_uyarisi.set_active(false);
    for (ui::Element* count : {&yaklasanislemsayisi, &gecmisislemsayisi})
        count->set_text(u"(–)"_s);
    for (ui::Element* total : {&toplamdomainsayisi, &toplamhostingsayisi})
        total->set_text(u"–"_s);
}

void menuhareket::show_read_only(const QString& what) {
    // start_up tests this flag after the call and then starts neither the refresh nor the
    // certificate checks.
    salt_okunur_ = true;
    context_.platform.log.error(u"The data folder cannot be written; the records are shown, not changed: "_s +
                                what);
    // An alert, not the notice over the list: the records are there to be seen.
    uyari_goster(context_.localizations.language(shared.dildegeri, lines::kReadOnly));
    disable_writing();
}

void menuhareket::show_damaged_records(const QString& what) {
    kayitlar_okunamadi_ = true;
    context_.platform.log.error(u"The records cannot be read; manager.db is left as it is: "_s + what);
    show_records_unknown(context_.localizations.language(shared.dildegeri, lines::kDamagedRecords) + u"\n"_s +
                         what);
    disable_writing();
}

void menuhareket::show_lost_reminders() {
    const std::optional<platform::LostReminders> lost = notifications_.take_lost_reminders();
    if (!lost)
        return;
    context_.platform.log.error(
        lost->kept_as.isEmpty() ? u"reminders.db was empty; the reminders are rebuilt from the records"_s
                                : u"reminders.db was damaged and is kept as %1; the reminders are rebuilt "
                                  u"from the records"_s.arg(lost->kept_as));
    // An empty kept_as picks the line without a file name; otherwise arg() puts the name in place
    // of %1.
    const QString notice =
        lost->kept_as.isEmpty()
            ? context_.localizations.language(shared.dildegeri, lines::kRemindersEmptied)
            : context_.localizations.language(shared.dildegeri, lines::kRemindersDamaged).arg(lost->kept_as);
    // The alert holds one message, so a read-only alert raised later in start_up replaces this
    // one.
    uyari_goster(notice);
}

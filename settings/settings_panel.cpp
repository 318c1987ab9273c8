/*
 * Runs the settings panel: the constructor ties its buttons to methods, start_up writes the
 * captions and time choices, and open fills the fields from the current state. save writes the
 * fields to the preferences first and only then to the running app. Backup and restore take two
 * steps, a file choice and a method that receives the path. The shared gosterilenpanel says which
 * panel is in front; open claims it, and close and frame compare against it to see whether another
 * panel has taken over.
 */
#include "settings/settings_panel.h"

#include "settings/preferences.h"
#include "settings/settings_lines.h"
#include "shell/exchange_lines.h"
#include "shell/menuhareket.h"
#include "shell/panel_state.h"
#include "storage/backup.h"

#include <QDir>
#include <QUrl>
#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

ui::Element& named(ui::Tree& screen, QStringView name) {
    if (ui::Element* e = screen.find(name))
        return *e;
    // A name the layout lacks is a programming error, so it stops the construction or start_up
    // instead of leaving a null element to be met later.
    throw std::logic_error("The screen layout has no element " + name.toString().toStdString());
}

} // namespace

bool SettingsPanel::server_address(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty() &&
           url.userInfo().isEmpty();
}

SettingsPanel::SettingsPanel(ProcessContext& context, ui::Tree& screen, menuhareket& controller)
    : context_(context), controller_(controller), screen_(screen), panel_(named(screen, u"settings_panel")),
      server_(named(screen, u"settings_server")), time_(named(screen, u"settings_reminder_time")),
      folder_(named(screen, u"settings_data_folder")) {
    const std::pair<QStringView, void (SettingsPanel::*)()> buttons[] = {
        {u"menu_settings_buton", &SettingsPanel::open}, {u"settings_back", &SettingsPanel::close},
        {u"settings_save", &SettingsPanel::save},       {u"settings_backup", &SettingsPanel::back_up},
        {u"settings_restore", &SettingsPanel::restore},
    };
    for (const auto& button : buttons)
        named(screen, button.first).on_click([this, handler = button.second] { (this->*handler)(); });
}

QString SettingsPanel::line(int n) const {
    // The language is read at the call, so a message follows the language then in use, while the
    // captions keep the one start_up found.
    return context_.localizations.language(context_.shared.dildegeri, n);
}

void SettingsPanel::start_up() {
    const std::pair<QStringView, int> captions[] = {
        {u"menu_t10", settings_lines::kSettings},
        {u"settings_title", settings_lines::kSettings},
        {u"settings_back_text", settings_lines::kBack},
        {u"settings_server_caption", settings_lines::kServer},
        {u"settings_time_caption", settings_lines::kReminderTime},
        {u"settings_save_text", settings_lines::kSave},
        {u"settings_folder_caption", settings_lines::kDataFolder},
        {u"settings_backup_text", settings_lines::kBackUp},
        {u"settings_restore_text", settings_lines::kRestore},
    };
    for (const auto& [name, n] : captions)
        named(screen_, name).set_text(line(n));
    // Cleared first so that a second start_up does not double the choices. They are added in index
    // order because open and save turn a time into an index and back.
    time_.clear_options();
    for (int k = 0; k < kTimeChoices; ++k)
        time_.add_option(time_choice(k).toString(u"HH:mm"_s));
}

void SettingsPanel::open() {
    controller_.panelleri_kapat();
    panel_.set_active(true);
    // Without this, the next frame would take the panel for one that has been replaced and hide
    // it.
    context_.shared.gosterilenpanel = kSettings;
    server_.set_text(context_.server_url);
    const QTime at = Preferences(context_.platform.services.data_folder()).reminder_time();
    // The inverse of time_choice: 10:30 gives 10 * 2 + 30 / 30 = 21. A stored time between two
    // choices goes to the earlier one, so 10:45 also selects 21.
    time_.select(at.hour() * 2 + at.minute() / 30);
    folder_.set_text(QDir::toNativeSeparators(context_.platform.services.data_folder()));
}

void SettingsPanel::close() {
    panel_.set_active(false);
    // The home panel is called up only while the settings are still in front; otherwise it would
    // push away the panel that replaced them.
    if (context_.shared.gosterilenpanel == kSettings)
        controller_.menu_home_buton();
}

void SettingsPanel::frame() {
    // Only hides the panel. Going through close is not needed, as another panel is already in
    // front.
    if (panel_.active() && context_.shared.gosterilenpanel != kSettings)
        panel_.set_active(false);
}

void SettingsPanel::save() {
    const QString address = server_.text().trimmed();
    // Checked before anything is stored, so a refused address leaves the file and the running app
    // as they were and the panel open for correction.
    if (!server_address(address)) {
        controller_.uyari_goster(line(settings_lines::kBadServer));
        return;
    }
    const QString folder = context_.platform.services.data_folder();
    Preferences preferences(folder);
    // An index outside the list is brought to its nearest end: -1 becomes 0, which is 00:00, and
    // 48 becomes 47, which is 23:30.
    const QTime chosen = time_choice(std::clamp(time_.selected(), 0, kTimeChoices - 1));
    // Compared before the new time is stored, because reminder_time reads the file and would
    // afterwards return the chosen time itself.
    const bool time_changed = chosen != preferences.reminder_time();
    if (!preferences.set(Preferences::kServerAddress, address) ||
        !preferences.set(Preferences::kReminderTime, chosen.toString(u"HH:mm"_s))) {
        context_.platform.log.error(u"The settings could not be stored in "_s + folder);
        controller_.uyari_goster(line(exchange_lines::kCannotSave));
        return;
    }
    // The running app takes the new address only after both values have been stored.
    context_.server_url = address;
    // Every reminder held is moved to the new time, as a start-up would find them.
    if (time_changed)
        controller_.hatirlatmalari_uzlastir();
    close();
}

void SettingsPanel::choose(platform::FileChooser::Purpose purpose, int title_line, const QString& suggested,
                           void (SettingsPanel::*chosen)(const QString&)) {
    // The answer may come after the panel is gone. The callback holds only a weak pointer to
    // alive_, which expires with the panel, so it is tested before the captured this is used.
    context_.platform.files.choose(purpose, line(title_line), suggested, u"Vade (*.db)"_s,
                                   [this, alive = std::weak_ptr<int>(alive_), chosen](const QString& path) {
                                       if (alive.lock())
                                           (this->*chosen)(path);
                                   });
}

QString SettingsPanel::database() const {
    return context_.platform.services.data_folder() + u"/manager.db"_s;
}

void SettingsPanel::back_up() {
    // With the year first, the suggested names sort by age in a folder.
    const QString suggested =
        u"vade-%1.db"_s.arg(context_.platform.clock.now().date().toString(u"yyyy-MM-dd"_s));
    choose(platform::FileChooser::Purpose::Save, settings_lines::kBackUp, suggested,
           &SettingsPanel::backed_up);
}

void SettingsPanel::backed_up(const QString& path) {
    // An empty text means success; otherwise the text goes to the log and the user sees only the
    // general line.
    const QString error = backup::backup_database(database(), path);
    if (!error.isEmpty())
        context_.platform.log.error(error);
    controller_.uyari_goster(line(error.isEmpty() ? exchange_lines::kSaved : exchange_lines::kCannotSave));
}

void SettingsPanel::restore() {
    choose(platform::FileChooser::Purpose::Open, settings_lines::kRestore, QString(),
           &SettingsPanel::restored);
}

// The records become those of the backup; the reminders follow them and the list shows them.
void SettingsPanel::restored(const QString& path) {
    const backup::Restored result = backup::restore_database(
        path, database(), context_.platform.services.assets_folder() + u"/manager.db"_s,
        context_.platform.clock.now());
    // Logged before the outcome is judged, so an error that comes with restored records is
    // recorded too.
    if (!result.error.isEmpty())
        context_.platform.log.error(result.error);
    // KeyNotPlaced counts as restored: the records are in place and only the key is not, so the
    // steps below must still run and just the closing message differs.
    const bool records_restored = result.failure == backup::RestoreFailure::None ||
                                  result.failure == backup::RestoreFailure::KeyNotPlaced;
    if (!records_restored) {
        controller_.uyari_goster(restore_failure(result.failure));
        return;
    }
    if (!result.kept.isEmpty())
        context_.platform.log.info(u"The database as it was is kept in "_s + result.kept);
    // From here on the database holds other records, so the reminders are reconciled with them.
    // The message comes last, after close has gone back to the home panel.
    controller_.hatirlatmalari_uzlastir();
    close();
    controller_.hizmet_degerlendirme();
    controller_.uyari_goster(line(result.failure == backup::RestoreFailure::None
                                      ? settings_lines::kRestored
                                      : settings_lines::kRestoredWithoutKey));
}

// What the user is told of a restore that did not take place: that the file could not be read and why,
// or that the data folder could not be written.
QString SettingsPanel::restore_failure(backup::RestoreFailure failure) const {
    // The reason given unless a case below sets a closer one; Unreadable keeps it.
    int why = settings_lines::kRestoreUnreadable;
    switch (failure) {
    case backup::RestoreFailure::NotWritten:
        return line(settings_lines::kRestoreNotWritten);
    case backup::RestoreFailure::NotADatabase:
        why = settings_lines::kRestoreNotADatabase;
        break;
    case backup::RestoreFailure::NotVade:
        why = settings_lines::kRestoreNotVade;
        break;
    case backup::RestoreFailure::RefusedValue:
        why = settings_lines::kRestoreRefusedValue;
        break;
    case backup::RestoreFailure::InUse:
        why = settings_lines::kRestoreInUse;
        break;
    // restored does not pass None or KeyNotPlaced here. They are listed, without a default label,
    // so that a compiler can warn when a new failure has no case.
    case backup::RestoreFailure::None:
    case backup::RestoreFailure::Unreadable:
    case backup::RestoreFailure::KeyNotPlaced:
        break;
    }
    return line(exchange_lines::kCannotRead) + u'\n' + line(why);
}

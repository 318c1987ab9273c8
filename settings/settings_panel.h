#pragma once

#include "platform/file_chooser.h"
#include "shell/process_context.h"
#include "storage/backup.h"
#include "ui/tree.h"

#include <QTime>
#include <memory>

class menuhareket;

// The settings panel, opened from the side menu: the server address, the time of day of the
// reminders, a backup of the records and their restore, and where the data folder is.
class SettingsPanel {
public:
    SettingsPanel(ProcessContext& context, ui::Tree& screen, menuhareket& controller);
    SettingsPanel(const SettingsPanel&) = delete;
    SettingsPanel& operator=(const SettingsPanel&) = delete;

    void start_up();
    // The panel steps back with the others: once another panel is in front, it closes.
    void frame();

    // The choices of the reminder time: every half hour of the day.
    static constexpr int kTimeChoices = 48;
    static QTime time_choice(int index) { return QTime(index / 2, index % 2 * 30); }
    // An address the app can send its requests to: http or https, with a host and no password.
    static bool server_address(const QString& text);

private:
    QString line(int n) const;
    void open();
    void close();
    void save();
    void back_up();
    void restore();
    void backed_up(const QString& path);
    void restored(const QString& path);
    QString restore_failure(backup::RestoreFailure failure) const;
    QString database() const;
    // Asks for a file; `chosen` runs only while this screen exists.
    void choose(platform::FileChooser::Purpose purpose, int title_line, const QString& suggested,
                void (SettingsPanel::*chosen)(const QString&));

    ProcessContext& context_;
    menuhareket& controller_;
    ui::Tree& screen_;
    ui::Element& panel_;
    ui::Element& server_;
    ui::Element& time_;
    ui::Element& folder_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

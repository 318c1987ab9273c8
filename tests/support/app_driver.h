#pragma once

#include "app/app.h"
#include "fakes.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

// The whole app in-process on fake device parts: a fake clock, scripted HTTP answers, a recording log,
// a temporary data folder and the build's real assets. Tests press buttons by name, run frames and
// read labels, rows and the database.
class AppDriver {
public:
    // Today is 2025-03-14 at 14:30 local time unless the test says otherwise. End-to-end tests hand
    // over a real HTTP client and the address of a real server.
    explicit AppDriver(QDateTime now = default_now(), platform::Http* real_http = nullptr,
                       const QString& server_url = QStringLiteral("http://127.0.0.1:1"));
    static QDateTime default_now() { return QDateTime(QDate(2025, 3, 14), QTime(14, 30)); }
    ~AppDriver();

    // Copies the template database into the data folder, as a first launch would.
    void provision();
    // Stores a record straight into the data folder's database (provisioning it when needed).
    int seed(const hizmetTablosu& record);
    // Stores many records in one transaction (for large fixtures and benchmarks).
    void seed_bulk(const std::vector<hizmetTablosu>& records);
    // Stores the language setting straight into the database.
    void seed_language(int dil);

    // The records as the running app's connection reads them now.
    std::vector<hizmetTablosu> stored();
    // The one with this ID; a default record when there is none.
    hizmetTablosu stored(int id);

    void start();
    void frames(int count = 1);
    void press(QStringView button);
    // The device's back key, handled in the next frame.
    void press_back();

    ui::Element& element(QStringView name);
    QString text(QStringView name) { return element(name).text(); }
    bool shown(QStringView name) { return element(name).shown(); }
    // The rows of the service list, in order, each made as it is asked for (for short lists).
    std::vector<ui::Element*> rows();
    int row_count();
    static QString row_text(const ui::Element& row, QStringView child);

    QString data_folder() const { return data_.path(); }
    QString database_path() const { return data_.path() + QStringLiteral("/manager.db"); }
    ProcessContext& context() { return *context_; }
    SharedState& shared() { return context_->shared; }
    App& app() { return *app_; }

    FakeClock clock;
    FakeServices services;
    FakeHttp http;
    RecordingLog log;
    FakeDatePicker date_picker;
    RecordingNotifications notifications;
    RecordingLinks links;
    FakePushMessaging push;
    FakeFileChooser files;
    FakeCertificateProbe certificates;

private:
    QTemporaryDir data_;
    std::unique_ptr<ProcessContext> context_;
    std::unique_ptr<App> app_;
};

// The build's packaged assets folder.
QString test_assets_folder();

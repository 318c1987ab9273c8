#pragma once

#include "platform/platform.h"

#include <QNetworkAccessManager>

// The desktop's implementations of the device parts.
// The device's clock. To watch what happens over days, two settings that no user needs move the
// date (VADE_CLOCK_OFFSET_DAYS) and let one day pass in a number of real seconds
// (VADE_CLOCK_DAY_SECONDS); pauses stay real either way.
class QtClock : public platform::Clock {
public:
    QtClock();
    QDateTime now() const override;
    qint64 monotonic_ms() const override;
    qint64 real_ms_until(const QDateTime& when) const override;

private:
    QDateTime started_;
    qint64 started_ms_ = 0;
    double speed_ = 1.0;
    bool adjusted_ = false;
};

class QtServices : public platform::AppServices {
public:
    QtServices(QString data_folder, QString assets_folder)
        : data_(std::move(data_folder)), assets_(std::move(assets_folder)) {}
    QString data_folder() const override { return data_; }
    QString assets_folder() const override { return assets_; }
    QString version() const override;
    QString system_language() const override;
    void keep_screen_on() override {} // a desktop screen dims by its own settings
    void quit() override;

private:
    QString data_;
    QString assets_;
};

// Posts forms with a time limit and the request's bounds; a request that cannot connect, runs out of
// time or gets a longer answer than it allows answers the empty text.
class QtHttp : public platform::Http {
public:
    static constexpr int kTimeLimitMs = 10'000;
    void post(const platform::HttpRequest& request, std::function<void(QString)> done) override;

private:
    QNetworkAccessManager network_;
};

class QtLog : public platform::Log {
public:
    void info(const QString& line) override;
    void error(const QString& line) override;
};

// Opens an address with the desktop's default program for it (dialler, mail program, browser).
class QtLinks : public platform::Links {
public:
    explicit QtLinks(platform::Log& log) : log_(log) {}
    bool open(const QString& address) override;
    void copy(const QString& text) override;

private:
    platform::Log& log_;
};

#pragma once

#include "platform/platform.h"

#include <QDateTime>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// A clock that moves only when the test says so.
class FakeClock : public platform::Clock {
public:
    explicit FakeClock(QDateTime now) : now_(std::move(now)) {}
    QDateTime now() const override { return now_; }
    qint64 monotonic_ms() const override { return monotonic_; }
    void set(QDateTime now) { now_ = std::move(now); }
    void advance_ms(qint64 ms) {
        now_ = now_.addMSecs(ms);
        monotonic_ += ms;
    }

private:
    QDateTime now_;
    qint64 monotonic_ = 0;
};

class FakeServices : public platform::AppServices {
public:
    QString data = {};
    QString assets = {};
    QString app_version = QStringLiteral("100");
    QString language = QStringLiteral("en");
    int screen_kept_on = 0;
    int quits = 0;

    QString data_folder() const override { return data; }
    QString assets_folder() const override { return assets; }
    QString version() const override { return app_version; }
    QString system_language() const override { return language; }
    void keep_screen_on() override { ++screen_kept_on; }
    void quit() override { ++quits; }
};

// Answers each request from a script keyed by the form's "komut"; a command without a script stays
// unanswered until the test answers it by hand.
class FakeHttp : public platform::Http {
public:
    struct Pending {
        platform::HttpRequest request;
        std::function<void(QString)> done;
    };

    void post(const platform::HttpRequest& request, std::function<void(QString)> done) override;

    // Every later request with this command gets this body at once.
    void answer_always(const QString& komut, const QString& body) { scripted_[komut] = body; }
    // Answers the oldest unanswered request; false when there is none.
    bool answer_next(const QString& body);

    std::vector<platform::HttpRequest> requests;
    std::deque<Pending> pending;

private:
    std::map<QString, QString> scripted_;
};

// Remembers each opening of the picker; the test confirms or dismisses the last one.
class FakeDatePicker : public platform::DatePicker {
public:
    struct Opening {
        int year, month0, day;
        platform::DatePickerWords words;
    };

    void open(int year, int month0, int day, const platform::DatePickerWords& words, Picked picked) override {
        openings.push_back({year, month0, day, words});
        picked_ = std::move(picked);
    }
    // Answers the open picker as the user's confirmation would, on the calling thread.
    void confirm(int year, int month0, int day) {
        Picked picked = std::exchange(picked_, nullptr);
        picked(year, month0, day);
    }
    void dismiss() { picked_ = nullptr; }
    bool is_open() const { return static_cast<bool>(picked_); }

    std::vector<Opening> openings;

private:
    Picked picked_;
};

// Answers every file choice at once with the path the test set; none while `path` is empty.
class FakeFileChooser : public platform::FileChooser {
public:
    struct Choice {
        Purpose purpose;
        QString title;
        QString suggested;
    };

    void choose(Purpose purpose, const QString& title, const QString& suggested, const QString&,
                Chosen chosen) override {
        choices.push_back({purpose, title, suggested});
        if (!path.isEmpty())
            chosen(path);
    }

    QString path;
    std::vector<Choice> choices;
};

// Keeps what the app scheduled, by identifier, and every call in order. With `failing` set it keeps
// nothing and says so, as a scheduler on a full disk would.
class RecordingNotifications : public platform::Notifications {
public:
    void register_channel(const platform::NotificationChannel& channel) override {
        channels.push_back(channel);
    }
    bool schedule(const platform::Notification& notification) override {
        if (failing)
            return false;
        pending[notification.id] = notification;
        scheduled.push_back(notification);
        return true;
    }
    bool cancel(std::int32_t id) override {
        if (failing)
            return false;
        pending.erase(id);
        cancelled.push_back(id);
        return true;
    }
    bool change(const std::vector<platform::Notification>& schedule,
                const std::vector<std::int32_t>& cancel) override {
        if (failing)
            return false;
        for (std::int32_t id : cancel)
            this->cancel(id);
        for (const platform::Notification& n : schedule)
            this->schedule(n);
        return true;
    }
    std::optional<std::vector<platform::HeldNotification>> held() override {
        if (failing)
            return std::nullopt;
        std::vector<platform::HeldNotification> result;
        for (const auto& [id, n] : pending)
            result.push_back({id, n.fire_time.date(), n.fire_time.time(), n.title, n.text, false});
        return result;
    }
    // Looked up one by one, as a device's store does.
    std::optional<std::vector<platform::HeldNotification>>
    held_of(const std::vector<std::int32_t>& ids) override {
        if (failing)
            return std::nullopt;
        std::vector<platform::HeldNotification> result;
        for (const std::int32_t id : ids)
            if (const auto it = pending.find(id); it != pending.end())
                result.push_back({id, it->second.fire_time.date(), it->second.fire_time.time(),
                                  it->second.title, it->second.text, false});
        return result;
    }

    // What a store found damaged or emptied at start would report, once.
    std::optional<platform::LostReminders> take_lost_reminders() override {
        return std::exchange(lost, std::nullopt);
    }
    std::optional<platform::LostReminders> lost;

    // Forgets the calls so far (start-up brings the device in line with seeded records); keeps `pending`.
    void forget_calls() {
        scheduled.clear();
        cancelled.clear();
    }

    bool failing = false;
    std::vector<platform::NotificationChannel> channels;
    std::map<std::int32_t, platform::Notification> pending;
    std::vector<platform::Notification> scheduled;
    std::vector<std::int32_t> cancelled;
};

// Keeps each certificate check asked for until the test answers it; nothing is contacted.
class FakeCertificateProbe : public platform::CertificateProbe {
public:
    struct Asked {
        QString host;
        int port = 0;
        std::function<void(platform::CertificateAnswer)> done;
    };
    void probe(const QString& host, int port,
               std::function<void(platform::CertificateAnswer)> done) override {
        asked.push_back({host, port, std::move(done)});
    }
    // Answers the first check still open for `host` and `port`; false when there is none.
    bool answer(const QString& host, int port, const platform::CertificateAnswer& a) {
        for (auto it = asked.begin(); it != asked.end(); ++it)
            if (it->host == host && it->port == port) {
                auto done = std::move(it->done);
                asked.erase(it);
                ++answered;
                done(a);
                return true;
            }
        return false;
    }
    std::deque<Asked> asked;
    int answered = 0;
};

class RecordingLog : public platform::Log {
public:
    void info(const QString& line) override { infos.append(line); }
    void error(const QString& line) override { errors.append(line); }
    bool has_error(const QString& part) const;

    QStringList infos;
    QStringList errors;
};

// Keeps every address the app asked the system to open, in order.
class RecordingLinks : public platform::Links {
public:
    bool open(const QString& address) override {
        opened.append(address);
        return can_open;
    }
    void copy(const QString& text) override { copied.append(text); }

    QStringList opened;
    QStringList copied;
    bool can_open = true; // whether the desktop has a program for every address
};

// Holds each dependency check until the test answers it, as a real client answers later; keeps the
// handlers it was started with.
class FakePushMessaging : public platform::PushMessaging {
public:
    void check_dependencies(Checked checked) override { checks.push_back(std::move(checked)); }
    void start(TokenHandler on_token, MessageHandler on_message) override {
        ++starts;
        token_handler = std::move(on_token);
        message_handler = std::move(on_message);
    }
    // Answers every check that waits, oldest first.
    void answer(const platform::PushStatus& status) {
        for (Checked& checked : std::exchange(checks, {}))
            checked(status);
    }

    std::vector<Checked> checks;
    int starts = 0;
    TokenHandler token_handler;
    MessageHandler message_handler;
};

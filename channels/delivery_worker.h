#pragma once

#include "channels/delivery_pass.h"

#include <QThread>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace channels {

// The window's sender: passes, tests and secret writes run one after another on a thread of their
// own, so that no frame waits for a mail server or the keyring. Each answer names what was asked,
// and the frame that takes it decides whether it still matters.
class DeliveryWorker {
public:
    // Made on the worker thread, as the keyring's jobs need an event loop of the thread they run in;
    // may give none.
    using KeyringMaker = std::function<std::unique_ptr<SecretStore>()>;

    DeliveryWorker(QString data_folder, KeyringMaker keyring);
    ~DeliveryWorker(); // waits for the job in hand, drops the others
    DeliveryWorker(const DeliveryWorker&) = delete;
    DeliveryWorker& operator=(const DeliveryWorker&) = delete;

    struct Secrets {
        std::optional<QString> password, token; // none: keep what is kept
    };
    struct PassDone {
        PassReport report;
    };
    struct TestDone {
        int request = 0;
        Channel channel = Channel::Mail;
        SendResult result;
    };
    struct SecretsKept {
        int request = 0;
        bool in_file = false; // no keyring answered
        bool failed = false;
        QString error;
    };
    using Answer = std::variant<PassDone, TestDone, SecretsKept>;

    // A pass is asked for at most once at a time: a request while one waits is dropped.
    void request_pass(const ChannelSettings& settings, const MessageTexts& texts, const QDateTime& now);
    // Answers carry `request`, a number of the caller's choice.
    void request_test(int request, Channel channel, const ChannelSettings& settings,
                      const MessageTexts& texts, const QDateTime& now);
    void request_secrets(int request, const Secrets& secrets);

    // What has been answered since the last call; called by the app thread.
    std::vector<Answer> take_answers();
    // Whether a job is waiting or in hand.
    bool busy() const;

private:
    using Job = std::function<Answer(SecretVault&)>;
    void push(Job job, bool is_pass);
    void run();

    QString folder_;
    KeyringMaker make_keyring_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<Job, bool>> jobs_;
    std::vector<Answer> answers_;
    bool stopping_ = false;
    bool in_hand_ = false;
    std::unique_ptr<QThread> thread_;
};

} // namespace channels

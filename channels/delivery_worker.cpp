/*
 * Runs passes, tests and secret writes one at a time on a thread of its own. The request functions
 * wrap copies of their arguments in a job and queue it; run takes jobs from the front, calls them
 * with its vault and stores the answers until take_answers fetches them. The queue, the answers
 * and both flags are shared under mutex_, while the keyring and the vault stay on the worker
 * thread.
 */
#include "channels/delivery_worker.h"

#include "storage/db_error.h"

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace channels {

namespace {

// A new password or token is a change of the channel's settings too: what its server refused is
// tried again. A store that cannot be opened now keeps its refusals until the settings change.
void lift_refusals(const QString& folder, Channel channel) {
    try {
        if (const auto ledger = DeliveryLedger::open(folder))
            ledger->lift_refusals(channel);
    } catch (const DbError&) {
    }
}

} // namespace

DeliveryWorker::DeliveryWorker(QString data_folder, KeyringMaker keyring)
    : folder_(std::move(data_folder)), make_keyring_(std::move(keyring)) {
    // Started in the body, when all members are built, because run uses the mutex, the queue and
    // the flags at once.
    thread_.reset(QThread::create([this] { run(); }));
    thread_->start();
}

DeliveryWorker::~DeliveryWorker() {
    {
        // The flag is set under the lock, so the worker cannot miss it between testing its
        // condition and falling asleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // run uses the members until it returns, so they may not go before it has ended; this blocks
    // for as long as the job in hand takes.
    thread_->wait();
}

void DeliveryWorker::push(Job job, bool is_pass) {
    {
        std::lock_guard lock(mutex_);
        // A pass in hand has already left the queue and does not count, so a request made while it
        // runs is still queued.
        if (is_pass && std::any_of(jobs_.begin(), jobs_.end(), [](const auto& j) { return j.second; }))
            return;
        jobs_.emplace_back(std::move(job), is_pass);
    }
    wake_.notify_one();
}

void DeliveryWorker::request_pass(const ChannelSettings& settings, const MessageTexts& texts,
                                  const QDateTime& now) {
    // A local copy, since naming folder_ in the lambda would capture `this` instead of the text.
    const QString folder = folder_;
    push(
        [=](SecretVault& secrets) -> Answer {
            return PassDone{deliver_due(folder, settings, secrets, texts, now)};
        },
        true);
}

void DeliveryWorker::request_test(int request, Channel channel, const ChannelSettings& settings,
                                  const MessageTexts& texts, const QDateTime& now) {
    push(
        [=](SecretVault& secrets) -> Answer {
            return TestDone{request, channel, send_test(channel, settings, secrets, texts, now)};
        },
        false);
}

void DeliveryWorker::request_secrets(int request, const Secrets& secrets) {
    const QString folder = folder_;
    push(
        [=](SecretVault& vault) -> Answer {
            SecretsKept kept{request, false, false, {}};
            const std::tuple<QString, std::optional<QString>, Channel> writes[] = {
                {kMailPassword, secrets.password, Channel::Mail}, {kHookToken, secrets.token, Channel::Hook}};
            for (const auto& [name, value, channel] : writes) {
                if (!value)
                    continue;
                QString error;
                const SecretVault::Kept where = vault.write(name, *value, error);
                kept.in_file = kept.in_file || where == SecretVault::Kept::File;
                // A failed write does not keep the other secret from being tried; if both fail,
                // the error of the last one, the token, is reported.
                if (where == SecretVault::Kept::Nowhere) {
                    kept.failed = true;
                    kept.error = error;
                } else {
                    // Only the channel whose secret was stored is lifted: a new token leaves
                    // mail's refusals alone.
                    lift_refusals(folder, channel);
                }
            }
            return kept;
        },
        false);
}

std::vector<DeliveryWorker::Answer> DeliveryWorker::take_answers() {
    std::lock_guard lock(mutex_);
    return std::exchange(answers_, {});
}

bool DeliveryWorker::busy() const {
    std::lock_guard lock(mutex_);
    // The running job is no longer in the queue, so the flag has to speak for it.
    return in_hand_ || !jobs_.empty();
}

void DeliveryWorker::run() {
    // Declared before the vault, which is given its bare pointer, so the keyring is destroyed
    // after it. The pointer may be null.
    const std::unique_ptr<SecretStore> keyring = make_keyring_ ? make_keyring_() : nullptr;
    SecretVault vault(keyring.get(), folder_);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front().first);
            jobs_.pop_front();
            in_hand_ = true;
        }
        // Runs without the lock, so requests and take_answers need not wait for a slow send.
        Answer answer = job(vault);
        // The answer is stored and the flag cleared under one lock: whoever sees busy() turn false
        // finds the answer there.
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
        in_hand_ = false;
    }
}

} // namespace channels

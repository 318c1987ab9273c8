/*
 * Turns the keyring's asynchronous jobs into blocking reads and writes with a time limit. read()
 * and write() each build a job for the service and key; run() starts it and turns a local event
 * loop until it finishes or the limit passes. The outcome comes back in an Answer that starts as
 * not done, so a timeout counts as a failure.
 */
#include "desktop/keyring_secrets.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {

const QString kService = u"vade"_s;

struct Answer {
    bool done = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString message;
    QString text;
};

// Runs the job to its end or for kWaitMs; a job still running then deletes itself when it ends.
std::shared_ptr<Answer> run(QKeychain::Job* job) {
    auto answer = std::make_shared<Answer>();
    job->setAutoDelete(true);
    QEventLoop loop;
    // The loop is the connection's context, so the connection ends with it: a job that finishes
    // after run() has returned does not reach the dead loop.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [answer, &loop](QKeychain::Job* finished) {
        answer->done = true;
        answer->error = finished->error();
        answer->message = finished->errorString();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
            answer->text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(KeyringSecrets::kWaitMs, &loop, &QEventLoop::quit);
    job->start();
    // A job that finishes within start() has already called quit(), which does nothing before
    // exec(); entering the loop then would wait for the timer.
    if (!answer->done)
        loop.exec();
    if (!answer->done)
        answer->message = u"the keyring did not answer"_s;
    return answer;
}

} // namespace

KeyringSecrets::KeyringSecrets(const QString& data_folder) : folder_(data_folder) {}

std::optional<QString> KeyringSecrets::read(const QString& name, QString& error) {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key(name));
    const std::shared_ptr<Answer> answer = run(job);
    if (answer->done && answer->error == QKeychain::NoError)
        return answer->text;
    // A missing entry reads as an empty secret, the counterpart of write(), which deletes the
    // entry for an empty value.
    if (answer->done && answer->error == QKeychain::EntryNotFound)
        return QString();
    error = answer->message;
    return std::nullopt;
}

bool KeyringSecrets::write(const QString& name, const QString& value, QString& error) {
    QKeychain::Job* job = nullptr;
    if (value.isEmpty()) {
        auto* remove = new QKeychain::DeletePasswordJob(kService);
        remove->setKey(key(name));
        job = remove;
    } else {
        auto* write = new QKeychain::WritePasswordJob(kService);
        write->setKey(key(name));
        write->setTextData(value);
        job = write;
    }
    const std::shared_ptr<Answer> answer = run(job);
    if (answer->done && (answer->error == QKeychain::NoError ||
                         (value.isEmpty() && answer->error == QKeychain::EntryNotFound)))
        return true;
    error = answer->message;
    return false;
}

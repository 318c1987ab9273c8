/*
 * Provides the far end that the channel tests talk to: a short-lived certificate made by openssl,
 * and a Python server process that is handed its paths. Nothing here throws; a failure leaves its
 * text in `error`, so a test looks there before it uses the files or the port. The certificate's
 * folder goes away with its object, which therefore has to outlive the receivers using it.
 */
#include "receivers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {
// Debian's interpreter, which has python3-aiosmtpd, whatever python a user put first on the PATH.
const QString kPython = u"/usr/bin/python3"_s;
} // namespace

TestCertificate::TestCertificate() {
    cert = dir_.filePath(u"cert.pem"_s);
    key = dir_.filePath(u"key.pem"_s);
    QProcess openssl;
    // `-nodes` leaves the key unencrypted, so neither openssl nor a server loading it needs a
    // passphrase.
    openssl.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s,
                                 key, u"-out"_s, cert, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=localhost"_s,
                                 u"-addext"_s, u"subjectAltName=DNS:localhost,IP:127.0.0.1"_s});
    if (!openssl.waitForFinished(60'000) || openssl.exitCode() != 0)
        error = u"openssl: "_s + QString::fromUtf8(openssl.readAllStandardError());
}

Receiver::Receiver(const QString& script, const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(kPython, QStringList{QStringLiteral(VADE_CHANNEL_TESTS_DIR) + u'/' + script, u"--out"_s,
                                        out_.path()} +
                                arguments);
    // The script's first line of output is its port. Waiting in slices of 500 ms notices a script
    // that has exited without spending the whole 20 s. A timeout, an early exit or a line that is
    // no number all end as port 0.
    QByteArray line;
    QElapsedTimer waited;
    waited.start();
    while (!line.contains('\n') && waited.elapsed() < 20'000 && process_.state() != QProcess::NotRunning)
        if (process_.waitForReadyRead(500))
            line += process_.readAllStandardOutput();
    port = line.trimmed().toInt();
    if (port == 0)
        error = script + u" did not start: "_s + QString::fromUtf8(process_.readAllStandardError());
}

Receiver::~Receiver() {
    // The wait lets the process end before `out_` removes the folder it writes to.
    process_.kill();
    process_.waitForFinished(5000);
}

QStringList Receiver::received() const {
    QStringList result;
    QDir dir(out_.path());
    QStringList names = dir.entryList({u"*.eml"_s, u"*.http"_s}, QDir::Files);
    // By number, as the order of names would put 10.eml before 2.eml.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.section(u'.', 0, 0).toInt() < b.section(u'.', 0, 0).toInt();
    });
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            result << QString::fromUtf8(file.readAll());
    }
    return result;
}

MailReceiver::MailReceiver(const TestCertificate& certificate, const QString& mode, const QString& tls)
    : Receiver(u"smtp_receiver.py"_s,
               {u"--mode"_s, mode, u"--tls"_s, tls, u"--cert"_s, certificate.cert, u"--key"_s,
                certificate.key, u"--user"_s, kTestUser, u"--password"_s, kTestPassword}) {}

HookReceiver::HookReceiver(const TestCertificate& certificate, int status, const QString& body)
    : Receiver(u"hook_receiver.py"_s, {u"--cert"_s, certificate.cert, u"--key"_s, certificate.key,
                                       u"--status"_s, QString::number(status), u"--body"_s, body}) {}

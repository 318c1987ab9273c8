#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A certificate for "localhost" and 127.0.0.1, made by openssl for this test alone; it is its own
// authority, so a channel that names it as its CA file trusts the test's servers and nothing else.
class TestCertificate {
public:
    TestCertificate();
    QString cert, key, error;

private:
    QTemporaryDir dir_;
};

// One of the Python receivers beside this file (smtp_receiver.py, hook_receiver.py), on a port of
// loopback that the system chose; what it received is read from its folder.
class Receiver {
public:
    Receiver(const QString& script, const QStringList& arguments);
    ~Receiver();
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    int port = 0;
    QString error;
    // What it kept, oldest first.
    QStringList received() const;

private:
    QTemporaryDir out_;
    QProcess process_;
};

// The loopback mail server in a mode ("ok", "refuse", "refuse-sender", "refuse-data", "busy", "drop-once",
// "silent"), with a login.
struct MailReceiver : Receiver {
    MailReceiver(const TestCertificate& certificate, const QString& mode,
                 const QString& tls = QStringLiteral("implicit"));
};
struct HookReceiver : Receiver {
    HookReceiver(const TestCertificate& certificate, int status = 204, const QString& body = {});
};

inline const QString kTestUser = QStringLiteral("reminders@example.test");
inline const QString kTestPassword = QStringLiteral("pw-Zq81-secret-unique");

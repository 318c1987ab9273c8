#pragma once

#include "platform/certificate_probe.h"

#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QString>

// The certificate probe over Qt's TLS, with the system trust store.
class QtCertificateProbe : public platform::CertificateProbe {
public:
    // For tests only: hosts answered at another address (like curl's --resolve, "name:port" to
    // "address:port"; "*" for every host not named), so that no real name is asked, and roots
    // trusted besides the system's.
    struct TestOverrides {
        QHash<QString, QString> resolve;
        QList<QSslCertificate> extra_roots;
    };
    // With what the environment asks for, to try the checks on a machine without network:
    // VADE_CERTIFICATE_RESOLVE="name:port=address:port,..." and VADE_CERTIFICATE_ROOTS=FILE (PEM).
    QtCertificateProbe() : overrides_(from_environment()) {}
    explicit QtCertificateProbe(TestOverrides overrides) : overrides_(std::move(overrides)) {}
    static TestOverrides from_environment();

    void probe(const QString& host, int port, std::function<void(platform::CertificateAnswer)> done) override;

    static constexpr int kTimeLimitMs = 10'000;

private:
    TestOverrides overrides_;
};

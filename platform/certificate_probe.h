#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// What a TLS server showed of itself on one host and port.
struct CertificateAnswer {
    enum class Outcome {
        Served,        // a certificate was shown; the fields below describe it
        NoCertificate, // the host answered but completed no TLS handshake
        Unreachable,   // no connection could be made (no address, refused, timed out)
    };
    Outcome outcome = Outcome::Unreachable;
    QDateTime expires;         // the leaf certificate's end of validity, UTC
    QString issuer;            // the issuer's organization, else its common name
    QStringList names;         // the DNS names the certificate covers (its common name when it lists none)
    bool trusted = false;      // the chain leads to a root of the device's trust store
    bool name_matches = false; // the certificate is valid for the host name asked
    bool operator==(const CertificateAnswer&) const = default;
};

// Connects to a host with TLS and reports the certificate it serves; nothing is sent or kept besides.
// `done` runs on the app thread, once, within the probe's own time limit.
class CertificateProbe {
public:
    virtual ~CertificateProbe() = default;
    virtual void probe(const QString& host, int port, std::function<void(CertificateAnswer)> done) = 0;
};

} // namespace platform

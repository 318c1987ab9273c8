#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QStringList>
#include <memory>

// Certificates made in the test, with times counted from now, and a TLS server on loopback that
// serves one of them. Nothing here reaches beyond 127.0.0.1.
namespace test_tls {

struct Issued {
    QSslCertificate certificate;
    QSslKey key;
};

// A root that the probe is told to trust, as a system store's root would be.
Issued make_root(const QString& name);
// A certificate for `names` (its DNS names; the first is its common name), valid from `from_seconds`
// to `until_seconds` after now, signed by `issuer` or by itself when there is none.
Issued make_leaf(const QStringList& names, qint64 from_seconds, qint64 until_seconds, const Issued* issuer);

// Serves `leaf` (and `chain` after it) on 127.0.0.1 at a port of the system's choosing.
class Server {
public:
    explicit Server(const Issued& leaf, const QList<QSslCertificate>& chain = {});
    quint16 port() const { return server_.serverPort(); }

private:
    QSslServer server_;
};

} // namespace test_tls

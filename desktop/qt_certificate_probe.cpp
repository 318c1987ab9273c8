/*
 * Finds out what certificate a host serves by opening a TLS connection to it, letting the
 * handshake finish whatever the verdicts, and turning the chain and the errors gathered on the way
 * into one answer. Each probe has its own socket and a small state shared by the socket's
 * handlers. The end of the handshake, a socket error and a time limit race to give the answer; the
 * first one closes the socket and the rest are ignored. It all runs on signals, so the calling
 * thread needs an event loop. Overrides from the environment can send a probe to another address
 * or add trusted roots.
 */
#include "desktop/qt_certificate_probe.h"

#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;
using platform::CertificateAnswer;

namespace {

// The errors that say the chain does not lead to a trusted root; the others (an expiry, a name) are
// reported apart.
bool untrusted(QSslError::SslError e) {
    switch (e) {
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToDecryptCertificateSignature:
    case QSslError::UnableToDecodeIssuerPublicKey:
    case QSslError::CertificateSignatureFailed:
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateRevoked:
    case QSslError::InvalidCaCertificate:
    case QSslError::PathLengthExceeded:
    case QSslError::InvalidPurpose:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
    case QSslError::AuthorityIssuerSerialNumberMismatch:
    case QSslError::CertificateBlacklisted:
        return true;
    default:
        return false;
    }
}

// For outcomes with no certificate to describe: the other fields keep their defaults and mean
// something only with Served.
CertificateAnswer bare(CertificateAnswer::Outcome outcome) {
    CertificateAnswer answer;
    answer.outcome = outcome;
    return answer;
}

QString first(const QStringList& values) {
    return values.isEmpty() ? QString() : values.front();
}

} // namespace

QtCertificateProbe::TestOverrides QtCertificateProbe::from_environment() {
    TestOverrides out;
    for (const QString& pair :
         qEnvironmentVariable("VADE_CERTIFICATE_RESOLVE").split(u',', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        // Drops a pair with no equals sign or nothing before it. "example.test:443=localhost:8443"
        // gives the key "example.test:443" and the value "localhost:8443".
        if (equals > 0)
            out.resolve.insert(pair.left(equals).trimmed(), pair.mid(equals + 1).trimmed());
    }
    if (const QString roots = qEnvironmentVariable("VADE_CERTIFICATE_ROOTS"); !roots.isEmpty())
        out.extra_roots = QSslCertificate::fromPath(roots);
    return out;
}

void QtCertificateProbe::probe(const QString& host, int port, std::function<void(CertificateAnswer)> done) {
    auto* socket = new QSslSocket();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Added to the default roots, not put in their place, so publicly issued certificates still
    // verify.
    if (!overrides_.extra_roots.isEmpty())
        config.addCaCertificates(overrides_.extra_roots);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(config);
    // The certificate is checked against the host asked for, even when an override connects to
    // another address.
    socket->setPeerVerifyName(host);

    struct State {
        bool connected = false;
        bool finished = false;
        QList<QSslError> errors;
        std::function<void(CertificateAnswer)> done;
    };
    auto state = std::make_shared<State>();
    state->done = std::move(done);
    // The flag is set before abort(), so a signal raised by the closing socket cannot answer a
    // second time. The socket has no parent and is freed here, with deleteLater() because this
    // runs inside its own signal handlers; the deadline timer goes with it.
    auto finish = [socket, state](CertificateAnswer answer) {
        if (state->finished)
            return;
        state->finished = true;
        socket->abort();
        socket->deleteLater();
        state->done(std::move(answer));
    };

    QObject::connect(socket, &QSslSocket::connected, socket, [state] { state->connected = true; });
    // Every verdict is taken down and the handshake goes on, so that what is served can be reported.
    QObject::connect(socket, &QSslSocket::sslErrors, socket, [socket, state](const QList<QSslError>& errors) {
        state->errors += errors;
        // Has to be called while the signal is being delivered, or the handshake ends and
        // encrypted never comes.
        socket->ignoreSslErrors();
    });
    QObject::connect(socket, &QSslSocket::encrypted, socket, [socket, state, finish] {
        const QList<QSslCertificate> chain = socket->peerCertificateChain();
        if (chain.isEmpty()) {
            finish(bare(CertificateAnswer::Outcome::NoCertificate));
            return;
        }
        const QSslCertificate& leaf = chain.front();
        CertificateAnswer answer;
        answer.outcome = CertificateAnswer::Outcome::Served;
        answer.expires = leaf.expiryDate().toUTC();
        answer.issuer = first(leaf.issuerInfo(QSslCertificate::Organization));
        if (answer.issuer.isEmpty())
            answer.issuer = first(leaf.issuerInfo(QSslCertificate::CommonName));
        answer.names = leaf.subjectAlternativeNames().values(QSsl::DnsEntry);
        if (answer.names.isEmpty())
            answer.names = leaf.subjectInfo(QSslCertificate::CommonName);
        // Both hold until an error denies them. A self-signed certificate for another name clears
        // both; one that has merely expired clears neither, and only its expiry date tells.
        answer.trusted = true;
        answer.name_matches = true;
        for (const QSslError& e : state->errors) {
            if (e.error() == QSslError::HostNameMismatch)
                answer.name_matches = false;
            else if (untrusted(e.error()))
                answer.trusted = false;
        }
        finish(std::move(answer));
    });
    QObject::connect(socket, &QSslSocket::errorOccurred, socket,
                     [state, finish](QAbstractSocket::SocketError) {
                         // After the connection: the host speaks no TLS, or broke the handshake off.
                         finish(bare(state->connected ? CertificateAnswer::Outcome::NoCertificate
                                                      : CertificateAnswer::Outcome::Unreachable));
                     });
    // One limit covers the name lookup, the connection and the handshake together.
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, socket, [state, finish] {
        finish(bare(state->connected ? CertificateAnswer::Outcome::NoCertificate
                                     : CertificateAnswer::Outcome::Unreachable));
    });
    deadline->start(kTimeLimitMs);

    QString address = host;
    int at_port = port;
    auto overridden = overrides_.resolve.constFind(u"%1:%2"_s.arg(host).arg(port));
    // An entry for the exact host and port wins over the "*" entry, which catches every other
    // probe.
    if (overridden == overrides_.resolve.constEnd())
        overridden = overrides_.resolve.constFind(u"*"_s);
    if (overridden != overrides_.resolve.constEnd()) {
        // Splits at the last colon, so earlier ones stay in the address: "localhost:8443" gives
        // "localhost" and 8443.
        const qsizetype colon = overridden->lastIndexOf(u':');
        address = overridden->left(colon);
        at_port = overridden->mid(colon + 1).toInt();
    }
    socket->connectToHostEncrypted(address, static_cast<quint16>(at_port), host);
}

#include "desktop/qt_certificate_probe.h"
#include "test_certificates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;
using platform::CertificateAnswer;

namespace {

constexpr qint64 kDay = 24 * 60 * 60;

// Asks the probe and runs the event loop until it answers (its own time limit bounds the wait).
CertificateAnswer ask(QtCertificateProbe& probe, const QString& host, int port) {
    std::optional<CertificateAnswer> answer;
    probe.probe(host, port, [&answer](CertificateAnswer a) { answer = std::move(a); });
    QElapsedTimer waited;
    waited.start();
    while (!answer && waited.elapsed() < QtCertificateProbe::kTimeLimitMs + 5'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return answer.value_or(CertificateAnswer{});
}

// Each kind of certificate a site may serve, made here and served on loopback under a name that the
// probe is told lives there: what it reports of each is what the app keeps.
TEST(CertificateProbe, ReportsWhatEachServedCertificateIs) {
    const test_tls::Issued root = test_tls::make_root(u"Vade Test Root"_s);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case {
        const char* what;
        test_tls::Issued leaf;
        qint64 until;
        bool trusted;
        bool name_matches;
    };
    const QStringList names = {u"ornek.test"_s, u"www.ornek.test"_s};
    const Case cases[] = {
        {"valid", test_tls::make_leaf(names, -kDay, 90 * kDay, &root), 90 * kDay, true, true},
        {"expiring in 2 days", test_tls::make_leaf(names, -kDay, 2 * kDay, &root), 2 * kDay, true, true},
        {"expired", test_tls::make_leaf(names, -30 * kDay, -kDay, &root), -kDay, true, true},
        {"wrong name", test_tls::make_leaf({u"baska.test"_s}, -kDay, 90 * kDay, &root), 90 * kDay, true,
         false},
        {"self-signed", test_tls::make_leaf(names, -kDay, 90 * kDay, nullptr), 90 * kDay, false, true},
        {"renewed", test_tls::make_leaf(names, -60, 200 * kDay, &root), 200 * kDay, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_tls::Server server(c.leaf);
        QtCertificateProbe probe(
            {{{u"ornek.test:443"_s, u"127.0.0.1:%1"_s.arg(server.port())}}, {root.certificate}});
        const CertificateAnswer a = ask(probe, u"ornek.test"_s, 443);
        ASSERT_EQ(a.outcome, CertificateAnswer::Outcome::Served);
        EXPECT_NEAR(static_cast<double>(a.expires.toSecsSinceEpoch()),
                    static_cast<double>(now.toSecsSinceEpoch() + c.until), 120.0);
        EXPECT_EQ(a.trusted, c.trusted);
        EXPECT_EQ(a.name_matches, c.name_matches);
        EXPECT_EQ(a.issuer, c.trusted ? u"Vade Test Roots"_s : u"Vade Test Sites"_s);
        EXPECT_EQ(a.names, c.leaf.certificate.subjectAlternativeNames().values(QSsl::DnsEntry));
    }
}

// A root the probe was not told of is not trusted: only the device's store, and what a test adds.
TEST(CertificateProbe, AChainToAnUnknownRootIsUntrusted) {
    const test_tls::Issued root = test_tls::make_root(u"Unknown Root"_s);
    test_tls::Server server(test_tls::make_leaf({u"ornek.test"_s}, -kDay, 90 * kDay, &root));
    QtCertificateProbe probe({{{u"ornek.test:443"_s, u"127.0.0.1:%1"_s.arg(server.port())}}, {}});
    const CertificateAnswer a = ask(probe, u"ornek.test"_s, 443);
    ASSERT_EQ(a.outcome, CertificateAnswer::Outcome::Served);
    EXPECT_FALSE(a.trusted);
    EXPECT_TRUE(a.name_matches);
}

// A port where nothing listens cannot be reached; a server that speaks no TLS serves no certificate.
// A host the overrides do not name goes where "*" says, a named one where its own entry says.
TEST(CertificateProbe, NoServerAndAServerWithoutTlsAreToldApart) {
    quint16 closed = 0;
    {
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
        closed = gone.serverPort();
    }
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        QTcpSocket* s = plain.nextPendingConnection();
        s->write("HTTP/1.0 400 Bad Request\r\n\r\n");
        s->disconnectFromHost();
    });
    QtCertificateProbe probe({{{u"kapali.test:443"_s, u"127.0.0.1:%1"_s.arg(closed)},
                               {u"duz.test:443"_s, u"127.0.0.1:%1"_s.arg(plain.serverPort())},
                               {u"*"_s, u"127.0.0.1:%1"_s.arg(plain.serverPort())}},
                              {}});
    EXPECT_EQ(ask(probe, u"kapali.test"_s, 443).outcome, CertificateAnswer::Outcome::Unreachable);
    EXPECT_EQ(ask(probe, u"duz.test"_s, 443).outcome, CertificateAnswer::Outcome::NoCertificate);
    EXPECT_EQ(ask(probe, u"unnamed.example"_s, 465).outcome, CertificateAnswer::Outcome::NoCertificate);
}

} // namespace

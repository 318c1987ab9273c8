/*
 * Checks that an answer too large or too slow is dropped whole, first with the HTTP client alone
 * and then through the running app. A local server plays the misbehaving side and counts what it
 * sent, which shows whether the client stopped reading or merely threw the data away at the end.
 * The app runs on a fake clock while the network runs in real time, so its tests have to drive
 * both together.
 */
#include "app_driver.h"
#include "desktop/qt_platform.h"
#include "hostile_server.h"
#include "test_record.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMB = 1024 * 1024;

// Runs Qt's events until `done` holds, 20 s at most.
template <class Done> bool until(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 20'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more, so a condition met in the very last round still counts.
    return done();
}

// The real HTTP client against a server that sends too much or too slowly.
TEST(BoundedAnswers, AnAnswerPastItsSizeOrItsDeadlineIsDroppedWhole) {
    const QByteArray thousand(1000, 'x');
    // An answer's body is repeated up to its size, so "abc" at size 5 arrives as "abcab"; size 0
    // sends the body once. The last case would need about 20 s, 1000 bytes at 20 ms each, against
    // a deadline of 300 ms.
    const struct {
        const char* what;
        HostileServer::Answer answer;
        qint64 max_bytes;
        int deadline_ms;
        QString expected;
    } cases[] = {
        {"an answer of its bound is read whole", {thousand}, 1000, 10'000, QString::fromLatin1(thousand)},
        {"one byte more, with its length", {thousand + 'y'}, 1000, 10'000, {}},
        {"one byte more, without its length", {thousand + 'y', 0, false}, 1000, 10'000, {}},
        {"100 MB without a length", {"0123456789", 100 * kMB, false}, 64 * 1024, 10'000, {}},
        {"100 MB that say so first", {"0123456789", 100 * kMB, true}, 64 * 1024, 10'000, {}},
        {"a slow trickle within the deadline", {"abc", 5, true, 20}, 1000, 10'000, u"abcab"_s},
        // Each byte comes well within the transfer timeout, so only the deadline ends it.
        {"a trickle past the deadline", {"abc", 1000, true, 20}, 1000, 300, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostileServer server;
        server.answer(c.answer);
        QtHttp http;
        // Stays unset until the callback runs, which tells a dropped answer, delivered as an empty
        // string, from no answer at all.
        std::optional<QString> body;
        http.post(
            {server.url() + u"/selvario.php"_s, {{u"komut"_s, u"liste_oku"_s}}, c.max_bytes, c.deadline_ms},
            [&body](QString answer) { body = std::move(answer); });
        ASSERT_TRUE(until([&] { return body.has_value(); }));
        EXPECT_EQ(*body, c.expected);
        const qint64 size = c.answer.size > 0 ? c.answer.size : c.answer.body.size();
        // Small answers are left out, since socket buffers can take them whole even if the client
        // stops reading.
        if (size > 10 * kMB) {
            EXPECT_LT(server.sent(), size / 2) << "the client stopped reading long before the end";
        }
    }
}

// Today is 2025-03-14; a registry's text for a name that expires in a year, `padding` bytes longer.
QString whois(qsizetype padding) {
    return u"Domain Name: EXAMPLE.COM\r\nCreation Date: 2001-02-03T04:00:00Z\r\n"
           u"Registry Expiry Date: 2026-03-14T04:00:00Z\r\nRegistrar: Example Registrar, Inc.\r\n"
           u"Registrar IANA ID: 292\r\n"_s +
           QString(padding, u'%');
}

// The whole app with its real HTTP client against the hostile server.
class HostileServerApp : public ::testing::Test {
protected:
    // Not a SetUp, so that a test can choose the server's answer before the app sends its first
    // request.
    void start() {
        app = std::make_unique<AppDriver>(AppDriver::default_now(), &http, server.url());
        app->seed_language(1);
        app->seed(test_record(1, u"kept.com"_s, u"2026-01-01"_s));
        app->start();
    }
    // The app's pauses (0.1 s before a lookup) pass on its fake clock as the loop goes round.
    bool frames_until(const std::function<bool()>& done) {
        // Each round moves the fake clock 20 ms, so a pause of 0.1 s passes in five rounds.
        return until([&] {
            app->clock.advance_ms(20);
            app->frames(1);
            return done();
        });
    }

    // `app` holds pointers into the members above it, so it is declared last and destroyed first.
    HostileServer server;
    QtHttp http;
    std::unique_ptr<AppDriver> app;
};

TEST_F(HostileServerApp, AMarketListOf100MBLeavesTheMarketEmptyAndListsTheRecords) {
    server.answer({"[{\"id\":\"1\",\"domain\":\"flood\",\"uzanti\":\"com\"},", 100 * kMB, false});
    start();
    ASSERT_TRUE(frames_until([&] { return server.sent() > 0 && !app->shared().server_cevap_durum; }));
    ASSERT_TRUE(frames_until([&] { return app->row_count() == 1; }));
    // The flood opens with a complete entry, and even that one must not be kept.
    EXPECT_TRUE(app->shared().domainler.empty());
    EXPECT_LT(server.sent(), 50 * kMB);
}

TEST_F(HostileServerApp, ALookupAnswerOver64KBIsAFailedLookupAndStoresNothing) {
    const struct {
        qsizetype padding;
        // The registry text adds about 200 bytes to the padding: 60 KB stays below the bound of 64
        // KB, and 65 KB exceeds it.
        bool found;
    } cases[] = {{60 * 1024, true}, {65 * 1024, false}};
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.padding);
        server.answer({whois(c.padding).toUtf8()});
        app->press(u"secim_paneligoster");
        app->press(u"secimpaneli_domainbuton");
        app->element(u"domain").set_text(u"example.com"_s);
        app->press(u"domainsorgula_buton");
        ASSERT_TRUE(frames_until([&] { return !app->shown(u"islemdevamediyor_paneli"); }));
        EXPECT_EQ(app->shown(u"domain_eklepaneli"), c.found);
        EXPECT_EQ(app->shown(u"kullaniciuyaripaneli"), !c.found);
        if (!c.found) {
            EXPECT_EQ(app->text(u"kullaniciuyaripaneli_mesaj"), app->app().screen().controller().uyari[14]);
        }
        // Still only the seeded record: a lookup that succeeds opens the form to add a domain but
        // saves nothing by itself.
        EXPECT_EQ(app->stored().size(), 1u);
        app->press_back();
        app->frames(2);
    }
}

} // namespace

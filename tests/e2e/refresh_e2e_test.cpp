/*
 * Runs the app's registry refresh against a real server process and a fake RDAP registry, then
 * checks what reached the database and the notifications. Each test writes the bootstrap file that
 * sends .com to the fake, starts the server with it, seeds records, sets the registry's answers
 * and only then starts the app. From there a polling loop handles Qt's events, moves the app's
 * clock by the real time passed and runs a frame, until the database shows the expected state or
 * 30 seconds are over.
 */
#include "app_driver.h"
#include "child_server.h"
#include "desktop/qt_platform.h"
#include "fake_registries.h"
#include "test_record.h"
#include "tracking/reminder_plan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vade::server::testing::ChildServer;
using vade::server::testing::FakeRdap;

namespace {

// The text in more lands inside the events array, right after the expiration event, and the
// function itself adds the closing bracket and brace. A caller can therefore end the array and
// open another: the redemption case below adds a deletion event, closes events and leaves a status
// array open for that last bracket.
std::string rdap_domain(const std::string& name, const std::string& expires, const std::string& more = {}) {
    return R"({"objectClassName": "domain", "ldhName": ")" + name + R"(",
  "entities": [{"objectClassName": "entity", "roles": ["registrar"],
                "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", "Yeni Kayit A.S."]]]}],
  "events": [{"eventAction": "registration", "eventDate": "2018-06-01T00:00:00Z"},
             {"eventAction": "expiration", "eventDate": ")" +
           expires + R"("})" + more + "]}";
}

// The app with its real HTTP client and its refresh, against vade-server on loopback asking a fake
// RDAP registry: a renewal, a release and a name in redemption, each as the registry reports it.
TEST(RefreshEndToEnd, RenewalReleaseAndRedemptionComeThroughTheRealServer) {
    QTemporaryDir folder;
    FakeRdap rdap;
    const std::string bootstrap = folder.filePath(u"dns.json"_s).toStdString();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server starts.
    std::ofstream(bootstrap) << R"({"services": [[["com"], [")" << rdap.base_url() << R"("]]]})";
    ChildServer server(
        {"--data-dir", folder.path().toStdString(), "--rdap-bootstrap", bootstrap, "--rdap-refresh", "off"},
        folder.filePath(u"server.log"_s).toStdString());
    // Declared before the app, which is given its address, so that it is destroyed after it.
    QtHttp http;
    AppDriver app(AppDriver::default_now(), &http, u"http://127.0.0.1:%1"_s.arg(server.port()));
    app.seed_language(1);
    // The last argument is the days left, counted from 2025-03-14: 25 March gives 11 and 20 March
    // gives 6, while the date already past gets 0.
    hizmetTablosu renewed = test_record(1, u"yenilenen.com"_s, u"2025-03-25"_s, 11);
    renewed.notification1Var = 1;
    // A fixed ID lets the test find this same reminder again after the renewal has moved it.
    renewed.notification1ID = 4242;
    const int renewed_id = app.seed(renewed);
    const int released_id = app.seed(test_record(1, u"birakilan.com"_s, u"2025-03-20"_s, 6));
    const int lapsed_id = app.seed(test_record(1, u"dusen.com"_s, u"2025-02-10"_s, 0));
    rdap.set("/domain/yenilenen.com", {200, rdap_domain("YENILENEN.COM", "2026-03-25T00:00:00Z"), {}});
    rdap.set("/domain/birakilan.com", {404, "{}", {}});
    rdap.set(
        "/domain/dusen.com",
        {200,
         rdap_domain(
             "DUSEN.COM", "2025-02-10T00:00:00Z",
             R"(, {"eventAction": "deletion", "eventDate": "2025-04-16T00:00:00Z"}], "status": ["redemption period")"),
         {}});
    app.start();
    app.frames(2);
    // Only the app's clock jumps here; no real time passes, and the timer below starts from zero
    // afterwards.
    app.clock.advance_ms(61'000);

    // The app's clock follows the real one from here: the refresh's pauses are real seconds.
    QElapsedTimer waited;
    waited.start();
    qint64 last = 0;
    // Each refreshed name leaves one state row, the released one included, so three rows mean that
    // all the answers have been handled.
    while (app.context().db.yenileme_oku().size() < 3 && waited.elapsed() < 30'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        app.clock.advance_ms(waited.elapsed() - last);
        last = waited.elapsed();
        app.frames(1);
    }
    // One request a second at most: three names take at least two seconds.
    EXPECT_GE(waited.elapsed(), 2'000);

    std::vector<hizmetTablosu> stored;
    app.context().db.hizmet_oku(stored);
    ASSERT_EQ(stored.size(), 3u) << "nothing is deleted";
    for (const hizmetTablosu& r : stored) {
        // Records are matched by ID, so the check does not depend on the order in which they are
        // read.
        if (r.ID == renewed_id) {
            EXPECT_EQ(r.bittarih, u"2026-03-25");
            EXPECT_EQ(r.register_, u"Yeni Kayit A.S.");
        }
    }
    ASSERT_EQ(app.notifications.pending.size(), 1u);
    // The reminder keeps its ID but now fires three days before the new expiry: 25 March 2026
    // becomes 22 March at 10:00.
    EXPECT_EQ(app.notifications.pending.at(4242).fire_time, QDateTime(QDate(2026, 3, 22), QTime(10, 0)));

    std::map<int, YenilemeDurumu> states;
    for (const YenilemeDurumu& d : app.context().db.yenileme_oku())
        states[d.ID] = d;
    // A missing ID would yield an empty state here, which fails the comparison instead of stopping
    // the test. The renewed record remembers the expiry it had before.
    EXPECT_EQ(states[renewed_id].onceki_bittarih, u"2025-03-25");
    // The registry's 404 is what marks the name as released; its record stays stored.
    EXPECT_TRUE(states[released_id].birakildi);
    EXPECT_EQ(states[lapsed_id].durumlar, u"redemption period");
    // Only the day of the deletion event's timestamp is kept.
    EXPECT_EQ(states[lapsed_id].silinme, u"2025-04-16");
}

// An RDAP answer with a registrar, name servers, status values and signing.
std::string rdap_watched(const std::string& registrar, const std::vector<std::string>& servers,
                         const std::string& status, bool signed_delegation) {
    // Joins the hosts as JSON objects, with a comma before each one but the first; an empty list
    // gives an empty array.
    std::string ns;
    for (const std::string& host : servers)
        ns += (ns.empty() ? "" : ", ") + std::string(R"({"objectClassName": "nameserver", "ldhName": ")") +
              host + R"("})";
    // The dates are the same in every answer, so two answers can differ only in registrar,
    // servers, status and signing.
    return R"({"objectClassName": "domain", "ldhName": "IZLENEN.COM", "status": [")" + status +
           R"("], "nameservers": [)" + ns + R"(], "secureDNS": {"delegationSigned": )" +
           (signed_delegation ? "true" : "false") + R"(},
  "entities": [{"objectClassName": "entity", "roles": ["registrar"],
                "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", ")" +
           registrar + R"("]]]}],
  "events": [{"eventAction": "registration", "eventDate": "2018-06-01T00:00:00Z"},
             {"eventAction": "expiration", "eventDate": "2026-03-25T00:00:00Z"}]})";
}

// The registry changes its registrar, name servers, lock and signing between two daily refreshes,
// through the real server (which keeps no found answer here): each change is one line of the
// record's history, and the four that matter one notification each.
TEST(RefreshEndToEnd, RegistryChangesBetweenRefreshesComeThroughTheRealServer) {
    QTemporaryDir folder;
    FakeRdap rdap;
    const std::string bootstrap = folder.filePath(u"dns.json"_s).toStdString();
    std::ofstream(bootstrap) << R"({"services": [[["com"], [")" << rdap.base_url() << R"("]]]})";
    // The server runs on real time and does not see the app's clock jump a day. With a cache it
    // could still give the first answer to the second refresh.
    ChildServer server({"--data-dir", folder.path().toStdString(), "--rdap-bootstrap", bootstrap,
                        "--rdap-refresh", "off", "--found-cache-seconds", "0"},
                       folder.filePath(u"server.log"_s).toStdString());
    QtHttp http;
    AppDriver app(AppDriver::default_now(), &http, u"http://127.0.0.1:%1"_s.arg(server.port()));
    app.seed_language(1);
    // The seeded expiry equals the registry's, so the first refresh finds no renewal.
    const int id = app.seed(test_record(1, u"izlenen.com"_s, u"2026-03-25"_s, 376));
    rdap.set("/domain/izlenen.com",
             {200,
              rdap_watched("Iyi Kayit", {"ns1.iyi.net", "ns2.iyi.net"}, "client transfer prohibited", true),
              {}});
    app.start();
    app.frames(2);
    app.clock.advance_ms(61'000);

    // The app's clock follows the real one while it waits: the refresh's pauses are real seconds.
    auto wait_until = [&app](const std::function<bool()>& done) {
        // Every call has its own timer and limit, so a clock jump made between two waits is not
        // counted in either.
        QElapsedTimer waited;
        waited.start();
        qint64 last = 0;
        while (!done() && waited.elapsed() < 30'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            app.clock.advance_ms(waited.elapsed() - last);
            last = waited.elapsed();
            app.frames(1);
        }
        return done();
    };
    // Reads the database afresh on each call. Before the first refresh has stored anything it
    // returns an empty state, which is why the waits below can test the registrar at once.
    auto state = [&app, id] {
        for (const YenilemeDurumu& d : app.context().db.yenileme_oku())
            if (d.ID == id)
                return d;
        return YenilemeDurumu{};
    };
    ASSERT_TRUE(wait_until([&] { return !state().kayitci.isEmpty(); }));
    EXPECT_EQ(state().isimsunuculari, u"ns1.iyi.net\nns2.iyi.net");
    EXPECT_EQ(state().dnssec, u"signed");
    // The first answer only fills in what was unknown; it is the baseline for later changes and
    // writes no history.
    EXPECT_TRUE(app.context().db.gecmis_oku(id, u"izlenen.com"_s, 10).empty());

    // The new answer must be in place before the clock jumps, or the next refresh could still read
    // the old one.
    rdap.set("/domain/izlenen.com",
             {200, rdap_watched("Baska Kayit", {"ns1.kotu.net"}, "client hold", false), {}});
    // Drops the calls recorded so far, so that the count below covers the second refresh alone.
    app.notifications.forget_calls();
    // One second more than a full day, to make the daily refresh due again.
    app.clock.advance_ms(24LL * 60 * 60 * 1000 + 1000);
    ASSERT_TRUE(wait_until([&] { return state().kayitci == u"Baska Kayit"; }));
    QStringList kinds;
    for (const GecmisKaydi& change : app.context().db.gecmis_oku(id, u"izlenen.com"_s, 10))
        kinds.append(change.tur);
    kinds.sort();
    // One new status value gives two lines, the old value removed and the new one added, so four
    // differences make five kinds.
    EXPECT_EQ(kinds, (QStringList{u"dnssec"_s, u"nameservers"_s, u"registrar"_s, u"status_added"_s,
                                  u"status_removed"_s}));
    int notices = 0;
    // Only IDs of change notices are counted, so an expiry reminder scheduled meanwhile would not
    // alter the result.
    for (const platform::Notification& n : app.notifications.scheduled)
        notices += reminders::is_change_notice(n.id) ? 1 : 0;
    EXPECT_EQ(notices, 4);
}

} // namespace

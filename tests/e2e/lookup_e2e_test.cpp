#include "app_driver.h"
#include "child_server.h"
#include "desktop/qt_platform.h"
#include "fake_registries.h"
#include "test_record.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using vade::server::testing::ChildServer;
using vade::server::testing::FakeRdap;

namespace {

// What a registry's RDAP service says of a registered name.
std::string registered(const std::string& registrar, const std::string& created, const std::string& expires) {
    return R"({"objectClassName": "domain", "ldhName": "ORNEKALAN.COM",
  "entities": [{"objectClassName": "entity", "roles": ["registrar"],
                "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", ")" +
           registrar + R"("]]]}],
  "events": [{"eventAction": "registration", "eventDate": ")" +
           created + R"("}, {"eventAction": "expiration", "eventDate": ")" + expires + R"("}]})";
}

// The app with its real HTTP client, against the real vade-server on loopback, which asks a fake
// RDAP registry on loopback: what a user types becomes a record with the registry's data.
class LookupEndToEnd : public ::testing::Test {
protected:
    LookupEndToEnd() {
        const std::string bootstrap = folder.filePath(u"dns.json"_s).toStdString();
        std::ofstream(bootstrap) << R"({"services": [[["com"], [")" << rdap.base_url() << R"("]]]})";
        server = std::make_unique<ChildServer>(
            std::vector<std::string>{"--data-dir", folder.path().toStdString(), "--rdap-bootstrap", bootstrap,
                                     "--rdap-refresh", "off"},
            folder.filePath(u"server.log"_s).toStdString());
        app = std::make_unique<AppDriver>(AppDriver::default_now(), &http,
                                          u"http://127.0.0.1:%1"_s.arg(server->port()));
        app->seed_language(1);
        app->start();
        app->frames(1);
    }

    // Runs frames and Qt's events until `done` holds (at most 10 s of waiting).
    // The app's clock follows the real one here: the server paces the registries by real time, and a
    // busy machine must not make the app's 0.3 s pauses shorter than the server's.
    template <class Done> bool until(Done done) {
        QElapsedTimer waited;
        waited.start();
        qint64 last = 0;
        while (!done() && waited.elapsed() < 30'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const qint64 now = waited.elapsed();
            app->clock.advance_ms(now - last);
            last = now;
            app->frames(1);
        }
        return done();
    }

    QTemporaryDir folder;
    FakeRdap rdap;
    std::unique_ptr<ChildServer> server;
    QtHttp http;
    std::unique_ptr<AppDriver> app;
};

TEST_F(LookupEndToEnd, ATypedNameBecomesASavedRecordWithTheRegistrysData) {
    rdap.set("/domain/ornekalan.com",
             {200,
              registered("Örnek Kayıt Hizmetleri, Inc.", "1997-09-15T04:00:00Z", "2025-05-13T04:00:00Z"),
              {}});
    app->press(u"secim_paneligoster");
    app->press(u"secimpaneli_domainbuton");
    app->element(u"domain").set_text(u" OrnekAlan.com "_s);
    app->press(u"domainsorgula_buton");
    ASSERT_TRUE(until([&] { return app->shown(u"domain_eklepaneli"); }))
        << "the lookup did not come back: " << app->log.errors.join(u'\n').toStdString();
    EXPECT_EQ(app->text(u"dep_register"), u"Örnek Kayıt Hizmetleri, Inc."_s);
    EXPECT_EQ(app->text(u"dep_bittarih"), u"5/13/2025"_s);
    EXPECT_EQ(app->text(u"dep_kalangun"), u"60"_s);

    app->element(u"toggle_7gun").set_on(true);
    app->press(u"domain_kaydet_buton");
    app->frames(1);
    std::vector<hizmetTablosu> stored;
    app->context().db.hizmet_oku(stored);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(app->text(u"dep_domain"), u"ornekalan.com"_s) << "the name looked up";
    EXPECT_EQ(stored[0].domain, u"ornekalan.com"_s) << "stored as looked up";
    EXPECT_EQ(stored[0].register_, u"Örnek Kayıt Hizmetleri, Inc."_s);
    EXPECT_EQ(stored[0].bastarih, u"1997-09-15"_s);
    EXPECT_EQ(stored[0].bittarih, u"2025-05-13"_s);
    EXPECT_EQ(stored[0].notification2Var, 1);
    EXPECT_EQ(app->notifications.pending.size(), 1u) << "the 7-day reminder";
    ASSERT_EQ(app->row_count(), 1);
}

// A registry that gives no expiration event (or no registration event) through the real server: the
// name is registered, and the panel opens for the user to date it, or without a creation date.
TEST_F(LookupEndToEnd, ARegistryWithoutAnExpiryOrACreationEventStillOpensThePanel) {
    const struct {
        const char* name;
        std::string events;
        bool undated;
        QString bastarih, bittarih;
    } cases[] = {
        {"tarihsiz.com", R"([{"eventAction": "registration", "eventDate": "2001-02-03T00:00:00Z"}])", true,
         u"2/3/2001"_s, QString()},
        {"yenisiz.com", R"([{"eventAction": "expiration", "eventDate": "2025-05-13T00:00:00Z"}])", false,
         QString(), u"5/13/2025"_s},
    };
    app->press(u"secim_paneligoster");
    app->press(u"secimpaneli_domainbuton");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rdap.set(
            std::string("/domain/") + c.name,
            {200,
             R"({"objectClassName": "domain", "ldhName": ")" + std::string(c.name) +
                 R"(", "status": ["active"], "entities": [{"objectClassName": "entity", "roles": ["registrar"],
                       "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", "Ornek"]]]}],
                       "events": )" +
                 c.events + "}",
             {}});
        app->element(u"domain").set_text(QString::fromLatin1(c.name));
        app->press(u"domainsorgula_buton");
        ASSERT_TRUE(until([&] { return app->shown(u"domain_eklepaneli"); }))
            << "registered, not a failed lookup: " << app->text(u"kullaniciuyaripaneli_mesaj").toStdString();
        EXPECT_EQ(app->shown(u"dep_tarihsiz_paneli"), c.undated);
        EXPECT_EQ(app->text(u"dep_register"), u"Ornek"_s);
        EXPECT_EQ(app->text(u"dep_bastarih"), c.bastarih);
        EXPECT_EQ(app->text(u"dep_bittarih"), c.bittarih);
        app->press(u"dep_geri_buton");
    }
}

TEST_F(LookupEndToEnd, ANameTheRegistryDoesNotKnowIsAFailedLookup) {
    app->press(u"secim_paneligoster");
    app->press(u"secimpaneli_domainbuton");
    app->element(u"domain").set_text(u"yok-boyle-bir-alan.com"_s);
    app->press(u"domainsorgula_buton");
    ASSERT_TRUE(until([&] { return !app->shown(u"islemdevamediyor_paneli"); }));
    EXPECT_TRUE(app->shown(u"kullaniciuyaripaneli"));
    EXPECT_EQ(app->text(u"kullaniciuyaripaneli_mesaj"), app->app().screen().controller().uyari[14]);
    EXPECT_TRUE(app->shown(u"domainsorgulapaneli"));
}

// A pasted list of 20 names, one a line, through the real server: the ones with time left are saved
// with the panel's reminders, those already stored or given twice are listed without a lookup, and the
// unknown and lapsing ones are listed with their reasons, once every answer has come.
TEST_F(LookupEndToEnd, APastedListOfTwentyNamesEndsWithTheRightRecordsAndResults) {
    const QDate today = AppDriver::default_now().date();
    auto expiring = [&](int days) {
        return today.addDays(days).toString(Qt::ISODate).toStdString() + "T04:00:00Z";
    };
    // Each saved name expires on a day of its own.
    auto days_of = [](const QString& name) { return 20 + static_cast<int>(name.size()); };
    QStringList saved, stored, listed_unknown, listed_soon;
    for (int i = 1; i <= 10; ++i)
        saved.append(u"kayit%1.com"_s.arg(i));
    stored = {u"eski1.com"_s, u"eski2.com"_s};
    listed_unknown = {u"bilinmeyen1.com"_s, u"bilinmeyen2.com"_s, u"bilinmeyen3.com"_s, u"bilinmeyen4.com"_s};
    const std::pair<QString, int> soon[] = {
        {u"yakin1.com"_s, 2}, {u"yakin2.com"_s, 0}, {u"yakin3.com"_s, -5}};
    for (const QString& name : saved + stored)
        rdap.set(
            "/domain/" + name.toStdString(),
            {200, registered("Kayıt Firması A.Ş.", "2015-06-01T00:00:00Z", expiring(days_of(name))), {}});
    for (const auto& [name, days] : soon) {
        rdap.set("/domain/" + name.toStdString(),
                 {200, registered("R", "2015-06-01T00:00:00Z", expiring(days)), {}});
        listed_soon.append(name);
    }
    for (const QString& name : stored)
        app->seed(test_record(1, name, u"2026-01-01"_s));
    // The last two answers come after the run has sent its last name: the summary waits for them.
    rdap.set("/domain/bilinmeyen4.com", {404, R"({"errorCode":404,"title":"Not Found"})", 800ms});
    rdap.set("/domain/kayit10.com",
             {200,
              registered("Kayıt Firması A.Ş.", "2015-06-01T00:00:00Z", expiring(days_of(u"kayit10.com"_s))),
              800ms});

    // 20 pieces: every kind mixed, and one name twice.
    const QStringList pieces = {saved[0],          listed_unknown[0], saved[1],          stored[0],
                                listed_soon[0],    saved[2],          saved[3],          listed_unknown[1],
                                saved[4],          saved[5],          listed_soon[1],    stored[1],
                                listed_unknown[2], saved[6],          saved[7],          saved[0],
                                listed_soon[2],    saved[8],          listed_unknown[3], saved[9]};
    ASSERT_EQ(pieces.size(), 20);
    app->press(u"secim_paneligoster");
    app->press(u"secimpaneli_domainbuton");
    app->press(u"coklu_domain_ekle_buton");
    app->element(u"toggle_ce_7gun").set_on(true);
    app->element(u"cokluliste").set_text(pieces.join(u'\n'));
    app->press(u"coklu_domain_kaydet_buton");
    ASSERT_TRUE(until([&] { return app->shown(u"domainsonuclistele_paneli"); }))
        << "the run did not end: " << app->log.errors.join(u'\n').toStdString();
    app->frames(1);
    EXPECT_FALSE(app->shown(u"islemdevamediyor_paneli"));

    std::vector<hizmetTablosu> records;
    app->context().db.hizmet_oku(records);
    QStringList names;
    for (const hizmetTablosu& r : records) {
        names.append(r.domain);
        if (saved.contains(r.domain)) {
            EXPECT_EQ(r.register_, u"Kayıt Firması A.Ş."_s) << r.domain.toStdString();
            EXPECT_EQ(r.bittarih, today.addDays(days_of(r.domain)).toString(Qt::ISODate));
            EXPECT_EQ(r.notification2Var, 1) << r.domain.toStdString();
        }
    }
    names.sort();
    QStringList expected_names = saved + stored;
    expected_names.sort();
    EXPECT_EQ(names, expected_names) << "each saved once; the stored ones not again";
    EXPECT_EQ(app->notifications.pending.size(), 10u) << "one 7-day reminder per new record";

    const menuhareket& controller = app->app().screen().controller();
    ui::Element& list = app->element(u"domainsonuclistesi");
    QStringList results;
    for (int i = 0; i < list.row_count(); ++i) {
        const QString sebep = AppDriver::row_text(list.row(i), u"sebep");
        const QString name = AppDriver::row_text(list.row(i), u"domain");
        const QString expected = listed_soon.contains(name) ? u"Expired, or 3 days or less left"_s
                                 : stored.contains(name)    ? controller.coklu_kayitli_metni
                                 : saved.contains(name)     ? controller.coklu_tekrar_metni
                                                            : u"No registration data found"_s;
        EXPECT_EQ(sebep, expected) << name.toStdString();
        results.append(name);
    }
    results.sort();
    QStringList expected_results = listed_unknown + listed_soon + stored + QStringList{saved[0]};
    expected_results.sort();
    EXPECT_EQ(results, expected_results);
    EXPECT_EQ(app->text(u"sonuc_eklenen"), controller.coklu_eklendi_metni.arg(10));

    // The main list may have been listed again while the run went on (a market answer does that), so
    // what it held before OK says nothing; after OK it shows every record.
    app->press(u"domainsonuclistele_paneli_tamam_buton");
    app->frames(1);
    EXPECT_EQ(app->row_count(), expected_names.size());
}

} // namespace

#include "app_driver.h"
#include "child_server.h"
#include "desktop/qt_platform.h"
#include "fake_registries.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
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
    template <class Done> bool until(Done done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 10'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            app->clock.advance_ms(20);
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
    EXPECT_EQ(app->text(u"dep_bittarih"), u"2025-05-13"_s);
    EXPECT_EQ(app->text(u"dep_kalangun"), u"60"_s);

    app->element(u"toggle_7gun").set_on(true);
    app->press(u"domain_kaydet_buton");
    app->frames(1);
    std::vector<hizmetTablosu> stored;
    app->context().db.hizmet_oku(stored);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].domain, u"OrnekAlan.com"_s) << "stored trimmed, in the case it was typed";
    EXPECT_EQ(stored[0].register_, u"Örnek Kayıt Hizmetleri, Inc."_s);
    EXPECT_EQ(stored[0].bastarih, u"1997-09-15"_s);
    EXPECT_EQ(stored[0].bittarih, u"2025-05-13"_s);
    EXPECT_EQ(stored[0].notification2Var, 1);
    EXPECT_EQ(app->notifications.pending.size(), 1u) << "the 7-day reminder";
    ASSERT_EQ(app->row_count(), 1);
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

} // namespace

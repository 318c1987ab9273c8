#include "app_driver.h"
#include "child_server.h"
#include "desktop/qt_platform.h"
#include "test_record.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vade::server::testing::ChildServer;

namespace {

// One installation: the app with its real HTTP client and its own data folder (so its own owner
// key), against a shared vade-server on loopback.
struct Installation {
    Installation(const QString& url, const QString& record) : app(AppDriver::default_now(), &http, url) {
        app.seed_language(1);
        app.seed(test_record(1, record, u"2025-09-01"_s));
        app.start();
        until([&] { return !app.shared().server_cevap_durum && app.row_count() == 1; });
    }

    // The app's clock follows the real one while it waits. A clock moved on by a fixed step at each
    // turn runs ahead of the server by as much as the machine is fast or slow, so an open "Undo"
    // could run out before the server has answered.
    template <class Done> bool until(Done done) {
        QElapsedTimer waited;
        waited.start();
        qint64 last = 0;
        while (!done() && waited.elapsed() < 10'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const qint64 now = waited.elapsed();
            app.clock.advance_ms(now - last);
            last = now;
            app.frames(1);
        }
        return done();
    }
    // The offer form opens once a fresh market list has been read.
    void press_sale() {
        app.rows().front()->find(u"satisakoybuton")->click();
        app.frames(1);
        wait_for_answer();
    }
    bool wait_for_answer() {
        return until([&] { return !app.shown(u"islemdevamediyor_paneli"); });
    }
    int stored_state() {
        std::vector<hizmetTablosu> stored;
        app.context().db.hizmet_oku(stored);
        return stored.at(0).satisdurumu;
    }
    std::vector<domainListesi> market() {
        app.shared().server_fonk_no = 0; // so that the list's answer shows
        app.press(u"menu_domainmarket_buton");
        until([&] { return app.shared().server_fonk_no == 1 && !app.shared().server_cevap_durum; });
        app.frames(2);
        return app.shared().domainler;
    }
    QString alert() { return app.text(u"kullaniciuyaripaneli_mesaj"); }

    QtHttp http;
    AppDriver app;
};

class MarketEndToEnd : public ::testing::Test {
protected:
    MarketEndToEnd()
        : server({"--data-dir", folder.path().toStdString(), "--rdap-refresh", "off"},
                 folder.filePath(u"server.log"_s).toStdString()),
          url(u"http://127.0.0.1:%1"_s.arg(server.port())) {}

    QTemporaryDir folder;
    ChildServer server;
    QString url;
};

TEST_F(MarketEndToEnd, AnOfferIsListedAndOnlyItsOwnInstallationWithdrawsIt) {
    Installation seller(url, u"ornek.com.tr"_s);
    seller.press_sale();
    ASSERT_TRUE(seller.app.shown(u"satisbilgileripaneli"));
    seller.app.element(u"sbp_iletisim").set_text(u"satici@ornek.com.tr"_s);
    seller.app.element(u"sbp_fiyat").set_text(u"2500"_s);
    seller.app.element(u"d_kategoriler").select(19); // Vehicle
    seller.app.press(u"satisbilgileri_onayla_buton");
    ASSERT_TRUE(seller.wait_for_answer()) << seller.app.log.errors.join(u'\n').toStdString();
    EXPECT_EQ(seller.alert(), seller.app.app().screen().controller().uyari[1]);
    EXPECT_EQ(seller.stored_state(), 1);

    // Another installation sees the offer, under its whole extension and in its own language.
    Installation buyer(url, u"ornek.com.tr"_s);
    buyer.app.element(u"dil").select(0);
    buyer.app.press(u"dilpaneli_kaydetbuton");
    buyer.app.frames(2);
    const std::vector<domainListesi> listed = buyer.market();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].domain, u"ornek"_s);
    EXPECT_EQ(listed[0].uzanti, u"com.tr"_s);
    EXPECT_EQ(listed[0].kategori, u"Araçlar"_s) << "the same category, named in Turkish";
    EXPECT_EQ(listed[0].fiyat, u"2500"_s);
    EXPECT_EQ(buyer.app.element(u"domainlistesi").row_count(), 1);

    // The buyer's record of the same name says "on offer" only from its own data: it withdraws with its
    // own key, which the server refuses.
    buyer.app.context().db.updatesatisdurum(buyer.app.rows().front()->find(u"ID")->text().toInt(), 1);
    buyer.app.press(u"yaklasanhizmet_buton");
    buyer.app.frames(2);
    buyer.press_sale();
    ASSERT_TRUE(buyer.app.shown(u"satistancikaronay_paneli"));
    buyer.app.press(u"satistancikar_onay_buton");
    ASSERT_TRUE(buyer.wait_for_answer());
    EXPECT_EQ(buyer.alert(),
              buyer.app.app().screen().controller().geri_alma_metinleri[undo_lines::kWithdrawalRefused -
                                                                        undo_lines::kFirst]);
    EXPECT_EQ(buyer.stored_state(), 1) << "the offer is still listed, so the record still says so";
    EXPECT_EQ(buyer.market().size(), 1u) << "another installation's key removes nothing";

    seller.press_sale();
    ASSERT_TRUE(seller.app.shown(u"satistancikaronay_paneli"));
    seller.app.press(u"satistancikar_onay_buton");
    ASSERT_TRUE(seller.wait_for_answer());
    EXPECT_EQ(seller.alert(), seller.app.app().screen().controller().uyari[20]);
    EXPECT_EQ(seller.stored_state(), 0);
    EXPECT_TRUE(seller.market().empty());
}

// Deleting an offered record takes its offer off the market first, so the name can be offered again.
TEST_F(MarketEndToEnd, DeletingAnOfferedRecordWithdrawsItsOffer) {
    Installation seller(url, u"satilik.com"_s);
    seller.press_sale();
    seller.app.element(u"sbp_iletisim").set_text(u"satici@example.com"_s);
    seller.app.element(u"sbp_fiyat").set_text(u"150"_s);
    seller.app.element(u"d_kategoriler").select(3);
    seller.app.press(u"satisbilgileri_onayla_buton");
    ASSERT_TRUE(seller.wait_for_answer());
    ASSERT_EQ(seller.stored_state(), 1);
    ASSERT_EQ(seller.market().size(), 1u);
    seller.app.press(u"domainmarket_geri_buton");

    seller.app.rows().front()->click();
    seller.app.frames(1);
    seller.app.press(u"hizmet_sil_buton");
    ASSERT_TRUE(seller.until([&] { return seller.app.shown(u"silme_geri_al_paneli"); }))
        << seller.app.log.errors.join(u'\n').toStdString();
    EXPECT_TRUE(seller.app.stored().empty());
    EXPECT_TRUE(seller.market().empty()) << "no public offer, and no contact, is left behind";

    // Undo brings the offer back as it was.
    seller.app.press(u"domainmarket_geri_buton");
    seller.app.press(u"silme_geri_al_buton");
    ASSERT_TRUE(seller.until([&] { return !seller.app.stored().empty() && seller.stored_state() == 1; }));
    const std::vector<domainListesi> again = seller.market();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].fiyat, u"150"_s);
    EXPECT_EQ(again[0].iletisim, u"satici@example.com"_s);

    seller.app.press(u"domainmarket_geri_buton");
    seller.app.rows().front()->click();
    seller.app.frames(1);
    seller.app.press(u"hizmet_sil_buton");
    ASSERT_TRUE(seller.until([&] { return seller.app.stored().empty(); }));
    EXPECT_TRUE(seller.market().empty());
    seller.app.press(u"domainmarket_geri_buton");
    seller.app.seed(test_record(1, u"satilik.com"_s, u"2025-09-01"_s));
    seller.app.press(u"yaklasanhizmet_buton");
    seller.app.frames(2);
    seller.press_sale();
    EXPECT_TRUE(seller.until([&] { return seller.app.shown(u"satisbilgileripaneli"); }))
        << "the name can be offered again";
}

TEST_F(MarketEndToEnd, AnOfferOfANameOnTheMarketAlreadyIsRefusedAndNotMarked) {
    Installation first(url, u"site.co.uk"_s);
    Installation second(url, u"Site.co.uk"_s);
    for (Installation* one : {&first, &second}) {
        one->press_sale();
        one->app.element(u"sbp_iletisim").set_text(u"+44 20 7946 0000"_s);
        one->app.element(u"sbp_fiyat").set_text(u"900 GBP"_s);
        one->app.element(u"d_kategoriler").select(16);
        one->app.press(u"satisbilgileri_onayla_buton");
        ASSERT_TRUE(one->wait_for_answer());
    }
    EXPECT_EQ(first.stored_state(), 1);
    EXPECT_EQ(second.stored_state(), 0);
    // The server says why: the name is on the market already.
    const menuhareket& controller = second.app.app().screen().controller();
    EXPECT_EQ(second.alert(),
              controller.kanit_metinleri[proof_lines::kFirstAnswer + 5 - proof_lines::kFirst]);
    EXPECT_EQ(second.market().size(), 1u);
}

} // namespace

#include "app_driver.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each row's registrar names its record, so that rows can be told apart.
hizmetTablosu make(int tur, const QString& name, const QString& expiry, int satis = 0) {
    hizmetTablosu r = test_record(tur, name, expiry);
    r.register_ = u"Reg "_s + name;
    r.satisdurumu = satis;
    return r;
}

class ServiceList : public ::testing::Test {
protected:
    void start() {
        app.seed_language(1);
        app.start();
        app.frames(2);
    }
    ui::Element& row(int i) { return *app.rows().at(i); }
    QString child(int i, QStringView name) { return AppDriver::row_text(row(i), name); }
    AppDriver app;
};

TEST_F(ServiceList, RowsCarryTheirNamedChildren) {
    const int domain_id = app.seed(make(1, u"offered.com"_s, u"2025-03-20"_s, 1));
    const int host_id = app.seed(make(2, u"my-host"_s, u"2025-04-13"_s));
    start();
    ASSERT_EQ(app.rows().size(), 2u);

    EXPECT_EQ(child(0, u"sirano"), u"0"_s);
    EXPECT_EQ(child(0, u"ID"), QString::number(domain_id));
    EXPECT_EQ(child(0, u"tur"), u"1"_s);
    EXPECT_EQ(child(0, u"texttur"), u"Domain"_s);
    EXPECT_EQ(child(0, u"domain"), u"offered.com"_s);
    EXPECT_EQ(child(0, u"register"), u"Reg offered.com"_s);
    EXPECT_EQ(child(0, u"bitistarihi"), u"3/20/2025"_s);
    EXPECT_EQ(child(0, u"kalangunsayisi"), u"6"_s);
    EXPECT_EQ(child(0, u"textbitistarihi"), app.shared().t_bitistarihi);
    EXPECT_EQ(child(0, u"textkalangunsayisi"), app.shared().t_kalangunsayisi);
    EXPECT_EQ(child(0, u"satisdurum"), u"1"_s);
    EXPECT_TRUE(row(0).find(u"imagey")->active());
    EXPECT_FALSE(row(0).find(u"imagek")->active());
    ASSERT_TRUE(row(0).find(u"satisakoybuton")->active());
    EXPECT_EQ(row(0).find(u"satisakoybuton")->find(u"Text")->text(), app.shared().t_satistancikar);
    EXPECT_FALSE(app.shared().t_satistancikar.isEmpty());

    EXPECT_EQ(child(1, u"sirano"), u"1"_s);
    EXPECT_EQ(child(1, u"ID"), QString::number(host_id));
    EXPECT_EQ(child(1, u"texttur"), u"Hosting"_s);
    EXPECT_EQ(child(1, u"kalangunsayisi"), u"30"_s);
    EXPECT_TRUE(row(1).find(u"imagek")->active());
    EXPECT_FALSE(row(1).find(u"imagey")->active());
    EXPECT_FALSE(row(1).find(u"satisakoybuton")->active());
}

// A lapsed domain cannot be sold: its row in the lapsed list has no sale button, offered or not.
TEST_F(ServiceList, ALapsedDomainShowsNoSaleButton) {
    app.seed(make(1, u"lapsed.com"_s, u"2025-03-01"_s));
    app.seed(make(1, u"lapsed-offered.com"_s, u"2024-12-01"_s, 1));
    app.seed(make(1, u"running.com"_s, u"2025-06-01"_s));
    start();
    app.press(u"gecmishizmet_buton");
    app.frames(2);
    ASSERT_EQ(app.rows().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(child(i, u"kalangunsayisi"), u"0"_s);
        EXPECT_FALSE(row(i).find(u"satisakoybuton")->active()) << child(i, u"domain").toStdString();
    }
    app.press(u"yaklasanhizmet_buton");
    app.frames(2);
    ASSERT_EQ(app.rows().size(), 1u);
    EXPECT_TRUE(row(0).find(u"satisakoybuton")->active()) << "the running domain keeps its button";
}

TEST_F(ServiceList, ClicksOnlyRaiseTheirFlags) {
    app.seed(make(1, u"a.com"_s, u"2025-03-15"_s));
    app.seed(make(1, u"b.com"_s, u"2025-03-16"_s, 1));
    app.seed(make(1, u"c.com"_s, u"2025-03-17"_s));
    const int host_id = app.seed(make(2, u"host"_s, u"2025-03-18"_s));
    start();
    ASSERT_EQ(app.rows().size(), 4u);

    row(2).find(u"satisakoybuton")->click();
    EXPECT_EQ(app.shared().secilenhizmetID, child(2, u"ID").toInt());
    EXPECT_EQ(app.shared().satisakoy_tiklandi, 1);
    EXPECT_EQ(app.shared().satistancikar_tiklandi, 0);
    EXPECT_EQ(app.shared().tiklanan_hizmet_no, 2);
    EXPECT_EQ(app.shared().domaintiklandi, 0) << "a sale click is no row click";

    row(1).find(u"satisakoybuton")->click();
    EXPECT_EQ(app.shared().satistancikar_tiklandi, 1);
    EXPECT_EQ(app.shared().tiklanan_hizmet_no, 1);

    row(3).click();
    EXPECT_EQ(app.shared().secilenhizmetID, host_id);
    EXPECT_EQ(app.shared().hostingtiklandi, 1);
    EXPECT_EQ(app.shared().domaintiklandi, 0);
    row(0).click();
    EXPECT_EQ(app.shared().domaintiklandi, 1);
}

TEST_F(ServiceList, ARebuildRemovesTheOldRowsFirst) {
    const int a = app.seed(make(1, u"a.com"_s, u"2025-03-15"_s));
    app.seed(make(1, u"b.com"_s, u"2025-03-16"_s));
    start();
    ASSERT_EQ(app.rows().size(), 2u);
    app.context().db.delete_hizmet(a);
    app.press(u"yaklasanhizmet_buton");
    app.frames(1);
    ASSERT_EQ(app.rows().size(), 1u);
    EXPECT_EQ(child(0, u"domain"), u"b.com"_s);
    EXPECT_EQ(child(0, u"sirano"), u"0"_s);
}

TEST_F(ServiceList, BuildAndRemoveInOneFrame) {
    app.seed(make(1, u"a.com"_s, u"2025-03-15"_s));
    start();
    app.shared().listele_emri = 1;
    app.shared().listesil_emri = 1;
    app.frames(1);
    EXPECT_TRUE(app.rows().empty());
    EXPECT_EQ(app.shared().listele_emri, 0);
    EXPECT_EQ(app.shared().listesil_emri, 0);
    app.shared().listesil_emri = 1; // removing removed rows does nothing
    app.frames(1);
    EXPECT_TRUE(app.rows().empty());
}

TEST_F(ServiceList, AfterAScreenRebuildTheFirstCommandRemovesNothingOld) {
    app.seed(make(1, u"a.com"_s, u"2025-03-15"_s));
    app.seed(make(1, u"b.com"_s, u"2025-03-16"_s));
    start();
    ASSERT_EQ(app.rows().size(), 2u);
    const RowArray old_build = *app.shared().elemanlar;
    app.http = FakeHttp();               // the new screen's market answer waits
    app.context().localizations.clear(); // as the language panel does before it stores
    app.context().db.updateayar(0);      // rebuild
    app.frames(2);                       // the rebuild, then the new screen's first frame
    for (int i = 0; i < old_build.size(); ++i)
        EXPECT_EQ(old_build.at(i), nullptr) << "the old rows went with the old screen";
    ASSERT_EQ(app.rows().size(), 2u) << "the new screen's start-up listed the records again";
    EXPECT_EQ(app.text(u"tp_t1"), u"Yaklaşan"_s);
    EXPECT_EQ(child(0, u"textkalangunsayisi"), app.shared().t_kalangunsayisi);
    app.shared().listesil_emri = 1;
    app.frames(1);
    EXPECT_TRUE(app.rows().empty());
    ASSERT_TRUE(app.http.answer_next(u"0"_s));
    app.frames(2);
    EXPECT_EQ(app.rows().size(), 2u);
}

} // namespace

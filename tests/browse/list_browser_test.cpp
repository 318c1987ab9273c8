/*
 * Drives the whole app to check the search box, the kind and expiry filters and the order choice
 * of the record list. The fixture seeds five records but leaves the start to each test, so that a
 * test can store a preference first. Input goes through type and choose, which run a frame so that
 * the list takes it up; rows then reads the names back in the order shown.
 */
#include "app_driver.h"
#include "settings/preferences.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Today is 2025-03-14.
class Browsing : public ::testing::Test {
protected:
    // Counted from today, the first four expire in 3, 12, 27 and 96 days and are listed in that
    // order. lapsed.net is past its date, so it appears on the other tab only. Language 1 gives
    // the English texts that the tests compare.
    void SetUp() override {
        app.seed_language(1);
        seed(1, u"zeytin.com.tr"_s, u"Turhost"_s, u"2025-03-17"_s);
        seed(2, u"VPS Frankfurt"_s, u"Hetzner"_s, u"2025-03-26"_s);
        seed(1, u"example.org"_s, u"Gandi"_s, u"2025-04-10"_s);
        seed(1, u"alpha.io"_s, u"Gandi"_s, u"2025-06-18"_s);
        seed(1, u"lapsed.net"_s, u"GoDaddy"_s, u"2025-01-01"_s);
    }
    void seed(int kind, const QString& name, const QString& registrar, const QString& expiry) {
        hizmetTablosu r = test_record(kind, name, expiry);
        r.register_ = registrar;
        app.seed(r);
    }
    void start() {
        app.start();
        app.frames(2);
    }
    // What the user types into the search box, one frame after it.
    void type(const QString& text) {
        app.element(u"search_box").set_text(text);
        app.frames(1);
    }
    void choose(QStringView dropdown, int option) {
        app.element(dropdown).select(option);
        app.frames(1);
    }
    QStringList rows() {
        QStringList names;
        for (ui::Element* row : app.rows())
            names.append(AppDriver::row_text(*row, u"domain"));
        return names;
    }
    AppDriver app;
};

TEST_F(Browsing, TheChoicesSpeakTheInterfaceLanguageAndHaveNames) {
    start();
    EXPECT_EQ(app.element(u"kind_filter").options(),
              (QStringList{u"All kinds"_s, u"Domains"_s, u"Hosting"_s}));
    // value() gives an empty text when there is no such option, so a shorter list fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(app.element(u"within_filter").options().value(2), u"Expiring within 30 days"_s);
    EXPECT_EQ(app.element(u"order_choice").options().value(1), u"By name"_s);
    for (const QString& name : {u"search_box"_s, u"kind_filter"_s, u"within_filter"_s, u"order_choice"_s})
        EXPECT_FALSE(app.element(name).description().isEmpty()) << name.toStdString();
}

TEST_F(Browsing, TypingFiltersTheRowsAndClearingShowsThemAll) {
    start();
    const QStringList all = rows();
    ASSERT_EQ(all, (QStringList{u"zeytin.com.tr"_s, u"VPS Frankfurt"_s, u"example.org"_s, u"alpha.io"_s}));
    // The search looks at names and registrars: zeytin.com.tr drops out because neither it nor
    // Turhost has an "a".
    type(u"a"_s);
    EXPECT_EQ(rows(), (QStringList{u"VPS Frankfurt"_s, u"example.org"_s, u"alpha.io"_s}));
    type(u"al"_s);
    EXPECT_EQ(rows(), (QStringList{u"alpha.io"_s}));
    EXPECT_FALSE(app.shown(u"kayityok_uyarisi"));
    type(u"alz"_s);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(app.shown(u"kayityok_uyarisi"));
    type({});
    EXPECT_EQ(rows(), all);
    EXPECT_FALSE(app.shown(u"kayityok_uyarisi"));
    // The counts on the tabs are those of the records, not of the search.
    EXPECT_EQ(app.text(u"yaklasanislemsayisi"), u"(4)"_s);
}

// A row of the filtered list is the record it shows: a click opens that record, not the one that
// held its place before.
TEST_F(Browsing, ARowOfAFilteredListOpensItsOwnRecord) {
    start();
    type(u"alpha"_s);
    ASSERT_EQ(app.rows().size(), 1u);
    // Row 0 was zeytin.com.tr before the search; a click that still went by the old list would
    // open that record.
    app.rows()[0]->click();
    app.frames(1);
    EXPECT_TRUE(app.shown(u"domaindetaypaneli"));
    EXPECT_EQ(app.text(u"dgp_domain"), u"alpha.io"_s);
}

// An evaluation (a tab, a save, a delete) lists anew; the search still holds.
TEST_F(Browsing, TheSearchHoldsAcrossTabsAndEvaluations) {
    start();
    choose(u"kind_filter", 1);
    type(u"e"_s);
    // VPS Frankfurt would match through its registrar Hetzner, but the kind filter holds it back.
    // alpha.io with Gandi has no "e".
    EXPECT_EQ(rows(), (QStringList{u"zeytin.com.tr"_s, u"example.org"_s}));
    app.press(u"gecmishizmet_buton");
    app.frames(1);
    EXPECT_EQ(rows(), QStringList{u"lapsed.net"_s});
    app.press(u"yaklasanhizmet_buton");
    app.frames(1);
    EXPECT_EQ(rows(), (QStringList{u"zeytin.com.tr"_s, u"example.org"_s}));
    choose(u"within_filter", 1); // within 7 days
    // Text, kind and days apply together: zeytin.com.tr has 3 days left, example.org 27.
    EXPECT_EQ(rows(), QStringList{u"zeytin.com.tr"_s});
}

TEST_F(Browsing, TheOrderIsRememberedAcrossStarts) {
    start();
    choose(u"order_choice", 1);
    // Letter case is ignored; a plain comparison of characters would put VPS Frankfurt first.
    EXPECT_EQ(rows(), (QStringList{u"alpha.io"_s, u"example.org"_s, u"VPS Frankfurt"_s, u"zeytin.com.tr"_s}));
    EXPECT_EQ(Preferences(app.data_folder()).value(Preferences::kListOrder), u"name"_s);

    AppDriver again;
    // QFile::copy does not overwrite, so a database already in the second folder has to go first.
    QFile::remove(again.data_folder() + u"/manager.db"_s);
    ASSERT_TRUE(QFile::copy(app.database_path(), again.database_path()));
    ASSERT_TRUE(Preferences(again.data_folder()).set(Preferences::kListOrder, u"expiry"_s));
    again.start();
    again.frames(2);
    // zeytin.com.tr also comes first by days left, so the row below would pass without the
    // preference. Option 3 is what proves that "expiry" was read at the start.
    EXPECT_EQ(again.element(u"order_choice").selected(), 3);
    ASSERT_EQ(again.rows().size(), 4u);
    EXPECT_EQ(AppDriver::row_text(*again.rows()[0], u"domain"), u"zeytin.com.tr"_s);
}

// A stored word that is no order (an older or a hand-edited file) starts in days left.
TEST_F(Browsing, AnUnknownStoredOrderStartsInDaysLeft) {
    ASSERT_TRUE(Preferences(app.data_folder()).set(Preferences::kListOrder, u"by size"_s));
    start();
    EXPECT_EQ(app.element(u"order_choice").selected(), 0);
    EXPECT_EQ(rows().value(0), u"zeytin.com.tr"_s);
}

} // namespace

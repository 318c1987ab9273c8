/*
 * Drives the app from the selection panel to the domain lookup and to the hosting form, checking
 * after each choice which panel is shown and which number gosterilenpanel holds. The hosting case
 * spoils the form before opening it, so that an emptied name and cleared toggles can only come
 * from the opening.
 */
#include "app_driver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kToggles[] = {u"toggle_host_3gun"_s, u"toggle_host_7gun"_s, u"toggle_host_15gun"_s,
                            u"toggle_host_30gun"_s};

TEST(AddRecordPanels, TheDomainChoiceOpensTheLookup) {
    AppDriver app;
    app.seed_language(1);
    app.start();
    app.press(u"secim_paneligoster");
    EXPECT_EQ(app.shared().gosterilenpanel, 1);
    app.press(u"secimpaneli_domainbuton");
    EXPECT_TRUE(app.shown(u"domainsorgulapaneli"));
    EXPECT_FALSE(app.shown(u"secimpaneli"));
    EXPECT_EQ(app.shared().gosterilenpanel, 2);
}

// Today and one calendar month later; a day the next month lacks becomes its last day.
TEST(AddRecordPanels, TheHostingChoiceOpensAFreshPanelWithDefaultDates) {
    struct Case {
        QDate today;
        QString start;
        QString end;
    };
    // From 31 January the end is 28 February in 2025 but 29 February in the leap year 2024; 15
    // December crosses into the next year.
    for (const Case& c : {Case{QDate(2025, 3, 14), u"3/14/2025"_s, u"4/14/2025"_s},
                          Case{QDate(2025, 1, 31), u"1/31/2025"_s, u"2/28/2025"_s},
                          Case{QDate(2024, 1, 31), u"1/31/2024"_s, u"2/29/2024"_s},
                          Case{QDate(2025, 12, 15), u"12/15/2025"_s, u"1/15/2026"_s}}) {
        // Ten minutes before midnight, so a start date shifted even slightly forward would already
        // be tomorrow's.
        AppDriver app(QDateTime(c.today, QTime(23, 50)));
        app.seed_language(1);
        app.start();
        // Both fields are filled, but only the name is expected to be emptied: the provider
        // survives the opening.
        app.element(u"host_isim").set_text(u"old name"_s);
        app.element(u"host_kayityeri").set_text(u"Provider kept"_s);
        for (const QString& toggle : kToggles)
            app.element(toggle).set_on(true);

        app.press(u"secim_paneligoster");
        app.press(u"secimpaneli_hostingbuton");
        EXPECT_TRUE(app.shown(u"hosting_eklepaneli"));
        EXPECT_FALSE(app.shown(u"secimpaneli"));
        EXPECT_EQ(app.shared().gosterilenpanel, 3);
        EXPECT_EQ(app.text(u"host_isim"), QString());
        EXPECT_EQ(app.text(u"host_kayityeri"), u"Provider kept"_s);
        EXPECT_EQ(app.text(u"host_kayittarihi"), c.start);
        EXPECT_EQ(app.text(u"host_bitistarihi"), c.end);
        for (const QString& toggle : kToggles)
            EXPECT_FALSE(app.element(toggle).on()) << toggle.toStdString();
    }
}

} // namespace

/*
 * Adds several domains in one go through the rendered window, using real key and mouse events on
 * its widgets and a prepared lookup answer. The typed list is first compared with the text the app
 * holds. A click on the save button then starts the run, which is stepped by moving the driver's
 * clock and drawing a frame until the message panel shows. The message and the stored records must
 * both count three.
 */
#include "rendered_app.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An expiry of 2025-06-01 gives the line "Registry Expiry Date: 2025-06-01T04:00:00Z".
QString whois(QDate expiry) {
    return u"Domain Name: X\r\n   Creation Date: 2001-02-03T04:00:00Z\r\n   Registry Expiry Date: "_s +
           expiry.toString(Qt::ISODate) +
           u"T04:00:00Z\r\n   Registrar: Example Registrar, Inc.\r\n   Registrar IANA ID: 292\r\n"_s;
}

// A list typed one name a line into the real window's field: Enter breaks the line, Tab leaves the
// field, and the run adds each name and says how many.
TEST(SeveralAdd, NamesTypedOneALineAreEachAdded) {
    RenderedApp shown;
    AppDriver& app = shown.app;
    // The same answer serves all three names, with its expiry 90 days after the driver's own date.
    app.http.answer_always(u"domainkontrol"_s, whois(AppDriver::default_now().date().addDays(90)));
    for (QStringView button : {u"secim_paneligoster", u"secimpaneli_domainbuton", u"coklu_domain_ekle_buton"})
        app.press(button);
    shown.window->frame();
    QCoreApplication::processEvents();

    auto* field = shown.widget<QPlainTextEdit>(u"cokluliste");
    ASSERT_NE(field, nullptr) << "the list is typed into a field of several lines";
    ASSERT_TRUE(field->isVisible());
    field->setFocus();
    QTest::keyClicks(field, u"first.com"_s);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, u"second.net"_s);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, u"third.org"_s);
    EXPECT_EQ(app.text(u"cokluliste"), u"first.com\nsecond.net\nthird.org"_s);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_FALSE(field->hasFocus()) << "Tab goes on to the next control";
    EXPECT_EQ(app.text(u"cokluliste"), u"first.com\nsecond.net\nthird.org"_s) << "no tab typed";

    auto* save = shown.widget<QAbstractButton>(u"coklu_domain_kaydet_buton");
    QTest::mouseClick(save, Qt::LeftButton);
    // At most 200 steps of 10 ms, two seconds on the driver's clock, so a run that never ends
    // fails below instead of hanging.
    for (int step = 0; step < 200 && !app.shown(u"kullaniciuyaripaneli"); ++step) {
        app.clock.advance_ms(10);
        shown.window->frame();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.widget<QLabel>(u"kullaniciuyaripaneli_mesaj")->text(), u"3 added"_s);
    EXPECT_EQ(app.stored().size(), 3u);
}

} // namespace

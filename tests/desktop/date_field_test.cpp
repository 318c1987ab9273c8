/*
 * Drives the hosting panel with real key and mouse events and reads the result from three places:
 * the recorded picker openings, the stored records and the text of the alert. Each click is
 * followed by a frame and a round of events, so a check after it sees the updated widgets.
 */
#include "rendered_app.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The hosting panel's dates typed into its fields in the real window, as a user would: the picker
// opens on the typed date, a date in the interface language's short form is stored, and any other text
// is refused with an alert that names it.
class DateField : public ::testing::Test {
protected:
    // The panel is reached through the controller's buttons, then drawn once, because type()
    // requires its field to be visible.
    DateField() {
        for (QStringView button : {u"secim_paneligoster", u"secimpaneli_hostingbuton"})
            app.press(button);
        settle();
    }
    void settle() {
        shown.window->frame();
        QCoreApplication::processEvents();
    }
    // The old text is selected and deleted first, since a field keeps what an earlier case typed.
    // A failed assertion here leaves only this helper, not the calling test.
    void type(QStringView field, const QString& text) {
        auto* input = shown.widget<QLineEdit>(field);
        ASSERT_NE(input, nullptr) << field.toString().toStdString() << " takes typing";
        ASSERT_TRUE(input->isVisible());
        input->setFocus();
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClicks(input, text);
    }
    void click(QStringView button) {
        QTest::mouseClick(shown.widget<QAbstractButton>(button), Qt::LeftButton);
        settle();
    }

    RenderedApp shown;
    // Refers into shown, so it has to be declared after it.
    AppDriver& app = shown.app;
};

TEST_F(DateField, ATypedDateOpensThePickerAndIsStored) {
    type(u"host_isim", u"atlas-hosting"_s);
    type(u"host_kayittarihi", u"1/2/25"_s);
    type(u"host_bitistarihi", u"12/31/2025"_s);
    click(u"bitistarihi_takvimi_ac");
    ASSERT_FALSE(app.date_picker.openings.empty());
    const auto& opening = app.date_picker.openings.back();
    // The text is read month first; December is 11 because months count from zero.
    EXPECT_EQ(std::tuple(opening.year, opening.month0, opening.day), std::tuple(2025, 11, 31));
    // Closing the picker without a date leaves the typed text as the value to be saved.
    app.date_picker.dismiss();

    click(u"hosting_kaydet_buton");
    const auto records = app.stored();
    ASSERT_EQ(records.size(), 1u)
        << shown.widget<QLabel>(u"kullaniciuyaripaneli_mesaj")->text().toStdString();
    // 1/2/25 is 2 January 2025: month first, and the two-digit year falls in this century.
    EXPECT_EQ(records[0].bastarih, u"2025-01-02"_s);
    EXPECT_EQ(records[0].bittarih, u"2025-12-31"_s);
}

TEST_F(DateField, TextThatIsNoDateIsRefusedByName) {
    // In turn: a day-first date, whose month would be 31; a text with a negative year, placed in
    // the start field; and plain words. The third member is the text the alert has to quote.
    const struct {
        QString start, expiry, named;
    } cases[] = {
        {u"1/2/2025"_s, u"31/12/2025"_s, u"31/12/2025"_s},
        {u"25-11--4714"_s, u"12/31/2025"_s, u"25-11--4714"_s},
        {u"1/2/2025"_s, u"next year"_s, u"next year"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        type(u"host_isim", u"atlas-hosting"_s);
        type(u"host_kayittarihi", c.start);
        type(u"host_bitistarihi", c.expiry);
        click(u"hosting_kaydet_buton");
        EXPECT_TRUE(app.stored().empty());
        const QString alert = shown.widget<QLabel>(u"kullaniciuyaripaneli_mesaj")->text();
        EXPECT_TRUE(alert.contains(u"“"_s + c.named + u"”"_s)) << alert.toStdString();
        EXPECT_TRUE(alert.contains(u"3/14/2025"_s)) << "today as the example: " << alert.toStdString();
        EXPECT_EQ(app.text(u"host_bitistarihi"), c.expiry) << "what was typed stays to be mended";
        // The alert is closed so that the next case can type into the panel again.
        click(u"uyaripaneli_kapat");
    }
}

} // namespace

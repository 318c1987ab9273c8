/*
 * Follows a date from the button that opens a picker to the label that shows it. A press records
 * an opening in app.date_picker, confirm() or dismiss() plays the user's answer, and a later frame
 * on the app thread writes the label. Months count from zero on the picker's side and from one in
 * the label. Because the answer may arrive on another thread, tests run frames before they look
 * for its effect.
 */
#include "app_driver.h"

#include <gtest/gtest.h>
#include <thread>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Pairs the button that opens a picker with the label its answer must reach.
struct Picker {
    const char16_t* opener;
    const char16_t* label;
};

// The four pickers differ only in their flag and label.
const Picker kPickers[] = {
    {u"kayittarihi_takvimi_ac", u"host_kayittarihi"},
    {u"bitistarihi_takvimi_ac", u"host_bitistarihi"},
    {u"hgp_kayittarihi_takvimi_ac", u"hgp_bastarih"},
    {u"hgp_bitistarihi_takvimi_ac", u"hgp_bittarih"},
};

class DatePicker : public ::testing::Test {
protected:
    // The clock stands at 14 March 2025 unless a derived fixture passes another moment; that day
    // is also what a picker opens on when its field cannot be read.
    explicit DatePicker(QDateTime now = QDateTime(QDate(2025, 3, 14), QTime(14, 30))) : app(std::move(now)) {
        app.start();
        app.frames();
    }

    AppDriver app;
};

class DatePickerInDecember : public DatePicker {
protected:
    DatePickerInDecember() : DatePicker(QDateTime(QDate(2025, 12, 1), QTime(9, 0))) {}
};

} // namespace

// December shows a wrong month conversion at once: 11 goes to the picker and comes back, and the
// label must say 12. Without the conversion it would read 11/1/2025, and adding one twice would
// give a month 13.
TEST_F(DatePickerInDecember, OpensWithTheMonthCountedFromZeroAndShowsItCountedFromOne) {
    app.press(u"kayittarihi_takvimi_ac");
    ASSERT_EQ(app.date_picker.openings.size(), 1u);
    const auto& opening = app.date_picker.openings.back();
    EXPECT_EQ(opening.year, 2025);
    EXPECT_EQ(opening.month0, 11);
    EXPECT_EQ(opening.day, 1);

    app.date_picker.confirm(2025, 11, 1);
    app.frames();
    EXPECT_EQ(app.text(u"host_kayittarihi"), u"12/1/2025"_s);
}

TEST_F(DatePicker, EachPickerWritesItsOwnLabelOnTheNextFrameOnly) {
    for (const Picker& picker : kPickers) {
        SCOPED_TRACE(QString::fromUtf16(picker.opener).toStdString());
        const QString before = app.text(picker.label);
        app.press(picker.opener);
        // Month 1 is February, and 2024 is a leap year, so the 29th exists and the label must read
        // 2/29/2024.
        app.date_picker.confirm(2024, 1, 29);
        EXPECT_EQ(app.text(picker.label), before) << "written before the frame";
        app.frames();
        EXPECT_EQ(app.text(picker.label), u"2/29/2024"_s);
        for (const Picker& other : kPickers) {
            // Rows are told apart by address, which works because both loops take references into
            // the same array.
            if (&other != &picker) {
                EXPECT_NE(app.text(other.label), u"2/29/2024"_s)
                    << "also wrote " << QString::fromUtf16(other.label).toStdString();
            }
        }
        app.element(picker.label).set_text({}); // so the next row sees only its own write
    }
}

// Each picker opens on its own field's date, whatever another picker picked last; a field that holds
// no readable date opens it on today.
TEST_F(DatePicker, OpensOnItsOwnFieldsDate) {
    // Leaves 4 July 2023 as the last date picked, a day that no case below expects, so a picker
    // that reopened on the previous pick would fail.
    app.press(u"bitistarihi_takvimi_ac");
    app.date_picker.confirm(2023, 6, 4);
    app.frames();
    // The expected month is one below the written one: 11/25/2026 gives 10, and the short year 24
    // means 2024. The last three rows expect today, 2025 with month 2 and day 14. In the final one
    // the month is the smallest int, from which one cannot be subtracted without overflow, and the
    // day is 0.
    const struct {
        QString field;
        int year, month0, day;
    } cases[] = {
        {u"11/25/2026"_s, 2026, 10, 25},
        {u"2/29/24"_s, 2024, 1, 29},
        {u""_s, 2025, 2, 14},
        {u"25-11--4714"_s, 2025, 2, 14},
        {u"-2147483648/0/2027"_s, 2025, 2, 14},
    };
    for (const Picker& picker : kPickers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QString::fromUtf16(picker.opener).toStdString() + " " + c.field.toStdString());
            app.element(picker.label).set_text(c.field);
            app.press(picker.opener);
            // Every press adds an opening, so the last entry belongs to the press just made.
            const auto& opening = app.date_picker.openings.back();
            EXPECT_EQ(opening.year, c.year);
            EXPECT_EQ(opening.month0, c.month0);
            EXPECT_EQ(opening.day, c.day);
            // Closed without an answer, so that no pick is pending when the next row sets its
            // field.
            app.date_picker.dismiss();
        }
    }
}

// A picker that answers with no day of the calendar leaves the field as it was.
TEST_F(DatePicker, AnAnswerThatIsNoDateChangesNothing) {
    app.element(u"host_bitistarihi").set_text(u"4/1/2025"_s);
    // The last two answers are month -1 with day 0, and 30 February 2025, which must not roll over
    // into March.
    for (const auto& [year, month0, day] :
         {std::tuple{-4714, 10, 25}, std::tuple{2027, -1, 0}, std::tuple{2025, 1, 30}}) {
        app.press(u"bitistarihi_takvimi_ac");
        app.date_picker.confirm(year, month0, day);
        app.frames();
        EXPECT_EQ(app.text(u"host_bitistarihi"), u"4/1/2025"_s) << year << " " << month0 << " " << day;
        // The flag must be down as well: a refused answer is used up, not left waiting for later
        // frames.
        EXPECT_FALSE(app.shared().bitistarih_secildi.load());
    }
}

TEST_F(DatePicker, DismissingChangesNothing) {
    app.element(u"hgp_bittarih").set_text(u"10/10/2026"_s);
    const QDateTime before = app.shared().selectedDate;
    app.press(u"hgp_bitistarihi_takvimi_ac");
    app.date_picker.dismiss();
    // A pick is written by a frame after the answer, so frames must run before an unchanged label
    // proves anything.
    app.frames(3);
    EXPECT_EQ(app.text(u"hgp_bittarih"), u"10/10/2026"_s);
    EXPECT_EQ(app.shared().selectedDate, before);
    EXPECT_FALSE(app.shared().hgp_bitistarih_secildi.load());
}

struct PickerLanguage {
    int dil;
    QLocale::Language language;
    const char16_t* ok;
    const char16_t* cancel;
};

// The picker speaks the interface language, whatever the device's: a stored index outside the six reads
// Turkish, as every other text does.
TEST(DatePickerLanguage, ThePickerIsOpenedInTheInterfaceLanguage) {
    // The Russian confirm word is written in Cyrillic letters, so it differs from the Latin OK of
    // the other rows although it looks the same.
    const PickerLanguage cases[] = {
        {0, QLocale::Turkish, u"Tamam", u"Vazgeç"},     {1, QLocale::English, u"OK", u"Cancel"},
        {2, QLocale::Spanish, u"Aceptar", u"Cancelar"}, {3, QLocale::French, u"OK", u"Annuler"},
        {4, QLocale::German, u"OK", u"Abbrechen"},      {5, QLocale::Russian, u"ОК", u"Отмена"},
        {42, QLocale::Turkish, u"Tamam", u"Vazgeç"},
    };
    for (const PickerLanguage& c : cases) {
        SCOPED_TRACE(c.dil);
        AppDriver app;
        app.seed_language(c.dil);
        app.start();
        app.press(u"hgp_kayittarihi_takvimi_ac");
        ASSERT_EQ(app.date_picker.openings.size(), 1u);
        const platform::DatePickerWords& words = app.date_picker.openings.back().words;
        EXPECT_EQ(words.locale.language(), c.language);
        EXPECT_EQ(words.ok, QString::fromUtf16(c.ok));
        EXPECT_EQ(words.cancel, QString::fromUtf16(c.cancel));
    }
}

// The device's picker answers on its own thread while the app thread keeps running frames.
TEST_F(DatePicker, AnswerFromAnotherThreadReachesTheLabelWithItsDate) {
    app.press(u"bitistarihi_takvimi_ac");
    std::thread device([this] { app.date_picker.confirm(2024, 1, 29); });
    // The label may change on any frame, so the loop polls for it; the upper bound turns a lost
    // answer into a failed check instead of a test that hangs.
    for (int frame = 0; frame < 1'000'000 && app.text(u"host_bitistarihi") != u"2/29/2024"_s; ++frame) {
        app.frames();
        std::this_thread::yield();
    }
    // Joined before the final frame, so the answer has surely been given by then, even if the loop
    // ran out first. A std::thread destroyed while still joinable would end the whole program.
    device.join();
    app.frames();
    EXPECT_EQ(app.text(u"host_bitistarihi"), u"2/29/2024"_s);
    EXPECT_FALSE(app.shared().bitistarih_secildi.load());
}

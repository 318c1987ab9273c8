#include "app_driver.h"
#include "shell/displayed_values.h"
#include "shell/localizations.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

DisplayedValues displayed(int dil) {
    RecordingLog log;
    Localizations texts(test_assets_folder() + u"/lang"_s, log);
    return DisplayedValues(dil, [&](int line) { return texts.language(dil, line); });
}

// What a user types into a date field, read in each interface language's short form; the garbage the
// picker's own editor once made of a date ("-2147483648/0/2027", "25-11--4714") is refused.
TEST(TypedDate, ReadsTheLanguagesShortFormOrNothing) {
    const QDate march5(2027, 3, 5);
    const struct {
        int dil;
        QString typed;
        std::optional<QDate> read;
    } cases[] = {
        {1, u"3/5/2027"_s, march5},
        {1, u"03/05/2027"_s, march5},
        {1, u" 3/5/27 "_s, march5},
        {1, u"5/3/2027"_s, QDate(2027, 5, 3)},
        {1, u"13/5/2027"_s, std::nullopt},
        {1, u"2/30/2027"_s, std::nullopt},
        {1, u"-2147483648/0/2027"_s, std::nullopt},
        {1, u"25-11--4714"_s, std::nullopt},
        {1, u"2027-03-05"_s, std::nullopt},
        {1, u"11/25/-4714"_s, std::nullopt},
        {1, u"1/1/0800"_s, std::nullopt},
        {1, u""_s, std::nullopt},
        {0, u"5.03.2027"_s, march5},
        {0, u"05.3.27"_s, march5},
        {0, u"3/5/2027"_s, std::nullopt},
        {2, u"5/3/27"_s, march5},
        {3, u"05/03/2027"_s, march5},
        {4, u"05.03.27"_s, march5},
        {4, u"5.3.2027"_s, march5},
        {5, u"05.03.2027"_s, march5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayed(c.dil).typed_date(c.typed), c.read)
            << Localizations::code(c.dil).toStdString() << " " << c.typed.toStdString();
}

// A date shown in a field reads back as the same date in every language.
TEST(TypedDate, AShownDateReadsBack) {
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const DisplayedValues shown = displayed(dil);
        for (const QDate day : {QDate(2025, 1, 9), QDate(2031, 12, 31)})
            EXPECT_EQ(shown.typed_date(shown.date(day)), day) << dil;
    }
}

} // namespace

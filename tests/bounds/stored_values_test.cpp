/*
 * Feeds texts to two checks on values meant for storage: one tells whether a text is a date in the
 * stored form, the other gives back a trimmed single line or nothing.
 */
#include "bounds/stored_values.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The 29 February rows cover the leap year rule: 2000 divides by 400 and passes, 1900 is a century
// that does not and fails. The row in full-width digits fails too, so only ASCII digits count.
TEST(StoredValues, ADateIsARealDayInExactlyTheStoredForm) {
    const struct {
        QString text;
        bool date;
    } cases[] = {
        {u"2025-03-14"_s, true},  {u"2024-02-29"_s, true},      {u"2025-02-29"_s, false},
        {u"2000-02-29"_s, true},  {u"1900-02-29"_s, false},     {u"2025-04-31"_s, false},
        {u"2025-12-31"_s, true},  {u"2025-00-10"_s, false},     {u"2025-13-10"_s, false},
        {u"2025-03-00"_s, false}, {u"2025-3-14"_s, false},      {u"2025-03-1x"_s, false},
        {u"+025-03-14"_s, false}, {u"2025-03-14 "_s, false},    {u"2025-03-14T00"_s, false},
        {u"<script>"_s, false},   {u"２０２５-03-14"_s, false}, {u""_s, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bounds::is_stored_date(c.text), c.date) << c.text.toStdString();
}

TEST(StoredValues, AOneLineTextIsTrimmedBoundedAndFreeOfControlCharacters) {
    EXPECT_EQ(bounds::one_line_text(u"  Example, Inc. "_s), u"Example, Inc."_s);
    EXPECT_EQ(bounds::one_line_text(u""_s), u""_s) << "an empty registrar is allowed";
    // 255 characters still pass; one more is refused, not cut short.
    EXPECT_EQ(bounds::one_line_text(QString(255, u'x')), QString(255, u'x'));
    EXPECT_FALSE(bounds::one_line_text(QString(256, u'x')));
    // U+0085 and U+2028 also break a line, which a test for \n and \r alone would miss.
    for (const QString& bad : {u"a\nb"_s, u"a\rb"_s, u"a\tb"_s, u"a"_s + QChar(0) + u"b"_s, u"a\x1B[0m"_s,
                               u"a\x7F"_s, u"a\u0085b"_s, u"a\u2028b"_s})
        EXPECT_FALSE(bounds::one_line_text(bad)) << bad.toStdString();
    EXPECT_EQ(bounds::one_line_text(u"Регистратор «Ёж» ✓"_s), u"Регистратор «Ёж» ✓"_s);
}

} // namespace

#include "browse/collation_order.h"
#include "shell/localizations.h"

#include <QCollator>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// What the collation itself gives: the order the fast keys must reproduce.
std::vector<int> collated(const QStringList& texts, const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::vector<int> positions(texts.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(),
                     [&](int a, int b) { return collator.compare(texts[a], texts[b]) < 0; });
    return positions;
}

std::vector<int> ordered(const QStringList& texts, const QLocale& locale) {
    std::vector<const QString*> pointers;
    for (const QString& text : texts)
        pointers.push_back(&text);
    return browse::collation_order(pointers, locale);
}

// In every language of the app, domain names (hyphens against dots, numbers by their value, names that
// begin another) and every other kind of text (upper case, leading zeros, blanks, other letters, repeats)
// come in the collation's order, equal ones in their given order.
TEST(CollationOrder, IsTheCollationsOrderInEveryLanguage) {
    const QStringList domains = {
        u"portfolio-10.com"_s,
        u"portfolio-9.com"_s,
        u"portfolio-9.net"_s,
        u"portfolio.com"_s,
        u"portfolio-a.com"_s,
        u"portfolio9.com"_s,
        u"portfolio.co"_s,
        u"portfolio"_s,
        u"a-b.com"_s,
        u"a.b.com"_s,
        u"ab.com"_s,
        u"a1b.com"_s,
        u"a2b.com"_s,
        u"a10b.com"_s,
        u"9gag.com"_s,
        u"xn--e1afmkfd.xn--p1ai"_s,
        u"z.com"_s,
        u"a--b.com"_s,
        u"a0.com"_s,
        u"a.com"_s,
        u"123456789012345678.com"_s,
        u"99999999999999999.com"_s,
        u"ab.com"_s,
    };
    QStringList mixed = domains;
    mixed << u"Registrar 8"_s << u"registrar 8"_s << u"Registrar 10"_s << u"a007.com"_s << u"a7.com"_s
          << u"Örnek Hosting"_s << u"ıspanak.com"_s << u"İstanbul"_s << u"Ärger.de"_s << u"пример.рф"_s
          << u"a_b.com"_s << u"a b"_s << u"1234567890123456789012.com"_s << u"Registrar 8"_s;
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const QLocale locale = Localizations::locale(dil);
        const std::string where = Localizations::code(dil).toStdString();
        EXPECT_EQ(ordered(domains, locale), collated(domains, locale)) << where << " domain names";
        EXPECT_EQ(ordered(mixed, locale), collated(mixed, locale)) << where << " any text";
    }
    EXPECT_TRUE(ordered({}, QLocale(QLocale::English)).empty());
}

} // namespace

/*
 * Checks how a pasted text is cut into names and which pieces are long enough to be looked up. The
 * first test flattens what domainliste_parcalari returns into strings, so that one comparison
 * covers names, order and repeat marks; the second asks sorgulanacak about single pieces.
 */
#include "lookup/pasted_list.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each name as "name" or, for a repeat, "name (again)".
QStringList names_of(const QString& text) {
    QStringList names;
    for (const PastedName& pasted : domainliste_parcalari(text))
        names.append(pasted.repeated ? pasted.name + u" (again)"_s : pasted.name);
    return names;
}

TEST(PastedList, SplitsAtCommasSemicolonsBlanksAndLineBreaks) {
    // A repeat is marked, not dropped, and keeps the spelling it was pasted in: a.com, A.COM,
    // b.com, a.com give four entries, the second and the fourth marked.
    const struct {
        const char* what;
        QString text;
        QStringList names;
    } cases[] = {
        {"one name", u"ornek.com"_s, {u"ornek.com"_s}},
        {"commas, with or without blanks", u"a.com,b.com, c.com ,"_s, {u"a.com"_s, u"b.com"_s, u"c.com"_s}},
        {"one a line, as pasted from a column",
         u"a.com\nb.com\r\nc.com\n"_s,
         {u"a.com"_s, u"b.com"_s, u"c.com"_s}},
        {"semicolons, blanks and tabs",
         u"a.com;b.com  c.com\td.com"_s,
         {u"a.com"_s, u"b.com"_s, u"c.com"_s, u"d.com"_s}},
        {"all of them mixed, blank lines between", u"  a.com ;\n\n, b.com\n"_s, {u"a.com"_s, u"b.com"_s}},
        {"only separators", u" ,;\n\t"_s, {}},
        {"short pieces are no names", u"ab, x, çağ.tr"_s, {u"çağ.tr"_s}},
        {"a repeat in another case is the same name",
         u"a.com\nA.COM\nb.com\na.com"_s,
         {u"a.com"_s, u"A.COM (again)"_s, u"b.com"_s, u"a.com (again)"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names_of(c.text), c.names) << c.what;
}

TEST(PastedList, PiecesOfFewerThanThreeCharactersAreSkipped) {
    EXPECT_FALSE(sorgulanacak(u""_s));
    EXPECT_FALSE(sorgulanacak(u"ab"_s));
    EXPECT_FALSE(sorgulanacak(u" a"_s)) << "blanks count, as the piece is sent";
    EXPECT_TRUE(sorgulanacak(u"a.c"_s));
    EXPECT_TRUE(sorgulanacak(u"   "_s)) << "three blanks are sent, and the answer lists them";
    // The length counts characters, not bytes: this piece has three characters, though UTF-8 needs
    // five bytes for it.
    EXPECT_TRUE(sorgulanacak(u"çağ"_s));
}

} // namespace

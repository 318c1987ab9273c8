#include "lookup/pasted_list.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(PastedList, SplitsAtEveryCommaKeepingEmptyAndUntrimmedPieces) {
    const struct {
        const char* what;
        QString text;
        QStringList pieces;
    } cases[] = {
        {"one name", u"ornek.com"_s, {u"ornek.com"_s}},
        {"a trailing comma gives an empty last piece", u"a.com,b.com,"_s, {u"a.com"_s, u"b.com"_s, u""_s}},
        {"a blank after a comma stays", u"a.com, b.com"_s, {u"a.com"_s, u" b.com"_s}},
        {"a leading blank stays", u"  a.com"_s, {u"  a.com"_s}},
        {"trailing white space goes, also a line break", u"a.com,b.com \r\n\t"_s, {u"a.com"_s, u"b.com"_s}},
        {"white space before a trailing comma stays", u"a.com ,"_s, {u"a.com "_s, u""_s}},
        {"only commas", u",,"_s, {u""_s, u""_s, u""_s}},
        {"only blanks: one empty piece", u"   "_s, {u""_s}},
        {"a line break inside stays part of a piece", u"a.com\nb.com"_s, {u"a.com\nb.com"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(domainliste_parcalari(c.text), c.pieces) << c.what;
}

TEST(PastedList, PiecesOfFewerThanThreeCharactersAreSkipped) {
    EXPECT_FALSE(sorgulanacak(u""_s));
    EXPECT_FALSE(sorgulanacak(u"ab"_s));
    EXPECT_FALSE(sorgulanacak(u" a"_s)) << "blanks count, as the piece is sent";
    EXPECT_TRUE(sorgulanacak(u"a.c"_s));
    EXPECT_TRUE(sorgulanacak(u"   "_s)) << "three blanks are sent, and the answer lists them";
    EXPECT_TRUE(sorgulanacak(u"çağ"_s));
}

} // namespace

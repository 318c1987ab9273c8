#include "app_driver.h"
#include "fakes.h"
#include "shell/localizations.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Resources : public ::testing::Test {
protected:
    void write(const QString& code, const QByteArray& text) {
        QFile file(folder.path() + u"/"_s + code + u".txt"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray lines(const QByteArray& prefix, int count) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += prefix + QByteArray::number(i) + "\n";
        return text;
    }
    QTemporaryDir folder;
    RecordingLog log;
    Localizations loc{folder.path(), log};
};

TEST_F(Resources, NormalisesLineBreaks) {
    write(u"EN"_s, "zero#two parts\nline one\r\nline two\n\rline three\n");
    EXPECT_EQ(loc.language(1, 0), u"zero\ntwo parts"_s);
    EXPECT_EQ(loc.language(1, 1), u"line one\r"_s) << "CR before LF stays";
    EXPECT_EQ(loc.language(1, 2), u"line two"_s) << "LF CR folds into one LF";
    EXPECT_EQ(loc.language(1, 3), u"line three"_s);
}

TEST_F(Resources, TheCacheAnswersForTheLanguageThatFilledIt) {
    write(u"TR"_s, lines("tr", 95));
    write(u"EN"_s, lines("en", 95));
    EXPECT_EQ(loc.language(0, 3), u"tr3"_s);
    EXPECT_EQ(loc.language(1, 3), u"tr3"_s);
    loc.clear();
    EXPECT_EQ(loc.language(1, 3), u"en3"_s);
    loc.clear();
    EXPECT_EQ(loc.language(42, 3), u"en3"_s) << "unknown languages read English";
    EXPECT_TRUE(log.errors.isEmpty());
}

TEST_F(Resources, AMissingResourceFallsBackToEnglish) {
    write(u"EN"_s, lines("en", 95));
    EXPECT_EQ(loc.language(2, 7), u"en7"_s);
    EXPECT_TRUE(log.has_error(u"ES"_s));
    EXPECT_EQ(loc.language(3, 8), u"en8"_s);
}

TEST_F(Resources, AShortResourceIsLoggedAndItsMissingLinesReadEnglish) {
    write(u"DE"_s, lines("de", 90));
    write(u"EN"_s, lines("en", 95));
    EXPECT_EQ(loc.language(4, 89), u"de89"_s);
    EXPECT_EQ(loc.language(4, 93), u"en93"_s);
    EXPECT_TRUE(log.has_error(u"DE has 90 lines"_s)) << log.errors.join(u'|').toStdString();
    EXPECT_EQ(loc.language(4, 400), QString());
}

// The shipped resources: every language has every line, none empty, none with stray carriage returns.
TEST(ShippedResources, EveryLanguageHasEveryLine) {
    RecordingLog log;
    for (int dil = 0; dil < 6; ++dil) {
        Localizations loc(test_assets_folder() + u"/lang"_s, log);
        for (int line = 0; line <= 109; ++line) {
            const QString text = loc.language(dil, line);
            EXPECT_FALSE(text.trimmed().isEmpty())
                << Localizations::code(dil).toStdString() << " line " << line;
            EXPECT_FALSE(text.contains(u'\r'));
        }
    }
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(u'|').toStdString();
}

} // namespace

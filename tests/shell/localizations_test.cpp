/*
 * Checks Localizations first against small language files written to a temporary folder, then
 * against the text files in the assets folder. The Resources tests write one file per language
 * code and then ask for text by language number and zero-based line number, so the files have to
 * exist before the first lookup. An instance goes on answering from the language it loaded until
 * clear() is called, and that shapes the order of calls. The log records errors, so a test can
 * also see whether a fallback was reported.
 */
#include "app_driver.h"
#include "fakes.h"
#include "shell/localizations.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Resources : public ::testing::Test {
protected:
    // The file closes when it goes out of scope, so its text is on disk before the caller's next
    // lookup. A failed open ends this helper alone; the calling test runs on with the failure
    // recorded.
    void write(const QString& code, const QByteArray& text) {
        QFile file(folder.path() + u"/"_s + code + u".txt"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // lines("tr", 3) gives tr0, tr1 and tr2, each ended by a line feed. The number in a line is
    // its index, so a lookup that is off by one shows in the text.
    QByteArray lines(const QByteArray& prefix, int count) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += prefix + QByteArray::number(i) + "\n";
        return text;
    }
    // Members are built in the order they are declared, and loc takes the folder's path and the
    // log, so both must stand before it.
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
    write(u"TR"_s, lines("tr", Localizations::kLineCount));
    write(u"EN"_s, lines("en", Localizations::kLineCount));
    EXPECT_EQ(loc.language(0, 3), u"tr3"_s);
    // The number passed has no effect while the cache is full: language 0 filled it, so language 1
    // gets Turkish text until clear().
    EXPECT_EQ(loc.language(1, 3), u"tr3"_s);
    loc.clear();
    EXPECT_EQ(loc.language(1, 3), u"en3"_s);
    loc.clear();
    EXPECT_EQ(loc.language(42, 3), u"en3"_s) << "unknown languages read English";
    // An unknown number is no error, unlike a known language whose file does not exist.
    EXPECT_TRUE(log.errors.isEmpty());
}

TEST_F(Resources, AMissingResourceFallsBackToEnglish) {
    write(u"EN"_s, lines("en", Localizations::kLineCount));
    EXPECT_EQ(loc.language(2, 7), u"en7"_s);
    EXPECT_TRUE(log.has_error(u"ES"_s));
    // Language 3 has no file either. With no clear() in between, the English text that answered
    // for language 2 answers here too.
    EXPECT_EQ(loc.language(3, 8), u"en8"_s);
}

TEST_F(Resources, AShortResourceIsLoggedAndItsMissingLinesReadEnglish) {
    write(u"DE"_s, lines("de", 90));
    write(u"EN"_s, lines("en", Localizations::kLineCount));
    // Ninety lines have the indexes 0 to 89, so 89 is the last one DE can answer and 93 has to
    // come from EN.
    EXPECT_EQ(loc.language(4, 89), u"de89"_s);
    EXPECT_EQ(loc.language(4, 93), u"en93"_s);
    EXPECT_TRUE(log.has_error(u"DE has 90 lines"_s)) << log.errors.join(u'|').toStdString();
    // This index lies past the end of EN as well, so there is nothing to fall back to and the
    // result is empty.
    EXPECT_EQ(loc.language(4, Localizations::kLineCount + 88), QString());
}

// The shipped resources: every language has every line and no more (an extra or a missing line would
// shift every later one), none empty, none with stray carriage returns.
TEST(ShippedResources, EveryLanguageHasEveryLine) {
    RecordingLog log;
    for (int dil = 0; dil < 6; ++dil) {
        QFile file(test_assets_folder() + u"/lang/"_s + Localizations::code(dil) + u".txt"_s);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        // The two checks work as a pair: once the text is known to end in a line feed, the number
        // of line feeds is the number of lines.
        EXPECT_TRUE(whole.endsWith('\n'));
        EXPECT_EQ(whole.count('\n'), Localizations::kLineCount) << Localizations::code(dil).toStdString();

        // Each language gets a new instance, since one that is already filled would go on
        // answering for the language before.
        Localizations loc(test_assets_folder() + u"/lang"_s, log);
        for (int line = 0; line < Localizations::kLineCount; ++line) {
            const QString text = loc.language(dil, line);
            EXPECT_FALSE(text.trimmed().isEmpty())
                << Localizations::code(dil).toStdString() << " line " << line;
            EXPECT_FALSE(text.contains(u'\r'));
        }
    }
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(u'|').toStdString();
}

// Line N says the same thing in every language: a merge that moves a block of lines in one resource
// shows as a line that is a placeholder in some languages only, or whose %1, %2 differ.
TEST(ShippedResources, EveryLineSaysTheSameThingInEveryLanguage) {
    RecordingLog log;
    Localizations loc(test_assets_folder() + u"/lang"_s, log);
    static const QRegularExpression marker(u"%[1-9]"_s);
    // Reduces a line to what must not vary with the wording. A text with %2, %1 and %1 again gives
    // "text %1,%2": sorting allows another word order, and removing duplicates allows a marker to
    // be repeated.
    const auto shape = [&](int dil, int line) {
        const QString text = loc.language(dil, line);
        QStringList markers;
        for (const auto& match : marker.globalMatch(text))
            markers.append(match.captured());
        markers.sort();
        markers.removeDuplicates();
        return (text == u"-"_s ? u"placeholder"_s : u"text"_s) + u' ' + markers.join(u',');
    };
    for (int line = 0; line < Localizations::kLineCount; ++line) {
        const QString english = shape(1, line);
        for (int dil = 0; dil < Localizations::kLanguageCount; ++dil)
            EXPECT_EQ(shape(dil, line), english) << Localizations::code(dil).toStdString() << " line " << line
                                                 << ": " << loc.language(dil, line).toStdString();
    }
}

// The help pages name buttons, tabs and menu items by their captions; a caption that changes in the
// resource must change in its help page too.
TEST(ShippedResources, TheHelpPagesNameButtonsAsTheirCaptionsDo) {
    // Zero-based line numbers in the language files. Inserting a line there moves the later
    // captions, and these numbers have to move with them.
    const int named[] = {0, 1, 5, 7, 8, 19, 23, 24, 26, 27, 28, 30, 33, 36, 37, 45, 46};
    RecordingLog log;
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        QFile file(test_assets_folder() + u"/help/"_s + Localizations::code(dil) + u".txt"_s);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        Localizations loc(test_assets_folder() + u"/lang"_s, log);
        // contains() is true for an empty string, so this check relies on
        // EveryLanguageHasEveryLine to rule out empty captions.
        for (int line : named)
            EXPECT_TRUE(page.contains(loc.language(dil, line)))
                << Localizations::code(dil).toStdString() << " help lacks line " << line << ": "
                << loc.language(dil, line).toStdString();
    }
}

} // namespace

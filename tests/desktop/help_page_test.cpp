/*
 * Checks the help page twice: first layout::help_page alone, comparing its result for plain text
 * with the exact rich text expected, then the label in a rendered window for six language numbers.
 * The second test compares the headings Qt finds in the label with the language's own text file.
 * The first language in the loop sets the heading count for the others, so the order of that list
 * matters.
 */
#include "app/layout_parts.h"
#include "rendered_app.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct PageCase {
    const char* what;
    QString text;
    QString page;
};

TEST(HelpPage, EachBlockIsAHeadingOverItsParagraph) {
    const PageCase cases[] = {
        {"two blocks", u"Adding\nType a name.\n\nLanguage\nChoose one."_s,
         u"<h3>Adding</h3><p>Type a name.</p><h3>Language</h3><p>Choose one.</p>"_s},
        {"CR LF line ends", u"Adding\r\nType a name.\r\n\r\nLanguage\r\nChoose one."_s,
         u"<h3>Adding</h3><p>Type a name.</p><h3>Language</h3><p>Choose one.</p>"_s},
        {"more empty lines between blocks", u"\nAdding\nType a name.\n\n\n\nLanguage\nChoose one.\n\n"_s,
         u"<h3>Adding</h3><p>Type a name.</p><h3>Language</h3><p>Choose one.</p>"_s},
        {"lines of one paragraph", u"Adding\nfirst\nsecond"_s, u"<h3>Adding</h3><p>first<br>second</p>"_s},
        {"a heading alone", u"Adding"_s, u"<h3>Adding</h3>"_s},
        {"text that looks like markup", u"A <b> & B\n1 < 2"_s,
         u"<h3>A &lt;b&gt; &amp; B</h3><p>1 &lt; 2</p>"_s},
        {"nothing", QString(), QString()},
    };
    for (const PageCase& c : cases)
        EXPECT_EQ(layout::help_page(c.text), c.page) << c.what;
}

// The help label in the real window shows every section's heading as a heading, in every language,
// and every language has as many sections as the English page.
TEST(HelpPage, TheShownPageHasItsHeadingsInEveryLanguage) {
    // QTextDocument parses the page as the label would, instead of a search for tags: an h3 block
    // has heading level 3, a paragraph level 0. Tags that came out escaped would therefore give no
    // heading.
    auto headings = [](const QString& rich) {
        QTextDocument document;
        document.setHtml(rich);
        QStringList found;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            if (block.blockFormat().headingLevel() > 0)
                found.append(block.text());
        return found;
    };
    // -1 means that no page has been counted yet; the first pass, with 1, replaces it.
    qsizetype english_sections = -1;
    for (int dil : {1, 0, 2, 3, 4, 5}) {
        RenderedApp shown({}, dil);
        shown.app.press(u"menu_yardim_buton");
        shown.window->frame();
        const QString code = Localizations::code(dil);
        auto* page = shown.widget<QLabel>(u"yp_"_s + code + u"panel"_s);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible()) << code.toStdString();
        // Under AutoText a QLabel goes by Qt::mightBeRichText, so this and the next check together
        // show that the page is drawn as rich text, not with its tags visible.
        EXPECT_EQ(page->textFormat(), Qt::AutoText);
        EXPECT_TRUE(Qt::mightBeRichText(page->text())) << code.toStdString();

        const QString source = layout::read_text(test_assets_folder() + u"/help/"_s + code + u".txt"_s);
        const QStringList found = headings(page->text());
        // first() below needs a list that is not empty.
        ASSERT_FALSE(found.isEmpty()) << code.toStdString();
        EXPECT_EQ(found.first(), source.section(u'\n', 0, 0)) << code.toStdString();
        if (english_sections < 0)
            english_sections = found.size();
        EXPECT_EQ(found.size(), english_sections) << code.toStdString();
    }
}

} // namespace

/*
 * Drives the whole app window at chosen widths and checks where the list and the open record's
 * panel lie, whether keyboard focus reaches both, and whether text is cut. The fixture tests share
 * one pattern: resize, open a row, let the events run, then measure panels in window coordinates.
 * The screenshot test builds its own app for each language instead of using the fixture. Geometry
 * is read only after a frame and the pending events, since layout follows a resize or click
 * through the event loop.
 */
#include "clipped_text.h"
#include "desktop/wide_layout.h"
#include "rendered_app.h"
#include "shell/localizations.h"
#include "test_record.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Order matters, as the tests open rows by index: row 0 must open the domain panel and row 1 the
// hosting panel. No test opens the third row.
std::vector<hizmetTablosu> portfolio() {
    hizmetTablosu registrar = test_record(1, u"boulangerie-dupont.fr"_s, u"2025-06-11"_s);
    registrar.register_ = u"PDR Ltd. d/b/a PublicDomainRegistry.com"_s;
    return {test_record(1, u"example.com"_s, u"2025-03-30"_s),
            test_record(2, u"atlas-hosting"_s, u"2025-04-20"_s), registrar};
}

class Wide : public ::testing::Test {
protected:
    void resize(int width, int height = 800) {
        shown.window->resize(width, height);
        settle();
    }
    void settle() {
        shown.window->frame();
        QCoreApplication::processEvents();
    }
    void open_row(int index) {
        app.rows()[index]->click();
        settle();
    }
    // Mapping to the window lets panels with different parents be compared directly. The named
    // widget must exist and lie inside the window.
    QRect placed(QStringView name) {
        QWidget* w = shown.widget(name);
        return QRect(w->mapTo(shown.window.get(), QPoint()), w->size());
    }
    RenderedApp shown{portfolio()};
    // Refers into shown, so it must stay declared after it.
    AppDriver& app = shown.app;
};

// From 900 px the open record lies beside the list; below, and with no record open, each panel takes
// the whole window as on a phone.
TEST_F(Wide, TheOpenRecordLiesBesideTheListFrom900Pixels) {
    struct Case {
        int width;
        bool beside;
    };
    // One window passes through all four widths, with the threshold tested on both sides:
    // kWideFrom itself is beside, one pixel less is not.
    for (const Case c : {Case{1200, true}, Case{WideLayout::kWideFrom, true},
                         Case{WideLayout::kWideFrom - 1, false}, Case{420, false}}) {
        resize(c.width);
        EXPECT_EQ(placed(u"temelpanel").width(), c.width) << c.width << ": no record open";
        open_row(0);
        const QRect list = placed(u"temelpanel");
        const QRect detail = placed(u"domaindetaypaneli");
        // Holds in the narrow cases too: Qt counts a widget as visible even when another covers
        // it.
        EXPECT_TRUE(shown.widget(u"temelpanel")->isVisible());
        if (c.beside) {
            EXPECT_EQ(list.width(), WideLayout::list_width(c.width)) << c.width;
            // QRect::right() is left + width - 1, so the next free column is right() + 1, and at
            // width 1200 the detail must end at 1199.
            EXPECT_EQ(detail.left(), list.right() + 1) << c.width;
            EXPECT_EQ(detail.right(), c.width - 1) << c.width;
        } else {
            EXPECT_EQ(detail, QRect(0, 0, c.width, 800)) << c.width;
        }
        // Closing the record also resets the window for the next width, which begins by expecting
        // a full-width list.
        app.press_back();
        settle();
        EXPECT_FALSE(app.shown(u"domaindetaypaneli"));
        EXPECT_EQ(placed(u"temelpanel").width(), c.width) << c.width << ": the record closed";
    }
}

// Beside the list, another row can be opened at once: a hosting row after a domain row closes the
// domain's detail, and the focus may go from the detail back to the list.
TEST_F(Wide, AnotherRowOpensInPlaceOfTheFirst) {
    QApplication::setActiveWindow(shown.window.get());
    // Without an active window focusWidget() can be null, and the key clicks below need a real
    // target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window.get()));
    resize(1200);
    open_row(0);
    ASSERT_TRUE(app.shown(u"domaindetaypaneli"));
    open_row(1);
    EXPECT_FALSE(app.shown(u"domaindetaypaneli"));
    EXPECT_TRUE(app.shown(u"hosting_gun_paneli"));
    EXPECT_EQ(app.text(u"hgp_isim"), u"atlas-hosting"_s);
    EXPECT_EQ(placed(u"hosting_gun_paneli").left(), placed(u"temelpanel").right() + 1);

    QWidget* list = shown.widget(u"hizmetlistesi");
    QWidget* detail = shown.widget(u"hosting_gun_paneli");
    bool reached_list = false, reached_detail = false;
    // Forty Tabs bound the walk, and the flags only accumulate, so the order of the stops is free.
    // The list must take focus itself, while for the detail a descendant counts.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        reached_list |= QApplication::focusWidget() == list;
        reached_detail |= detail->isAncestorOf(QApplication::focusWidget());
    }
    EXPECT_TRUE(reached_list);
    EXPECT_TRUE(reached_detail);
}

// The wide window in every language, a record open beside the list: nothing cut, and the picture is
// the window's.
TEST(WideScreenshot, NothingIsCutInAnyLanguage) {
    QTemporaryDir pictures;
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const std::string language = Localizations::code(dil).toStdString();
        RenderedApp shown(portfolio(), dil);
        shown.window->resize(1200, 800);
        shown.window->frame();
        QCoreApplication::processEvents();
        for (const char16_t* panel : {u"domaindetaypaneli", u"hosting_gun_paneli"}) {
            // The view compares characters; comparing the bare pointers would depend on equal
            // literals sharing an address.
            const int row = panel == std::u16string_view(u"domaindetaypaneli") ? 0 : 1;
            shown.app.rows()[row]->click();
            shown.window->frame();
            QCoreApplication::processEvents();
            ASSERT_TRUE(shown.app.shown(panel)) << language;
            for (QWidget* widget : shown.window->findChildren<QWidget*>()) {
                if (!widget->isVisible())
                    continue;
                const std::string text = clipped_text(*widget);
                // EXPECT lets the loop go on and report every cut widget, whereas a failed ASSERT
                // here ends the test for the remaining languages as well.
                EXPECT_TRUE(text.empty())
                    << language << " " << widget->objectName().toStdString() << ": \"" << text << "\"";
            }
            const QString file = pictures.filePath(QString::fromStdString(language) + u"-wide.png"_s);
            ASSERT_TRUE(shown.window->grab().save(file));
            // Reading the file back proves that it decodes, since a failed load gives width 0.
            // Both panels use the same name per language, so each picture is checked before the
            // next overwrites it.
            const QImage picture(file);
            EXPECT_EQ(picture.width(), 1200 * picture.devicePixelRatio()) << language;
        }
    }
}

} // namespace

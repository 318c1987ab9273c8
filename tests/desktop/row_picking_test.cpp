#include "rendered_app.h"
#include "test_record.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Rows picked together in the real window, by mouse and keyboard.
class RowPicking : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setActiveWindow(shown.window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window.get()));
        view()->setFocus();
        settle();
    }
    void settle() {
        shown.window->frame();
        QCoreApplication::processEvents();
    }
    QListView* view() { return shown.widget<QListView>(u"hizmetlistesi"); }
    void click(int row, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint at = view()->visualRect(view()->model()->index(row, 0)).topLeft() + QPoint(60, 20);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, modifiers, at);
        settle();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        settle();
    }
    const std::vector<int>& picked() { return app.element(u"hizmetlistesi").selected_rows(); }

    RenderedApp shown{
        {test_record(1, u"first.com"_s, u"2025-03-20"_s), test_record(2, u"hosting-plan"_s, u"2025-04-01"_s),
         test_record(1, u"third.org"_s, u"2025-05-01"_s), test_record(1, u"fourth.net"_s, u"2025-06-01"_s)}};
    AppDriver& app = shown.app;
};

TEST_F(RowPicking, CtrlAndShiftClicksPickRowsWithoutOpeningThem) {
    click(0, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    EXPECT_EQ(picked(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(app.shown(u"domaindetaypaneli"));
    EXPECT_TRUE(app.shown(u"selection_bar"));
    click(0, Qt::ControlModifier);
    EXPECT_EQ(picked(), (std::vector<int>{2}));
    // Shift picks the rows from the last one clicked to this one.
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(picked(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(app.shown(u"domaindetaypaneli"));
    // A plain click opens its row and lets go of the others.
    click(1);
    EXPECT_TRUE(picked().empty());
    EXPECT_TRUE(app.shown(u"hosting_gun_paneli"));
}

// Ctrl+A picks what the list shows, after a search too; Escape lets go before it steps back.
TEST_F(RowPicking, CtrlAPicksTheShownRowsAndEscapeLetsGo) {
    app.element(u"kind_filter").select(1);
    settle();
    ASSERT_EQ(view()->model()->rowCount(), 3);
    view()->setFocus();
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(picked(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(app.text(u"selection_count"), u"3 selected"_s);
    key(Qt::Key_Escape);
    EXPECT_TRUE(picked().empty());
    EXPECT_FALSE(app.shown(u"selection_bar"));
    EXPECT_FALSE(app.shown(u"cikispaneli"));
    // Arrows alone move the current row and pick nothing.
    key(Qt::Key_Down);
    EXPECT_TRUE(picked().empty());
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(picked().size(), 2u);
}

// A delete from the bar lets go of the rows in the window too: none of the rows listed anew is picked.
TEST_F(RowPicking, ADeleteFromTheBarLeavesNothingPicked) {
    click(0, Qt::ControlModifier);
    click(1, Qt::ControlModifier);
    app.press(u"selection_delete");
    settle();
    settle();
    EXPECT_EQ(view()->model()->rowCount(), 2);
    EXPECT_TRUE(view()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_TRUE(picked().empty());
}

// Ctrl+F goes to the search box from the list, and what is typed there filters the rows; not while a
// panel lies over the list.
TEST_F(RowPicking, CtrlFGoesToTheSearchBox) {
    key(Qt::Key_F, Qt::ControlModifier);
    auto* box = shown.widget<QLineEdit>(u"search_box");
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClicks(box, u"third"_s);
    settle();
    EXPECT_EQ(view()->model()->rowCount(), 1);
    app.element(u"secimpaneli").set_active(true);
    settle();
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_NE(QApplication::focusWidget(), box);
}

} // namespace

/*
 * Drives the desktop window with synthetic mouse clicks and checks the outcome in its widgets and
 * in the state the app shares with its handlers. The fixture is built anew for each test with
 * three seeded records. Rows are clicked by coordinates on the list's viewport, while a tab is
 * clicked as a widget of its own and needs a frame before its effect is read.
 */
#include "desktop/row_layout.h"
#include "desktop/row_list_model.h"
#include "rendered_app.h"
#include "test_record.h"

#include <QLabel>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The real window, offscreen, on the in-process app with seeded records.
class Window : public ::testing::Test {
protected:
    template <class W> W* widget(QStringView name) { return shown.widget<W>(name); }
    // Two records with a first argument of 1 and one with 2 give the domain and hosting counts of
    // 2 and 1 checked below.
    RenderedApp shown{{test_record(1, u"first.com"_s, u"2025-03-20"_s),
                       test_record(2, u"hosting-plan"_s, u"2025-04-01"_s),
                       test_record(1, u"third.org"_s, u"2025-09-01"_s)}};
    // Both references reach into shown, so they must stay declared after it: members are
    // initialised in declaration order.
    AppDriver& app = shown.app;
    MainWindow& window = *shown.window;
};

TEST_F(Window, ShowsTheSeededRowsAndCounters) {
    auto* list = widget<QListView>(u"hizmetlistesi");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(list->model()->index(0, 0))));
    EXPECT_EQ(widget<QLabel>(u"toplamdomainsayisi")->text(), u"2"_s);
    EXPECT_EQ(widget<QLabel>(u"toplamhostingsayisi")->text(), u"1"_s);
    EXPECT_EQ(widget<QLabel>(u"yaklasanislemsayisi")->text(), u"(3)"_s);
    EXPECT_EQ(widget<QLabel>(u"tp_t1")->text(), u"Upcoming"_s);
    EXPECT_FALSE(widget<QWidget>(u"kayityok_uyarisi")->isVisible());
    EXPECT_EQ(widget<QLabel>(u"versiyon")->text(), u"Version 1.0.0"_s);

    const QImage shot = window.grab().toImage();
    // The image is measured in device pixels and the window in logical ones: at a ratio of 2, 800
    // by 600 becomes 1600 by 1200.
    EXPECT_EQ(shot.size(), window.size() * shot.devicePixelRatio());
}

TEST_F(Window, ClicksOnARowAndOnItsSaleButtonReachTheirHandlers) {
    auto* list = widget<QListView>(u"hizmetlistesi");
    ASSERT_NE(list, nullptr);
    const QModelIndex first = list->model()->index(0, 0);
    const ui::Element* row = static_cast<RowListModel*>(list->model())->row(first);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      lay_out_row(*row, list->visualRect(first), list->font()).sale_button.center());
    EXPECT_EQ(app.shared().satisakoy_tiklandi, 1);
    EXPECT_EQ(app.shared().tiklanan_hizmet_no, 0);
    // A press on the button must not count as a click on the row around it.
    EXPECT_EQ(app.shared().domaintiklandi, 0);

    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(40, 20));
    EXPECT_EQ(app.shared().hostingtiklandi, 1);
}

TEST_F(Window, TheTabsSwitchTheListAndItsHighlight) {
    // With 0 days left this record belongs to the past tab, hence the single row there.
    app.context().db.updatehizmet_kalangunsayisi(1, 0);
    auto* past = widget<QWidget>(u"gecmishizmet_buton");
    ASSERT_NE(past, nullptr);
    QTest::mouseClick(past, Qt::LeftButton);
    window.frame();
    auto* list = widget<QListView>(u"hizmetlistesi");
    EXPECT_EQ(list->model()->rowCount(), 1);
    EXPECT_TRUE(widget<QWidget>(u"image_gec_fat")->isVisible());
    EXPECT_FALSE(widget<QWidget>(u"image_yak_fat")->isVisible());
}

} // namespace

#include "desktop/side_menu_slide.h"
#include "rendered_app.h"
#include "settings/preferences.h"
#include "test_record.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Five hundred records, site-000.com to site-499.com, expiring a day apart from 2025-03-20 on.
std::vector<hizmetTablosu> five_hundred() {
    std::vector<hizmetTablosu> records;
    for (int i = 0; i < 500; ++i)
        records.push_back(test_record(1, u"site-%1.com"_s.arg(i, 3, 10, QChar(u'0')),
                                      QDate(2025, 3, 20).addDays(499 - i).toString(u"yyyy-MM-dd"_s)));
    return records;
}

// A new user with 500 records, by keyboard alone: finds some by typing, sorts them by name, picks the
// ten found and deletes them, takes the delete back, and changes the reminders' time of day.
class KeyboardWays : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setActiveWindow(shown.window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window.get()));
        settle();
    }
    void settle() {
        shown.window->frame();
        QCoreApplication::processEvents();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        settle();
    }
    // Tab until the focus is on `name`'s widget; false when a round of the panel never reaches it.
    bool tab_to(QStringView name) {
        QWidget* target = shown.widget(name);
        for (int i = 0; i < 80 && QApplication::focusWidget() != target; ++i)
            key(Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    }
    QStringList names() {
        QStringList shown_names;
        for (ui::Element* row : app.rows())
            shown_names.append(AppDriver::row_text(*row, u"domain"));
        return shown_names;
    }
    RenderedApp shown{five_hundred()};
    AppDriver& app = shown.app;
};

TEST_F(KeyboardWays, FindSortPickDeleteUndoAndTheReminderTime) {
    ASSERT_EQ(app.row_count(), 500);
    key(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), u"SITE-04"_s);
    settle();
    ASSERT_EQ(app.row_count(), 10);
    EXPECT_EQ(names().front(), u"site-049.com"_s) << "by days left, the nearest expiry first";

    ASSERT_TRUE(tab_to(u"order_choice"));
    key(Qt::Key_Down); // by name
    EXPECT_EQ(app.element(u"order_choice").selected(), 1);
    EXPECT_EQ(names().front(), u"site-040.com"_s);
    EXPECT_EQ(names().back(), u"site-049.com"_s);

    ASSERT_TRUE(tab_to(u"hizmetlistesi"));
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(app.text(u"selection_count"), u"10 selected"_s);
    ASSERT_TRUE(tab_to(u"selection_delete"));
    key(Qt::Key_Space);
    settle();
    EXPECT_EQ(app.stored().size(), 490u);
    EXPECT_EQ(app.row_count(), 0);
    EXPECT_EQ(app.text(u"silme_geri_al_metni"), u"10 records have been deleted."_s);

    ASSERT_TRUE(tab_to(u"silme_geri_al_buton"));
    key(Qt::Key_Space);
    settle();
    EXPECT_EQ(app.stored().size(), 500u);
    EXPECT_EQ(app.row_count(), 10);

    ASSERT_TRUE(tab_to(u"hareketebasla"));
    key(Qt::Key_Space);
    QTest::qWait(3 * SideMenuSlide::kSlideMs);
    settle();
    ASSERT_TRUE(tab_to(u"menu_settings_buton"));
    key(Qt::Key_Space);
    ASSERT_TRUE(app.shown(u"settings_panel"));
    QTest::qWait(3 * SideMenuSlide::kSlideMs); // the menu slides away
    settle();
    ASSERT_TRUE(tab_to(u"settings_reminder_time"));
    key(Qt::Key_Down); // 10:30
    ASSERT_TRUE(tab_to(u"settings_save"));
    key(Qt::Key_Space);
    EXPECT_FALSE(app.shown(u"settings_panel"));
    EXPECT_EQ(Preferences(app.data_folder()).reminder_time(), QTime(10, 30));
}

} // namespace

#include "rendered_app.h"
#include "test_record.h"

#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

hizmetTablosu offered(int kind, const QString& name, const QString& expiry) {
    hizmetTablosu record = test_record(kind, name, expiry);
    record.satisdurumu = 1;
    return record;
}

// The real window driven by the keyboard alone, as Keyboard does, over domains and a hosting account.
class KeyboardReach : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setActiveWindow(shown.window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window.get()));
        settle();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        settle();
    }
    void settle() {
        for (int i = 0; i < 2; ++i) {
            shown.window->frame();
            QCoreApplication::processEvents();
        }
    }
    QListView* list() { return shown.widget<QListView>(u"hizmetlistesi"); }
    QString focused() {
        QWidget* widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QString();
    }

    RenderedApp shown{{test_record(1, u"first.com"_s, u"2025-03-20"_s),
                       test_record(2, u"hosting-plan"_s, u"2025-04-01"_s),
                       offered(1, u"offered.net"_s, u"2025-05-01"_s)}};
    AppDriver& app = shown.app;
};

// Tab goes from a row to its sale button, which a screen reader sees as a button named by its caption
// and described by the row's name; Enter presses it. A row without a sale button is left by Tab.
TEST_F(KeyboardReach, TabReachesTheCurrentRowsSaleButton) {
    const struct {
        int row;
        const char16_t* panel; // what the button opens; null when the row has no sale button
        QString caption;
    } cases[] = {
        {0, u"satisbilgileripaneli", app.shared().t_satisakoy},
        {1, nullptr, {}},
        {2, u"satistancikaronay_paneli", app.shared().t_satistancikar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        list()->setFocus(Qt::TabFocusReason);
        list()->setCurrentIndex(list()->model()->index(c.row, 0));
        settle();
        const QString domain = app.rows()[c.row]->find(u"domain")->text();
        key(Qt::Key_Tab);
        if (!c.panel) {
            EXPECT_NE(focused(), u"row_sale_key"_s);
            continue;
        }
        QWidget* sale = QApplication::focusWidget();
        ASSERT_EQ(focused(), u"row_sale_key"_s);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(sale);
        EXPECT_EQ(node->role(), QAccessible::Button);
        EXPECT_EQ(node->text(QAccessible::Name), c.caption);
        EXPECT_EQ(node->text(QAccessible::Description), domain);
        EXPECT_TRUE(node->state().focusable && !node->state().invisible);
        const QRect pill(list()->viewport()->mapFrom(sale->parentWidget(), sale->geometry().topLeft()),
                         sale->size());
        EXPECT_TRUE(list()->visualRect(list()->currentIndex()).contains(pill)) << "it lies over its own row";

        key(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), list()) << "Shift+Tab goes back to the row";
        key(Qt::Key_Tab);
        key(Qt::Key_Return);
        EXPECT_TRUE(app.shown(QStringView(c.panel)));
        if (c.row == 0) {
            EXPECT_EQ(app.text(u"sbp_domain"), domain);
        }
        app.element(QStringView(c.panel)).set_active(false);
        settle();
    }
}

// After Escape from a record opened from the list, the focus is back on that record's row.
TEST_F(KeyboardReach, EscapeFromARecordReturnsToItsRow) {
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        list()->setFocus(Qt::TabFocusReason);
        list()->setCurrentIndex(list()->model()->index(row, 0));
        settle();
        key(Qt::Key_Return);
        ASSERT_TRUE(app.shown(row == 1 ? u"hosting_gun_paneli" : u"domaindetaypaneli"));
        QTest::qWait(5);
        key(Qt::Key_Escape);
        QTest::qWait(5);
        settle();
        ASSERT_TRUE(app.shown(u"temelpanel"));
        EXPECT_EQ(QApplication::focusWidget(), list()) << focused().toStdString();
        EXPECT_EQ(list()->currentIndex().row(), row);
    }
}

// On the results of a several-domains run, Enter and Escape each close them as their button does.
TEST_F(KeyboardReach, EnterAndEscapeCloseTheResults) {
    for (const Qt::Key press : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(press);
        for (QStringView button :
             {u"secim_paneligoster", u"secimpaneli_domainbuton", u"coklu_domain_ekle_buton"})
            app.press(button);
        app.element(u"cokluliste").set_text(u"first.com\nfirst.com"_s);
        app.press(u"coklu_domain_kaydet_buton");
        for (int step = 0; step < 200 && !app.shown(u"domainsonuclistele_paneli"); ++step) {
            app.clock.advance_ms(10);
            shown.window->frame();
        }
        ASSERT_TRUE(app.shown(u"domainsonuclistele_paneli"));
        QTest::qWait(5);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), shown.widget(u"domainsonuclistesi"))
            << "the results have rows";
        key(press);
        EXPECT_FALSE(app.shown(u"domainsonuclistele_paneli"));
        EXPECT_TRUE(app.shown(u"temelpanel"));
        EXPECT_FALSE(app.shown(u"cikispaneli")) << "one press closes the results, and no more";
    }
}

} // namespace

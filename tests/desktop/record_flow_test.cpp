#include "rendered_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The real window, clicked as a user would: a domain is added, opened, given a later expiry and
// deleted, with its reminders following each step.
class RecordFlow : public ::testing::Test {
protected:
    void settle() {
        for (int i = 0; i < 2; ++i)
            shown.window->frame();
        QCoreApplication::processEvents();
    }
    // The button of this name inside `panel` (the delete button has one on each detail panel).
    void click(QStringView panel, QStringView button) {
        ui::Element* e = app.element(panel).find(button);
        ASSERT_NE(e, nullptr);
        auto* b = qobject_cast<QAbstractButton*>(shown.window->renderer().widget_of(*e));
        ASSERT_NE(b, nullptr) << button.toString().toStdString();
        ASSERT_TRUE(b->isVisible()) << button.toString().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    void close_alert() { click(u"kullaniciuyaripaneli", u"uyaripaneli_kapat"); }
    // As the window shows it; the no-break space that keeps a sentence's last two words together reads
    // as a space.
    QString label(QStringView name) {
        return shown.widget<QLabel>(name)->text().replace(QChar(0x00a0), u' ');
    }

    RenderedApp shown;
    AppDriver& app = shown.app;
};

TEST_F(RecordFlow, AddOpenEditAndDeleteADomain) {
    click(u"temelpanel", u"secim_paneligoster");
    click(u"secimpaneli", u"secimpaneli_domainbuton");
    // What a lookup of "vade.example" leaves in the add-domain panel.
    app.element(u"domainsorgulapaneli").set_active(false);
    app.element(u"domain_eklepaneli").set_active(true);
    app.shared().gosterilenpanel = 4;
    app.element(u"dep_domain").set_text(u"vade.example"_s);
    app.element(u"dep_register").set_text(u"Registrar"_s);
    app.element(u"dep_bastarih").set_text(u"2020-01-01"_s);
    app.element(u"dep_bittarih").set_text(u"2025-04-03"_s);
    app.element(u"dep_kalangun").set_text(u"20"_s);
    settle();
    click(u"domain_eklepaneli", u"toggle_7gun");
    EXPECT_TRUE(app.element(u"toggle_7gun").on()) << "the click reached the toggle";
    click(u"domain_eklepaneli", u"domain_kaydet_buton");
    EXPECT_EQ(label(u"kullaniciuyaripaneli_mesaj"), app.app().screen().controller().uyari[3]);
    close_alert();
    ASSERT_EQ(app.notifications.pending.size(), 1u);
    EXPECT_EQ(app.notifications.pending.begin()->second.fire_time,
              QDateTime(QDate(2025, 3, 27), QTime(10, 0)));

    // Back to the list, and a click on the new row.
    app.press(u"domainsorgula_beri_buton");
    settle();
    auto* list = shown.widget<QListView>(u"hizmetlistesi");
    ASSERT_EQ(list->model()->rowCount(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).topLeft() + QPoint(40, 20));
    settle();
    ASSERT_TRUE(shown.widget(u"domaindetaypaneli")->isVisible());
    EXPECT_EQ(label(u"dgp_domain"), u"vade.example"_s);
    EXPECT_EQ(label(u"dgp_kalangunsayisi"), u"20"_s);

    // A fresh lookup found the domain renewed for a year.
    app.element(u"dgp_bittarih").set_text(u"2026-04-03"_s);
    app.element(u"dgp_kalangunsayisi").set_text(u"385"_s);
    settle();
    click(u"domaindetaypaneli", u"toggle_dgp_30gun");
    click(u"domaindetaypaneli", u"domain_guncelle_buton");
    EXPECT_EQ(label(u"kullaniciuyaripaneli_mesaj"), app.app().screen().controller().uyari[3]);
    close_alert();
    EXPECT_EQ(label(u"dgp_bittarih"), u"2026-04-03"_s);
    ASSERT_EQ(app.notifications.pending.size(), 2u);
    EXPECT_EQ(app.notifications.pending.begin()->second.fire_time,
              QDateTime(QDate(2026, 3, 27), QTime(10, 0)));
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString().contains(u"385"_s), true);

    const auto before = app.notifications.pending;
    click(u"domaindetaypaneli", u"hizmet_sil_buton");
    EXPECT_TRUE(shown.widget(u"silme_geri_al_paneli")->isVisible());
    EXPECT_EQ(label(u"silme_geri_al_metni"), app.app().screen().controller().uyari[2]);
    EXPECT_FALSE(shown.widget(u"domaindetaypaneli")->isVisible());
    EXPECT_TRUE(app.notifications.pending.empty());
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_TRUE(shown.widget(u"kayityok_uyarisi")->isVisible());

    // The bar's button has the focus and says what it undoes; the keyboard alone brings it all back.
    QWidget* undo = shown.window->renderer().widget_of(app.element(u"silme_geri_al_buton"));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), undo);
    EXPECT_EQ(undo->accessibleName(), app.app().screen().controller().uyari[2] + u" Undo"_s);
    QTest::keyClick(undo, Qt::Key_Space);
    settle();
    EXPECT_FALSE(shown.widget(u"silme_geri_al_paneli")->isVisible());
    EXPECT_EQ(list->model()->rowCount(), 1);
    ASSERT_EQ(app.notifications.pending.size(), before.size());
    EXPECT_EQ(app.notifications.pending.begin()->first, before.begin()->first);
    EXPECT_EQ(app.notifications.pending.begin()->second.fire_time, before.begin()->second.fire_time);
}

} // namespace

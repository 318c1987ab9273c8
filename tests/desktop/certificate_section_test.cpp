#include "accessible_walk.h"
#include "app_driver.h"
#include "clipped_text.h"
#include "desktop/main_window.h"
#include "shell/localizations.h"
#include "storage/veritabani.h"
#include "test_record.h"
#include "tracking/reminder_plan.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace Qt::StringLiterals;
using platform::CertificateAnswer;

namespace {

CertificateAnswer served(QDate expires) {
    CertificateAnswer a;
    a.outcome = CertificateAnswer::Outcome::Served;
    a.expires = QDateTime(expires, QTime(12, 0)).toUTC();
    a.issuer = u"Test CA"_s;
    a.names = {u"ornek.com"_s, u"mail.ornek.com"_s};
    a.trusted = true;
    a.name_matches = true;
    return a;
}

CertificateAnswer unreachable() {
    CertificateAnswer a;
    a.outcome = CertificateAnswer::Outcome::Unreachable;
    return a;
}

// The app in the real window, offscreen, with one domain record; `before_start` may write into the
// database before the app reads it. Today is 2025-03-14; the first checks start a minute after start-up.
struct CertificatePanel {
    explicit CertificatePanel(const QString& expiry = u"2026-04-01"_s, int dil = 1,
                              const std::function<void(veritabani&, int)>& before_start = {}) {
        app.seed_language(dil);
        app.http.answer_always(u"liste_oku"_s, u"[]"_s);
        id = app.seed(test_record(1, u"ornek.com"_s, expiry, 30));
        if (before_start) {
            RecordingLog log;
            const QString folder = app.data_folder(); // the database keeps a reference to its folder
            veritabani db(folder, log, {});
            before_start(db, id);
        }
        window = std::make_unique<MainWindow>(app.app());
        app.start();
        window->show();
        pass(61'000);
    }
    void pass(qint64 ms) {
        for (qint64 t = 0; t < ms; t += 100) {
            app.clock.advance_ms(100);
            window->frame();
        }
        QCoreApplication::processEvents();
    }
    void open() {
        app.shared().secilenhizmetID = id;
        app.shared().domaintiklandi = 1;
        window->frame();
        QCoreApplication::processEvents();
    }
    template <class W = QWidget> W* widget(const ui::Element& e) {
        return qobject_cast<W*>(window->renderer().widget_of(e));
    }
    template <class W = QWidget> W* widget(QStringView name) { return widget<W>(app.element(name)); }
    std::vector<ui::Element*> remove_buttons() {
        std::vector<ui::Element*> out;
        for (const auto& slot : app.element(u"dgp_sertifika_hostlari").children())
            if (slot->shown())
                out.push_back(slot.get());
        return out;
    }
    // The fire days of the record's pending certificate reminders.
    std::vector<QDate> reminder_days() const {
        std::vector<QDate> out;
        for (const auto& [rid, n] : app.notifications.pending)
            if (reminders::is_certificate_reminder(rid))
                out.push_back(n.fire_time.date());
        std::ranges::sort(out);
        return out;
    }
    // Types into the add field and presses the add button, as a user does.
    void add_host(const QString& pair) {
        auto* input = widget<QLineEdit>(u"dgp_sertifika_adresi");
        input->setFocus();
        input->clear();
        QTest::keyClicks(input, pair);
        QTest::mouseClick(widget<QPushButton>(u"sertifika_ekle_buton"), Qt::LeftButton);
        window->frame();
        app.press(u"uyaripaneli_kapat");
        window->frame();
        QCoreApplication::processEvents();
    }
    AppDriver app;
    std::unique_ptr<MainWindow> window;
    int id = 0;
};

// An added pair is removed by its own button, reached by keyboard and named after the pair; the
// record's reminders then follow the certificates it has left.
TEST(CertificateSection, AnAddedHostIsRemovedAndItsRemindersGoWithIt) {
    CertificatePanel t;
    ASSERT_TRUE(t.app.certificates.answer(u"ornek.com"_s, 443, unreachable()));
    ASSERT_TRUE(t.app.certificates.answer(u"www.ornek.com"_s, 443, unreachable()));
    t.pass(1'100);
    t.open();
    EXPECT_TRUE(t.remove_buttons().empty()) << "the name's own check cannot be removed";

    t.add_host(u"mail.ornek.com:465"_s);
    t.add_host(u"api.ornek.com:8443"_s);
    ASSERT_TRUE(t.app.certificates.answer(u"mail.ornek.com"_s, 465, served(QDate(2025, 5, 1))));
    ASSERT_TRUE(t.app.certificates.answer(u"api.ornek.com"_s, 8443, served(QDate(2025, 6, 1))));
    t.pass(1'100);
    // The nearest end is the mail server's.
    EXPECT_EQ(t.reminder_days(), (std::vector<QDate>{QDate(2025, 4, 17), QDate(2025, 4, 24),
                                                     QDate(2025, 4, 28), QDate(2025, 4, 30)}));

    t.open();
    std::vector<ui::Element*> removes = t.remove_buttons();
    ASSERT_EQ(removes.size(), 2u);
    auto* mail = t.widget<QPushButton>(*removes[0]);
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->isVisible());
    EXPECT_EQ(removes[0]->children().front()->text(), u"Remove mail.ornek.com:465");
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(mail);
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_EQ(node->text(QAccessible::Name), u"Remove mail.ornek.com:465");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(t.widget(*removes[1]))->text(QAccessible::Name),
              u"Remove api.ornek.com:8443");
    EXPECT_NE(mail->focusPolicy() & Qt::TabFocus, 0);

    // Pressed from the keyboard: the reminders move to the API host's certificate.
    mail->setFocus();
    QTest::keyClick(mail, Qt::Key_Space);
    t.window->frame();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.reminder_days(), (std::vector<QDate>{QDate(2025, 5, 18), QDate(2025, 5, 25),
                                                     QDate(2025, 5, 29), QDate(2025, 5, 31)}));
    removes = t.remove_buttons();
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0]->children().front()->text(), u"Remove api.ornek.com:8443");
    EXPECT_NE(t.app.text(u"dgp_sertifika").indexOf(u"api.ornek.com:8443"), -1);
    EXPECT_EQ(t.app.text(u"dgp_sertifika").indexOf(u"mail.ornek.com:465"), -1);

    // The last one gone, no certificate is left to remind of.
    QTest::mouseClick(t.widget<QPushButton>(*removes[0]), Qt::LeftButton);
    t.window->frame();
    EXPECT_TRUE(t.reminder_days().empty());
    EXPECT_TRUE(t.remove_buttons().empty());

    // Kept so: a start after this calls for none, and the store has the name's own row only.
    t.app.notifications.forget_calls();
    EXPECT_TRUE(t.app.app().screen().controller().hatirlatmalari_uzlastir());
    EXPECT_TRUE(t.reminder_days().empty());
    RecordingLog log;
    const QString folder = t.app.data_folder(); // the database keeps a reference to its folder
    veritabani db(folder, log, {});
    for (const SertifikaKaydi& k : db.sertifika_oku())
        EXPECT_FALSE(k.ek) << k.host.toStdString();
}

// Once every slot holds a pair, no more can be added until one is removed; a line under the field
// says why, to the eye and to a screen reader, whole at the narrowest window, in every language.
TEST(CertificateSection, TheAddFieldWaitsForAFreeSlot) {
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const std::string language = Localizations::code(dil).toStdString();
        CertificatePanel t(u"2026-04-01"_s, dil, [](veritabani& db, int id) {
            for (int i = 0; i < 8; ++i) {
                SertifikaKaydi k;
                k.ID = id;
                k.domain = u"ornek.com"_s;
                k.host = u"host%1.ornek.com"_s.arg(i);
                k.port = 465;
                k.ek = true;
                ASSERT_TRUE(db.sertifika_yaz(k));
            }
        });
        t.window->resize(t.window->minimumWidth(), t.window->height());
        t.open();
        ASSERT_EQ(t.remove_buttons().size(), 8u) << language;
        EXPECT_FALSE(t.widget(u"sertifika_ekle_buton")->isEnabled()) << language;
        EXPECT_FALSE(t.widget(u"dgp_sertifika_adresi")->isEnabled()) << language;
        Localizations lines(test_assets_folder() + u"/lang"_s, t.app.log);
        QWidget* why = t.widget(u"dgp_sertifika_dolu");
        ASSERT_NE(why, nullptr);
        EXPECT_TRUE(why->isVisible()) << language;
        std::set<QObject*> reached;
        walk(QAccessible::queryAccessibleInterface(t.window.get()), reached);
        EXPECT_TRUE(reached.count(why)) << language << " the reason is not in the accessibility tree";
        // The window binds a sentence's last two words, so that none wraps alone.
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(why)->text(QAccessible::Name).replace(QChar(0xa0), u' '),
            lines.language(dil, 289).arg(8))
            << language;
        EXPECT_EQ(clipped_text(*why), std::string()) << language;

        QTest::mouseClick(t.widget<QPushButton>(*t.remove_buttons().back()), Qt::LeftButton);
        t.window->frame();
        QCoreApplication::processEvents();
        EXPECT_EQ(t.remove_buttons().size(), 7u) << language;
        EXPECT_TRUE(t.widget(u"sertifika_ekle_buton")->isEnabled()) << language;
        EXPECT_TRUE(t.widget(u"dgp_sertifika_adresi")->isEnabled()) << language;
        EXPECT_FALSE(why->isVisible()) << language;
    }
}

// The switch is kept the moment it is switched, even with two days left, when the update button
// keeps nothing.
TEST(CertificateSection, TheSwitchActsAtOnceWithFewDaysLeft) {
    CertificatePanel t(u"2025-03-16"_s);
    ASSERT_TRUE(t.app.certificates.answer(u"ornek.com"_s, 443, served(QDate(2025, 5, 1))));
    t.pass(1'100);
    ASSERT_EQ(t.reminder_days().size(), 4u);

    t.open();
    auto* toggle = t.widget<QCheckBox>(u"toggle_dgp_sertifika");
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isChecked());
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    t.window->frame();
    EXPECT_TRUE(t.reminder_days().empty());
    t.app.press(u"domaindetay_geri_buton");
    t.window->frame();
    t.open();
    EXPECT_FALSE(t.app.element(u"toggle_dgp_sertifika").on()) << "kept, not only shown";
    EXPECT_TRUE(t.app.app().screen().controller().hatirlatmalari_uzlastir());
    EXPECT_TRUE(t.reminder_days().empty());

    QTest::mouseClick(toggle, Qt::LeftButton);
    t.window->frame();
    EXPECT_EQ(t.reminder_days().size(), 4u);
}

// The certificate and history sections, filled, in every language: each control is reached in the
// accessibility tree with a control's role, a name of its own and the focus; the sections' texts are
// read with their captions.
TEST(CertificateSection, TheSectionsAreReadInEveryLanguage) {
    const std::set<QAccessible::Role> roles = {QAccessible::Button, QAccessible::CheckBox,
                                               QAccessible::EditableText};
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const std::string language = Localizations::code(dil).toStdString();
        CertificatePanel t(u"2026-04-01"_s, dil, [](veritabani& db, int id) {
            const qint64 when = QDateTime(QDate(2025, 3, 1), QTime(12, 0)).toSecsSinceEpoch();
            ASSERT_TRUE(db.gecmis_yaz({0, id, u"ornek.com"_s, when, u"registrar"_s, u"Old"_s, u"New"_s}));
            for (const QString& host : {u"mail.ornek.com"_s, u"api.ornek.com"_s}) {
                SertifikaKaydi k;
                k.ID = id;
                k.domain = u"ornek.com"_s;
                k.host = host;
                k.port = 465;
                k.ek = true;
                ASSERT_TRUE(db.sertifika_yaz(k));
            }
        });
        t.open();
        Localizations lines(test_assets_folder() + u"/lang"_s, t.app.log);
        std::set<QObject*> reached;
        walk(QAccessible::queryAccessibleInterface(t.window.get()), reached);

        std::vector<const ui::Element*> controls = {&t.app.element(u"toggle_dgp_sertifika"),
                                                    &t.app.element(u"dgp_sertifika_adresi"),
                                                    &t.app.element(u"sertifika_ekle_buton")};
        for (const ui::Element* remove : t.remove_buttons())
            controls.push_back(remove);
        ASSERT_EQ(controls.size(), 5u) << language;
        std::set<QString> names;
        for (const ui::Element* control : controls) {
            const std::string where = language + " " + control->name().toStdString();
            QWidget* widget = t.widget(*control);
            ASSERT_NE(widget, nullptr) << where;
            EXPECT_TRUE(reached.count(widget)) << where << " is not in the accessibility tree";
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
            EXPECT_TRUE(roles.count(node->role())) << where << " has role " << node->role();
            const QString name = node->text(QAccessible::Name).trimmed();
            EXPECT_FALSE(name.isEmpty()) << where;
            EXPECT_TRUE(names.insert(name).second) << where << " shares its name " << name.toStdString();
            EXPECT_TRUE(node->state().focusable) << where;
        }
        for (const ui::Element* remove : t.remove_buttons()) {
            const QString name =
                QAccessible::queryAccessibleInterface(t.widget(*remove))->text(QAccessible::Name);
            EXPECT_TRUE(name == lines.language(dil, 421).arg(u"mail.ornek.com:465"_s) ||
                        name == lines.language(dil, 421).arg(u"api.ornek.com:465"_s))
                << language << " " << name.toStdString();
        }
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(t.widget(u"toggle_dgp_sertifika"))->text(QAccessible::Name),
            lines.language(dil, 396))
            << language;

        // The history and the certificate are read as their caption and what they say.
        for (const auto& [label, caption] :
             {std::pair{u"dgp_gecmis", 382}, std::pair{u"dgp_sertifika", 395}}) {
            QWidget* widget = t.widget(QStringView(label));
            ASSERT_NE(widget, nullptr);
            EXPECT_TRUE(reached.count(widget)) << language;
            const QString name = QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
            EXPECT_TRUE(name.startsWith(lines.language(dil, caption) + u": "_s))
                << language << " " << name.toStdString();
        }
    }
}

} // namespace

#include "accessible_walk.h"
#include "desktop/row_accessible_text.h"
#include "every_panel.h"
#include "test_record.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {

std::vector<hizmetTablosu> portfolio() {
    hizmetTablosu offered = test_record(1, u"kuzey-mobilya.com.tr"_s, u"2025-05-02"_s);
    offered.satisdurumu = 1;
    return {test_record(1, u"example.com"_s, u"2025-03-30"_s), offered,
            test_record(2, u"atlas-hosting"_s, u"2025-04-20"_s)};
}

bool is_control(ui::Kind kind) {
    return kind == ui::Kind::Button || kind == ui::Kind::Toggle || kind == ui::Kind::Input ||
           kind == ui::Kind::Dropdown;
}

void shown_controls(const ui::Element& element, std::vector<const ui::Element*>& out) {
    if (!element.active() || element.kind() == ui::Kind::List)
        return;
    if (is_control(element.kind()))
        out.push_back(&element);
    for (const auto& child : element.children())
        shown_controls(*child, out);
}

// Walks Qt's accessibility tree from the window with every panel in front in turn, in every language:
// each shown control is reached, exposed with a control's role and named; so is each row of a list.
TEST(Accessibility, EveryShownControlIsReachableWithARoleAndAName) {
    const std::set<QAccessible::Role> clickable = {QAccessible::Button, QAccessible::CheckBox,
                                                   QAccessible::PageTab, QAccessible::ComboBox,
                                                   QAccessible::EditableText};
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const std::string language = Localizations::code(dil).toStdString();
        RenderedApp shown(portfolio(), dil);
        Renderer& renderer = shown.window->renderer();
        // The name each control is known by to the accessibility tree's tools, across every panel.
        std::map<QString, QWidget*> identified;
        for_each_panel(shown, [&](const QString& panel) {
            std::set<QObject*> reached;
            walk(QAccessible::queryAccessibleInterface(shown.window.get()), reached);

            std::vector<const ui::Element*> controls;
            shown_controls(shown.app.element(panel), controls);
            // A screen reader tells the controls shown together apart by their names alone.
            std::map<QString, std::string> spoken;
            for (const ui::Element* control : controls) {
                const std::string where =
                    language + " " + panel.toStdString() + " " + control->name().toStdString();
                QWidget* widget = renderer.widget_of(*control);
                ASSERT_NE(widget, nullptr) << where;
                EXPECT_TRUE(reached.count(widget)) << where << " is not in the accessibility tree";
                QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
                ASSERT_NE(node, nullptr) << where;
                EXPECT_TRUE(clickable.count(node->role())) << where << " has role " << node->role();
                EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty()) << where << " has no name";
                EXPECT_TRUE(node->state().focusable) << where;
                const auto [said, first] = spoken.emplace(node->text(QAccessible::Name).trimmed(), where);
                EXPECT_TRUE(first) << where << " is named as " << said->second << ": "
                                   << said->first.toStdString();
                const auto [known, fresh] = identified.emplace(widget->objectName(), widget);
                EXPECT_TRUE(fresh || known->second == widget)
                    << where << " shares its object name with a control of another panel";
            }

            if (panel != u"temelpanel")
                return;
            auto* list = shown.widget<QListView>(u"hizmetlistesi");
            QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
            ASSERT_NE(rows, nullptr);
            ASSERT_NE(rows->tableInterface(), nullptr);
            EXPECT_EQ(rows->tableInterface()->rowCount(), 3) << language;
            for (int r = 0; r < rows->tableInterface()->rowCount(); ++r) {
                QAccessibleInterface* cell = rows->tableInterface()->cellAt(r, 0);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->text(QAccessible::Name),
                          row_accessible_text(shown.app.element(u"hizmetlistesi"), *shown.app.rows()[r]))
                    << language;
            }
            // The current row's sale button, which the list draws, is a real button too.
            list->setCurrentIndex(list->model()->index(0, 0));
            QCoreApplication::processEvents();
            std::set<QObject*> with_sale;
            walk(QAccessible::queryAccessibleInterface(shown.window.get()), with_sale);
            auto* sale = shown.window->findChild<QPushButton*>(u"row_sale_key"_s);
            ASSERT_NE(sale, nullptr);
            EXPECT_TRUE(with_sale.count(sale)) << language << " the row's sale button is not in the tree";
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(sale);
            EXPECT_EQ(node->role(), QAccessible::Button) << language;
            EXPECT_EQ(node->text(QAccessible::Name), shown.app.shared().t_satisakoy) << language;
            EXPECT_TRUE(node->state().focusable) << language;
        });
    }
}

TEST(Accessibility, ARowSaysWhatItShows) {
    RenderedApp shown(portfolio());
    auto* list = shown.widget<QListView>(u"hizmetlistesi");
    ASSERT_NE(list, nullptr);
    const QStringList expected = {
        u"example.com, Domain, Registrar, Expiry date: 3/30/2025, Days left: 16, Not on sale"_s,
        u"atlas-hosting, Hosting, Registrar, Expiry date: 4/20/2025, Days left: 37"_s,
        u"kuzey-mobilya.com.tr, Domain, Registrar, Expiry date: 5/2/2025, Days left: 49, On sale"_s,
    };
    ASSERT_EQ(list->model()->rowCount(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        const QModelIndex index = list->model()->index(r, 0);
        EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString().toStdString(), expected[r].toStdString());
    }

    // A lapsed domain shows no sale button, so nothing is said of its sale state.
    ui::Tree tree;
    ui::Element& row = tree.root().add(ui::Kind::Button, u"hizmet_satiri"_s);
    row.add(ui::Kind::Label, u"domain"_s).set_text(u"eski.net"_s);
    row.add(ui::Kind::Label, u"kalangunsayisi"_s).set_text(u"0"_s);
    row.add(ui::Kind::Button, u"satisakoybuton"_s).set_active(false);
    EXPECT_EQ(row_accessible_text(row, u"On sale"_s, u"Not on sale"_s).toStdString(), "eski.net, 0");
}

// What a row shows of the last refresh is said too: the mark, and a renewal's old and new dates.
TEST(Accessibility, ARowSaysWhatTheRefreshFound) {
    RenderedApp shown({test_record(1, u"example.com"_s, u"2026-03-30"_s)});
    SharedState& shared = shown.app.shared();
    const int id = shared.hizmetler.front().ID;
    shared.yenileme[id] = {id, false, 1, 1, u"2025-03-30"_s, false, {}, {}, {}, {}, {}, {}};
    shown.app.app().screen().controller().hizmet_degerlendirme();
    shown.window->frame();
    QCoreApplication::processEvents();
    auto* list = shown.widget<QListView>(u"hizmetlistesi");
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString().toStdString(),
              "example.com, Domain, Registrar, Renewed, Expiry date: 3/30/2025 → 3/30/2026, Days left: 381, "
              "Not on sale");
}

// An international name reads in Unicode, and the screen reader says its A-label after it.
TEST(Accessibility, ARowSaysAnInternationalNameAndItsALabel) {
    RenderedApp shown({test_record(1, u"xn--e1afmkfd.xn--p1ai"_s, u"2025-03-30"_s)});
    auto* list = shown.widget<QListView>(u"hizmetlistesi");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString().toStdString(),
              "пример.рф, xn--e1afmkfd.xn--p1ai, Domain, Registrar, Expiry date: 3/30/2025, Days left: 16, "
              "Not on sale");
}

// The icon-only buttons say what they do, in the interface language, and the date buttons say it in a
// tooltip too; the tabs are tabs, selected as their highlight shows.
TEST(Accessibility, IconButtonsAndTabsInEveryLanguage) {
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        RenderedApp shown(portfolio(), dil);
        Localizations lines(test_assets_folder() + u"/lang"_s, shown.app.log);
        // Each date button names the date it picks.
        const std::pair<const char16_t*, int> named[] = {
            {u"hareketebasla", 105},
            {u"kayittarihi_takvimi_ac", 264},
            {u"bitistarihi_takvimi_ac", 233},
            {u"hgp_kayittarihi_takvimi_ac", 264},
            {u"hgp_bitistarihi_takvimi_ac", 233},
            {u"gerihareket", 109},
        };
        for (const auto& [name, line] : named) {
            auto* button = shown.widget<QPushButton>(QStringView(name));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
                      lines.language(dil, line));
            if (line == 264 || line == 233) {
                EXPECT_EQ(button->toolTip(), lines.language(dil, line));
                EXPECT_FALSE(button->icon().isNull()) << "a calendar, not a sign from the font";
            }
        }

        // A toggle is named by the caption beside it.
        auto* toggle = shown.widget<QCheckBox>(u"toggle_host_7gun");
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(toggle)->text(QAccessible::Name),
                  lines.language(dil, 15));

        QAccessibleInterface* upcoming =
            QAccessible::queryAccessibleInterface(shown.widget(u"yaklasanhizmet_buton"));
        QAccessibleInterface* past =
            QAccessible::queryAccessibleInterface(shown.widget(u"gecmishizmet_buton"));
        EXPECT_EQ(upcoming->role(), QAccessible::PageTab);
        EXPECT_EQ(past->role(), QAccessible::PageTab);
        EXPECT_EQ(upcoming->text(QAccessible::Name), lines.language(dil, 0) + u" (3)"_s);
        EXPECT_TRUE(upcoming->state().selected);
        EXPECT_FALSE(past->state().selected);

        // Pressed through the accessibility interface, as a screen reader would.
        ASSERT_NE(past->actionInterface(), nullptr);
        past->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        shown.window->frame();
        EXPECT_TRUE(shown.app.shown(u"image_gec_fat"));
        EXPECT_TRUE(past->state().selected);
        EXPECT_FALSE(upcoming->state().selected);
    }
}

} // namespace

namespace {

// Dictation and assistive tools set an input's text through the accessibility interface, with no key
// pressed: the app takes that text as typed, and a button pressed the same way looks the name up.
TEST(Accessibility, TextSetThroughTheAccessibleInterfaceReachesTheApp) {
    RenderedApp shown(portfolio(), 4);
    shown.app.press(u"secim_paneligoster");
    shown.app.press(u"secimpaneli_domainbuton");
    shown.window->frame();
    QCoreApplication::processEvents();

    QAccessibleInterface* input = QAccessible::queryAccessibleInterface(shown.widget(u"domain"));
    ASSERT_TRUE(input && input->isValid());
    input->setText(QAccessible::Value, u"gesprochen.de"_s);
    EXPECT_EQ(shown.app.text(u"domain"), u"gesprochen.de"_s);

    QAccessibleInterface* button =
        QAccessible::queryAccessibleInterface(shown.widget(u"domainsorgula_buton"));
    ASSERT_TRUE(button && button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press is animated: the click comes once the button is released.
    for (int wait = 0; wait < 100 && !shown.app.shown(u"islemdevamediyor_paneli"); ++wait)
        QTest::qWait(50);
    ASSERT_TRUE(shown.app.shown(u"islemdevamediyor_paneli"));
    shown.window->frame();
    shown.app.clock.advance_ms(100);
    shown.window->frame();
    ASSERT_FALSE(shown.app.http.requests.empty());
    const auto& form = shown.app.http.requests.back().form;
    ASSERT_GE(form.size(), 2u);
    EXPECT_EQ(form[1].second, u"gesprochen.de"_s) << "the lookup asks for the name set, not an empty one";

    // The renderer writing the model's text back into the input is no edit of its own.
    shown.app.element(u"domain").set_text(u"zurueck.de"_s);
    shown.window->frame();
    EXPECT_EQ(shown.widget<QLineEdit>(u"domain")->text(), u"zurueck.de"_s);
    EXPECT_EQ(shown.app.text(u"domain"), u"zurueck.de"_s);
}

} // namespace

#include "ui/tree.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ui::Element;
using ui::Kind;

namespace {

struct Recorder : ui::TreeObserver {
    void element_changed(Element& e, ui::Change what) override { changes.push_back({e.name(), what}); }
    void element_removing(Element& e) override { removed.append(e.name()); }
    std::vector<std::pair<QString, ui::Change>> changes;
    QStringList removed;
};

TEST(Element, CloneCopiesTheSubtreeButNotHandlers) {
    Element row(Kind::Button, u"row"_s);
    int clicks = 0;
    row.on_click([&] { ++clicks; });
    Element& info = row.add(Kind::Panel, u"info"_s);
    info.add(Kind::Label, u"name"_s).set_text(u"template"_s);
    row.add(Kind::Image, u"icon"_s).set_active(false);

    ui::Tree tree;
    Element& copy = row.clone_into(tree.root());
    EXPECT_EQ(copy.parent(), &tree.root());
    ASSERT_NE(copy.find(u"name"), nullptr);
    EXPECT_EQ(copy.find(u"name")->text(), u"template"_s);
    EXPECT_FALSE(copy.find(u"icon")->active());
    copy.find(u"name")->set_text(u"changed"_s);
    EXPECT_EQ(row.find(u"name")->text(), u"template"_s);
    copy.click();
    EXPECT_EQ(clicks, 0);
}

TEST(Element, ReportsChangesAndRemovals) {
    ui::Tree tree;
    Recorder recorder;
    tree.set_observer(&recorder);
    Element& list = tree.root().add(Kind::List, u"list"_s);
    Element template_row(Kind::Button, u"row"_s);
    template_row.add(Kind::Label, u"text"_s);
    Element& a = template_row.clone_into(list);
    recorder.changes.clear();

    a.find(u"text")->set_text(u"x"_s);
    a.find(u"text")->set_text(u"x"_s); // unchanged: no report
    a.set_active(false);
    ASSERT_EQ(recorder.changes.size(), 2u);
    EXPECT_EQ(recorder.changes[0].first, u"text"_s);
    EXPECT_EQ(recorder.changes[1].second, ui::Change::Active);

    a.destroy();
    EXPECT_EQ(recorder.removed, QStringList{u"row"_s});
    EXPECT_TRUE(list.children().empty());
}

TEST(Element, ShownNeedsEveryAncestorActive) {
    ui::Tree tree;
    Element& panel = tree.root().add(Kind::Panel, u"panel"_s);
    Element& label = panel.add(Kind::Label, u"label"_s);
    EXPECT_TRUE(label.shown());
    panel.set_active(false);
    EXPECT_TRUE(label.active());
    EXPECT_FALSE(label.shown());
}

TEST(Element, RefillingOptionsKeepsTheSelection) {
    Element list(Kind::Dropdown, u"dil"_s);
    list.add_option(u"a"_s);
    list.add_option(u"b"_s);
    list.select(1);
    list.clear_options();
    list.add_option(u"c"_s);
    list.add_option(u"d"_s);
    EXPECT_EQ(list.selected(), 1);
}

} // namespace

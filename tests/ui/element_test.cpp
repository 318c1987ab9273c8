/*
 * Exercises the element tree of the interface: cloning, change reports, visibility, dropdowns and
 * lists that make their rows on demand. Recorder is attached to a tree as its observer and logs
 * what the tree reports. For lists, show_rows() takes a template, a source and a count, and row()
 * then makes a row and has Numbers fill it. Each show_rows() call starts a new build, and edited
 * rows, picked rows and any RowArray belong to the build they were made for. Tests clear the
 * recorder after set-up so that the counts cover only the step under test.
 */
#include "ui/row_array.h"
#include "ui/tree.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ui::Element;
using ui::Kind;

namespace {

// Logs names and not element pointers, so the entries can still be read after the element has been
// destroyed.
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
    // The template stands outside any tree, and the clone becomes a child of the root. Texts and
    // the inactive icon come along, while a later change to the clone leaves the template as it
    // was.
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
    // Building the list and cloning into it may have reported changes already; they are dropped
    // here.
    recorder.changes.clear();

    a.find(u"text")->set_text(u"x"_s);
    a.find(u"text")->set_text(u"x"_s); // unchanged: no report
    a.set_active(false);
    ASSERT_EQ(recorder.changes.size(), 2u);
    EXPECT_EQ(recorder.changes[0].first, u"text"_s);
    EXPECT_EQ(recorder.changes[1].second, ui::Change::Active);

    a.destroy();
    // One report covers the whole subtree: the label inside the row gets none of its own.
    EXPECT_EQ(recorder.removed, QStringList{u"row"_s});
    EXPECT_TRUE(list.children().empty());
}

TEST(Element, ShownNeedsEveryAncestorActive) {
    ui::Tree tree;
    Element& panel = tree.root().add(Kind::Panel, u"panel"_s);
    Element& label = panel.add(Kind::Label, u"label"_s);
    EXPECT_TRUE(label.shown());
    panel.set_active(false);
    // The label's own flag is untouched by its panel. active() reads that flag, shown() also asks
    // every ancestor.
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
    // The selection is kept as a position, not as a text: position 1 was b and is now d.
    EXPECT_EQ(list.selected(), 1);
}

// A source that writes each row's position into its label and counts how often it wrote.
struct Numbers : ui::RowSource {
    void fill_row(Element& row, int index) override {
        row.find(u"text")->set_text(QString::number(index));
        // Counts fillings, so a second visit that leaves the number alone shows that the row was
        // kept and not made again.
        ++fills;
    }
    int fills = 0;
};

class ListRows : public ::testing::Test {
protected:
    // Runs after all members are initialised, so the template exists by now. The list is taken
    // from the tree, which therefore has to be declared before it.
    ListRows() { row_template.add(Kind::Label, u"text"_s); }
    ui::Tree tree;
    Element& list = tree.root().add(Kind::List, u"list"_s);
    Element row_template{Kind::Button, u"row"_s};
    Numbers numbers;
};

TEST_F(ListRows, RowsAreMadeOnlyWhenAskedForAndStayFew) {
    constexpr int kRows = 100'000;
    list.show_rows(row_template, numbers, kRows);
    EXPECT_EQ(list.row_count(), kRows);
    EXPECT_EQ(list.made_rows(), 0);
    EXPECT_EQ(list.row(70'000).find(u"text")->text(), u"70000"_s);
    EXPECT_EQ(list.row(70'000).row_index(), 70'000);
    EXPECT_EQ(list.row(70'000).parent(), &list);
    EXPECT_EQ(numbers.fills, 1) << "a made row is kept while it is near";

    // Walking over all 100,000 rows forces far rows to be dropped. Each must still show its own
    // position when asked for, and no more than 512 may exist at the end.
    for (int i = 0; i < kRows; ++i)
        ASSERT_EQ(list.row(i).find(u"text")->text(), QString::number(i));
    EXPECT_LE(list.made_rows(), 512);
    EXPECT_TRUE(list.children().empty()) << "rows are no children: a search of the screen skips them";
}

TEST_F(ListRows, WhatAHandlerWroteStaysWithItsRowUntilTheRowsAreReplaced) {
    list.show_rows(row_template, numbers, 10'000);
    list.row(3).find(u"text")->set_text(u"offered"_s);
    list.row(5).set_active(false);
    // Passes over far more rows than are kept at a time. Rows 3 and 5 differ from what the source
    // would write, so dropping and refilling them would lose the edits.
    for (int i = 0; i < 10'000; ++i)
        list.row(i);
    EXPECT_EQ(list.row(3).find(u"text")->text(), u"offered"_s);
    EXPECT_FALSE(list.row(5).active());

    list.show_rows(row_template, numbers, 10'000);
    EXPECT_EQ(list.row(3).find(u"text")->text(), u"3"_s);
    EXPECT_TRUE(list.row(5).active());
}

TEST_F(ListRows, ChangesInsideARowAreReportedWithItsPosition) {
    Recorder recorder;
    tree.set_observer(&recorder);
    list.show_rows(row_template, numbers, 50);
    // A new build is one report for the list, however many rows it has.
    ASSERT_EQ(recorder.changes.size(), 1u);
    EXPECT_EQ(recorder.changes[0].second, ui::Change::Children);
    recorder.changes.clear();

    Element& row = list.row(42);
    EXPECT_TRUE(recorder.changes.empty()) << "making a row is no change";
    row.find(u"text")->set_text(u"x"_s);
    ASSERT_EQ(recorder.changes.size(), 1u);
    // The report names only the label. Its position in the list is found by going up to the row,
    // whose row_index() is 42.
    EXPECT_EQ(row.find(u"text")->parent()->row_index(), 42);
}

TEST_F(ListRows, ARowArrayEmptiesWhenItsBuildIsGone) {
    list.show_rows(row_template, numbers, 3);
    ui::RowArray build(list);
    ASSERT_EQ(build.size(), 3);
    ASSERT_NE(build.at(2), nullptr);
    EXPECT_EQ(build.at(2)->find(u"text")->text(), u"2"_s);
    EXPECT_EQ(build.at(3), nullptr);
    EXPECT_EQ(build.at(-1), nullptr);

    list.remove_rows();
    EXPECT_EQ(build.at(0), nullptr);
    EXPECT_EQ(list.row_count(), 0);

    list.show_rows(row_template, numbers, 3);
    // The array is tied to the build that existed when it was constructed, so equal rows shown
    // later do not revive it.
    EXPECT_EQ(build.at(0), nullptr) << "a later build is not this one";
    ui::RowArray later(list);
    ASSERT_NE(later.at(0), nullptr);
    {
        // The inner scope destroys the tree while the array outlives it. The array must then give
        // null and not reach into the destroyed list.
        ui::Tree gone;
        Element& other = gone.root().add(Kind::List, u"list"_s);
        other.show_rows(row_template, numbers, 3);
        later = ui::RowArray(other);
    }
    EXPECT_EQ(later.at(0), nullptr) << "its screen is gone";
    EXPECT_FALSE(later.holds_rows());
}

// What a picking of rows keeps: rows of this build only, each once, in order; a new build or a removal
// of the rows picks none. The renderer hears of each change once.
TEST_F(ListRows, PickedRowsBelongToTheirBuild) {
    Recorder recorder;
    tree.set_observer(&recorder);
    list.show_rows(row_template, numbers, 5);
    recorder.changes.clear();
    // Of five rows, 9 and -1 do not exist and 1 is given twice, which leaves 1 and 4 in ascending
    // order. Picking the same two again changes nothing and adds no report.
    list.select_rows({4, 1, 9, -1, 1});
    EXPECT_EQ(list.selected_rows(), (std::vector<int>{1, 4}));
    list.select_rows({1, 4});
    ASSERT_EQ(recorder.changes.size(), 1u);
    EXPECT_EQ(recorder.changes[0].second, ui::Change::Selection);

    list.show_rows(row_template, numbers, 5);
    EXPECT_TRUE(list.selected_rows().empty());
    list.select_rows({0});
    list.remove_rows();
    EXPECT_TRUE(list.selected_rows().empty());
    list.select_rows({0});
    EXPECT_TRUE(list.selected_rows().empty()) << "no rows, nothing to pick";
}

} // namespace

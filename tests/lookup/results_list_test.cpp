/*
 * Runs the results list view by itself, without the app around it. A test fills the entries in the
 * shared state, sets a command field to 1 and runs one frame; the view resets the command and
 * builds or removes the rows, which are then read back as text. The row array in the shared state
 * is checked beside the list, since both must follow the same command.
 */
#include "lookup/domainsonuc_listele.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The results list view on a list element of its own, with a row template like the screen's.
class ResultsList : public ::testing::Test {
protected:
    static std::unique_ptr<ui::Element> make_template() {
        auto row = std::make_unique<ui::Element>(ui::Kind::Panel, u"domainsonuc_satiri"_s);
        for (const QString& name : {u"domain"_s, u"sebep"_s, u"sirano"_s})
            row->add(ui::Kind::Label, name);
        return row;
    }
    // Takes the field by reference because the view resets that very field in the shared state; a
    // copy would stay at 1.
    void command(int& emri) {
        emri = 1;
        view.frame();
        EXPECT_EQ(emri, 0) << "the command is reset in the step that acts on it";
    }
    QStringList rows() {
        QStringList shown;
        for (int i = 0; i < list.row_count(); ++i) {
            ui::Element& row = list.row(i);
            // The three texts are joined with one blank each, so a blank that belongs to the entry
            // shows as a second one: " a.com" at position 1 reads "1  a.com y".
            shown.append(row.find(u"sirano")->text() + u" "_s + row.find(u"domain")->text() + u" "_s +
                         row.find(u"sebep")->text());
        }
        return shown;
    }

    // The order of these members matters: they are built from top to bottom, and the view takes
    // the three above it.
    SharedState shared{QDateTime(QDate(2025, 3, 14), QTime(10, 0))};
    ui::Element list{ui::Kind::List, u"domainsonuclistesi"_s};
    std::unique_ptr<ui::Element> row_template = make_template();
    domainsonuclistele view{shared, list, *row_template};
};

TEST_F(ResultsList, BuildsOneNumberedRowPerEntryAndReplacesThemOnTheNextBuild) {
    shared.domainsonuc = {{u"b.com"_s, u"x"_s}, {u" a.com"_s, u"y"_s}, {u"c.net"_s, u"z"_s}};
    command(shared.domainsonuc_listele_emri);
    EXPECT_EQ(rows(), (QStringList{u"0 b.com x"_s, u"1  a.com y"_s, u"2 c.net z"_s}));
    ASSERT_TRUE(shared.domainsonucelemanlar);
    EXPECT_EQ(shared.domainsonucelemanlar->size(), 3);

    shared.domainsonuc.push_back({u"late.org"_s, u"w"_s});
    EXPECT_EQ(rows().size(), 3) << "an entry added after the build makes no row until the next";

    // A copy of the array, taken before the second build replaces the shared one; through it the
    // test sees that the old rows are really gone.
    const RowArray first = *shared.domainsonucelemanlar;
    shared.domainsonuc = {{u"new.com"_s, u"v"_s}};
    command(shared.domainsonuc_listele_emri);
    EXPECT_EQ(rows(), QStringList{u"0 new.com v"_s});
    EXPECT_FALSE(first.holds_rows()) << "no row of the first build remains";
}

TEST_F(ResultsList, TheRemovalCommandRemovesTheRowsAndLeavesTheEntries) {
    shared.domainsonuc = {{u"a.com"_s, u"x"_s}};
    command(shared.domainsonuc_listesil_emri);
    EXPECT_EQ(list.row_count(), 0) << "nothing to remove before a build";
    command(shared.domainsonuc_listele_emri);
    command(shared.domainsonuc_listesil_emri);
    EXPECT_EQ(list.row_count(), 0);
    EXPECT_EQ(shared.domainsonuc.size(), 1u);
    ASSERT_TRUE(shared.domainsonucelemanlar);
    // Removal keeps the array itself: its place for the one entry is still there and reads null.
    EXPECT_EQ(shared.domainsonucelemanlar->at(0), nullptr);
}

TEST(ResultsListTemplate, ATemplateWithoutOneOfTheThreeChildrenIsALayoutFault) {
    SharedState shared{QDateTime(QDate(2025, 3, 14), QTime(10, 0))};
    ui::Element list{ui::Kind::List, u"domainsonuclistesi"_s};
    ui::Element row_template{ui::Kind::Panel, u"satir"_s};
    // Only sebep is left out, and the constructor itself must throw, before any frame runs.
    row_template.add(ui::Kind::Label, u"domain"_s);
    row_template.add(ui::Kind::Label, u"sirano"_s);
    EXPECT_THROW(domainsonuclistele(shared, list, row_template), std::logic_error);
}

} // namespace

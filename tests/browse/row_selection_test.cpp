/*
 * Drives the app with several rows picked at once and checks the bar that counts, exports and
 * deletes them. The fixture seeds the records and starts the app, so a test begins with the
 * upcoming list on screen and nothing picked. Row numbers refer to the list as it stands: after a
 * filter or a change of tab the same number can mean another record.
 */
#include "app_driver.h"
#include "exchange/files.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Today is 2025-03-14; four upcoming records and one lapsed, listed by days left.
class Picking : public ::testing::Test {
protected:
    // The names run in the order of expiry, so rows 0 to 3 are a-first.com to d-fourth.net.
    // lapsed.io is stored too but not among these rows.
    void SetUp() override {
        app.seed_language(1);
        // The first entry spells out std::tuple because the type of the list is deduced from it;
        // the plain braces after it could not give one.
        for (const auto& [kind, name, expiry] : {std::tuple{1, u"a-first.com"_s, u"2025-03-20"_s},
                                                 {2, u"b-hosting"_s, u"2025-04-01"_s},
                                                 {1, u"c-third.org"_s, u"2025-05-01"_s},
                                                 {1, u"d-fourth.net"_s, u"2025-06-01"_s},
                                                 {1, u"lapsed.io"_s, u"2025-01-01"_s}})
            app.seed(test_record(kind, name, expiry));
        app.start();
        app.frames(2);
    }
    // The given rows replace those picked before, so an empty list clears the selection.
    void pick(std::vector<int> rows) {
        list().select_rows(std::move(rows));
        app.frames(1);
    }
    ui::Element& list() { return app.element(u"hizmetlistesi"); }
    QStringList stored_names() {
        QStringList names;
        for (const hizmetTablosu& r : app.stored())
            names.append(r.domain);
        // Sorted so that the comparisons do not depend on the order in which the records are
        // stored, which an undo could change.
        names.sort();
        return names;
    }
    AppDriver app;
};

TEST_F(Picking, TheBarShowsWhileRowsArePickedAndSaysHowMany) {
    EXPECT_FALSE(app.shown(u"selection_bar"));
    pick({2, 0});
    EXPECT_TRUE(app.shown(u"selection_bar"));
    EXPECT_EQ(app.text(u"selection_count"), u"2 selected"_s);
    // Picked as 2 and 0, read back in ascending order.
    EXPECT_EQ(list().selected_rows(), (std::vector<int>{0, 2}));
    pick({});
    EXPECT_FALSE(app.shown(u"selection_bar"));
}

// Rows that are listed anew (a tab, a search, a save) are not the rows that were picked.
TEST_F(Picking, ANewListLetsGoOfThePickedRows) {
    pick({0, 1});
    app.press(u"gecmishizmet_buton");
    app.frames(1);
    EXPECT_TRUE(list().selected_rows().empty());
    EXPECT_FALSE(app.shown(u"selection_bar"));
    app.press(u"yaklasanhizmet_buton");
    app.frames(1);
    pick({0, 1});
    // All four names contain an "o", so the same rows stay listed, and the selection must still
    // go.
    app.element(u"search_box").set_text(u"o"_s);
    app.frames(1);
    EXPECT_TRUE(list().selected_rows().empty());
}

TEST_F(Picking, TheExportHoldsThePickedRecordsOnly) {
    // The rows of a filtered list are its records: the domains only here.
    app.element(u"kind_filter").select(1);
    app.frames(1);
    ASSERT_EQ(app.row_count(), 3);
    // Among the domains row 2 is d-fourth.net; in the unfiltered list it would be c-third.org. An
    // export that used the wrong list would show here.
    pick({0, 2});
    const QString file = app.data_folder() + u"/picked.csv"_s;
    // The driver's file chooser answers with this path and notes the request in `choices`.
    app.files.path = file;
    app.press(u"selection_export");
    app.frames(1);
    ASSERT_EQ(app.files.choices.size(), 1u);
    EXPECT_EQ(app.files.choices[0].purpose, platform::FileChooser::Purpose::Save);
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), u"The file has been saved."_s);
    QString error;
    const QString csv = QString::fromUtf8(exchange::read_file(file, error).value_or(QByteArray()));
    const QStringList lines = csv.split(u'\n', Qt::SkipEmptyParts);
    // One line ahead of the records, then one for each of the two picked.
    ASSERT_EQ(lines.size(), 3) << csv.toStdString();
    EXPECT_TRUE(lines[1].contains(u"a-first.com"_s));
    EXPECT_TRUE(lines[2].contains(u"d-fourth.net"_s));
}

TEST_F(Picking, AnExportThatCannotBeWrittenSaysSoAndLeavesNothing) {
    pick({1});
    // The folder does not exist, so the file cannot be created.
    app.files.path = app.data_folder() + u"/no-such-folder/picked.csv"_s;
    app.press(u"selection_export");
    app.frames(1);
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), u"The file could not be saved."_s);
    EXPECT_FALSE(QFile::exists(app.files.path));
}

// A delete of many is one delete: one bar says how many, and one undo brings them all back.
TEST_F(Picking, ADeleteOfManyIsUndoneAsOne) {
    // Leaves out row 2, c-third.org, which must survive between its deleted neighbours.
    pick({0, 1, 3});
    app.press(u"selection_delete");
    app.frames(2);
    EXPECT_EQ(stored_names(), (QStringList{u"c-third.org"_s, u"lapsed.io"_s}));
    EXPECT_TRUE(app.shown(u"silme_geri_al_paneli"));
    EXPECT_EQ(app.text(u"silme_geri_al_metni"), u"3 records have been deleted."_s);
    EXPECT_FALSE(app.shown(u"selection_bar"));
    // Two records are still stored, but lapsed.io is not on this tab.
    EXPECT_EQ(app.row_count(), 1);

    app.press(u"silme_geri_al_buton");
    app.frames(2);
    EXPECT_EQ(stored_names(), (QStringList{u"a-first.com"_s, u"b-hosting"_s, u"c-third.org"_s,
                                           u"d-fourth.net"_s, u"lapsed.io"_s}));
    EXPECT_EQ(app.row_count(), 4);
}

} // namespace

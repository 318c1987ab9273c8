/*
 * Covers the step between records and CSV text in both directions, without a screen or database.
 * exchange::records_csv writes the records, and exchange::preview_import sorts the lines of a file
 * into dated records, names to look up, duplicates and wrong lines; the tests read the entries
 * back through row() and rows(). Most cases fix one rule for a single cell or line, such as the
 * guard against formulas or the reason given for a wrong line. exchange::settle is tested last and
 * on its own: it fits a record's days and reminders to the current date.
 */
#include "exchange/csv.h"
#include "exchange/import_store.h"
#include "exchange/record_csv.h"
#include "storage/veritabani.h"
#include "test_record.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Passed in wherever days are counted, so the results do not depend on the clock.
const QDate kToday(2025, 3, 14);

// The flags stand in the order of the lead times, shortest first: {1, 1, 0, 1} is written as "3 7
// 30".
hizmetTablosu with_reminders(hizmetTablosu r, std::array<int, 4> on, int sale = 0) {
    r.notification1Var = on[0];
    r.notification2Var = on[1];
    r.notification3Var = on[2];
    r.notification4Var = on[3];
    r.satisdurumu = sale;
    return r;
}

// The values an import keeps of a record: all but the ID, the reminder identifiers and the days.
hizmetTablosu kept(hizmetTablosu r) {
    // These belong to one database and one day, so an import has to leave them at zero; comparing
    // against this copy checks that too.
    r.ID = 0;
    r.kalangunsayisi = 0;
    r.notification1ID = r.notification2ID = r.notification3ID = r.notification4ID = 0;
    return r;
}

TEST(RecordCsv, AnExportImportsBackAsTheSameRecords) {
    hizmetTablosu hosting = test_record(2, u"Ana \"site\", eski"_s, u"2026-01-31"_s);
    hosting.register_ = u"Hoster; İkinci şube"_s;
    // Between them the three cover non-ASCII names, a lapsed date, quotes, a comma and a semicolon
    // inside texts, and each of the four reminders at least once.
    std::vector<hizmetTablosu> records = {
        with_reminders(test_record(1, u"çalışkan.com.tr"_s, u"2025-06-01"_s), {1, 1, 0, 1}, 1),
        with_reminders(test_record(1, u"пример.рф"_s, u"2025-03-10"_s, 0), {0, 0, 0, 0}),
        with_reminders(hosting, {0, 1, 1, 0}),
    };
    // Values set only to show that they do not travel: the imported record must have zeros here.
    records[0].ID = 7;
    records[0].notification1ID = 7143000;
    const QByteArray file = exchange::records_csv(records, kToday);
    EXPECT_TRUE(file.startsWith("kind,name,registrar,created,expires,days_left,reminders,on_sale\r\n"));
    EXPECT_TRUE(file.contains("domain,çalışkan.com.tr,Registrar,2020-01-01,2025-06-01,79,3 7 30,1\r\n"));
    EXPECT_TRUE(file.contains("domain,пример.рф,Registrar,2020-01-01,2025-03-10,0,,0\r\n"))
        << "a lapsed record shows 0 days";

    // The empty set stands for a database without records, so nothing can count as a duplicate.
    const exchange::ImportPreview preview = exchange::preview_import(file, {});
    EXPECT_TRUE(preview.wrong.empty());
    EXPECT_EQ(preview.duplicates, 0);
    EXPECT_TRUE(preview.to_look_up.empty());
    ASSERT_EQ(preview.dated.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(preview.row(preview.dated[i]).kayit, kept(records[i])) << i;
    EXPECT_EQ(preview.dated[2].line, 4);
    EXPECT_EQ(preview.row(preview.dated.back()).kayit.register_, u"Hoster; İkinci şube"_s);
}

// A spreadsheet would run a cell that starts like a formula; such texts go out after a quote and come
// back without it.
TEST(RecordCsv, TextsThatLookLikeFormulasAreWrittenAsTextAndReadBackAsTheyWere) {
    hizmetTablosu r = test_record(2, u"-backup-host"_s, u"2026-01-01"_s);
    r.register_ = u"=HYPERLINK(\"http://x\",\"y\")"_s;
    const QByteArray file =
        exchange::records_csv({r, test_record(1, u"'quoted.com"_s, u"2026-01-01"_s)}, kToday);
    // The guard goes in front of the text first, and the usual CSV quoting is applied to the
    // result: the inner quotes are doubled, the guard is not.
    EXPECT_TRUE(file.contains("hosting,'-backup-host,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\","))
        << file.constData();
    const exchange::ImportPreview p = exchange::preview_import(file, {});
    ASSERT_EQ(p.dated.size(), 2u);
    EXPECT_EQ(p.row(p.dated[0]).kayit.domain, u"-backup-host"_s);
    EXPECT_EQ(p.row(p.dated[0]).kayit.register_, r.register_);
    // Here the quote is part of the name. It is removed on reading only when a formula sign
    // follows, and "q" is none.
    EXPECT_EQ(p.row(p.dated[1]).kayit.domain, u"'quoted.com"_s) << "a quote before anything else stays";
}

// A spreadsheet set to split on ';' starts a cell after each one: what starts there is guarded too, and
// every text comes back as it was, also those that already hold the guard's quote.
TEST(RecordCsv, WhatFollowsASemicolonIsGuardedLikeTheStartOfACell) {
    // In "A; =SUM(1)" a space follows the semicolon, so no guard is needed. "A;'=B" already looks
    // guarded and gets a second quote; reading removes one and leaves the text as it was.
    // "don't;'quote" stays alone because a letter follows the quote.
    const struct {
        QString registrar;
        const char* written;
    } cases[] = {
        {u"Example; Inc."_s, "\"Example; Inc.\""},
        {u"A;=cmd|' /C calc'!A0"_s, "\"A;'=cmd|' /C calc'!A0\""},
        {u"A; =SUM(1)"_s, "\"A; =SUM(1)\""},
        {u"A;;-1;@x"_s, "\"A;;'-1;'@x\""},
        {u"A;'=B"_s, "\"A;''=B\""},
        {u"'=B"_s, "''=B"},
        {u"=x;+y"_s, "\"'=x;'+y\""},
        {u"don't;'quote"_s, "\"don't;'quote\""},
    };
    for (const auto& c : cases) {
        hizmetTablosu r = test_record(1, u"a.com"_s, u"2026-01-01"_s);
        r.register_ = c.registrar;
        const QByteArray file = exchange::records_csv({r}, kToday);
        // The name before it and the comma after it pin down the whole cell, so extra characters
        // at either end would show.
        EXPECT_TRUE(file.contains(QByteArray(",a.com,") + c.written + ",")) << file.constData();
        const exchange::ImportPreview p = exchange::preview_import(file, {});
        ASSERT_EQ(p.dated.size(), 1u) << c.written;
        EXPECT_EQ(p.row(p.dated[0]).kayit.register_, c.registrar) << c.written;
    }
}

TEST(RecordCsv, AHeaderNamesItsColumnsInAnyOrderAndAListOfNamesIsLookedUp) {
    // Column names match whatever their letter case, and columns that are missing, such as the
    // registrar, are allowed. The second line stops before its creation date.
    const exchange::ImportPreview named =
        exchange::preview_import("Expires,Name,Kind,Created\n2025-12-01,site.example,hosting,2024-12-01\n"
                                 "2025-12-01,other.example,hosting\n",
                                 {});
    ASSERT_EQ(named.dated.size(), 1u);
    EXPECT_EQ(named.row(named.dated[0]).kayit.hizmettur, 2);
    EXPECT_EQ(named.row(named.dated[0]).kayit.bittarih, u"2025-12-01"_s);
    EXPECT_EQ(named.row(named.dated[0]).kayit.bastarih, u"2024-12-01"_s);
    ASSERT_EQ(named.wrong.size(), 1u) << "a hosting account needs its creation date too";
    EXPECT_EQ(named.wrong[0].line, 3);

    const exchange::ImportPreview list =
        exchange::preview_import("one.com\r\n  two.net  \r\n\r\nthree.org", {});
    ASSERT_EQ(list.to_look_up.size(), 3u);
    EXPECT_EQ(list.row(list.to_look_up[1]).kayit.domain, u"two.net"_s);
    EXPECT_EQ(list.to_look_up[2].line, 4);
    EXPECT_TRUE(list.dated.empty());
}

TEST(RecordCsv, WrongLinesAreNamedByNumberAndReason) {
    using F = exchange::LineFault;
    const QByteArray file = "kind,name,registrar,created,expires,days_left,reminders,on_sale\n"
                            "domain,good.com,R,2020-01-01,2026-01-01,,,\n"        // 2
                            "server,x.com,R,2020-01-01,2026-01-01,,,\n"           // 3
                            "domain,,R,2020-01-01,2026-01-01,,,\n"                // 4
                            "domain,ab,,,,,,\n"                                   // 5
                            "domain,d.com,R,2020-02-30,2026-01-01,,,\n"           // 6
                            "domain,e.com,R,2020-01-01,,,,\n"                     // 7
                            "domain,f.com,R,2020-01-01,2026-01-01,,3 5,\n"        // 8
                            "domain,g.com,R,2020-01-01,2026-01-01,,,yes\n"        // 9
                            "domain,h.com,R,2020-01-01,2026-01-01,,,0,extra\n"    // 10
                            "domain,j.com,R\xE9sum\xE9,2020-01-01,2026-01-01\n"   // 11: Latin-1
                            "domain,k.com,R,2020-01-01,2026-01-01\n"              // 12
                            "domain,l.com,\"Two\nlines\",2020-01-01,2026-01-01\n" // 13, 14
                            "hosting,\"tab\tname\",R,2020-01-01,2026-01-01\n"     // 15
                            "domain,m.com,R,2020-01-01,2026-01-01\n"              // 16
                            "domain,\"i.com\n"                                    // 17
                            "domain,n.com,R,2020-01-01,2026-01-01\n"              // 18
                            "domain,o.com,R,2020-01-01,2026-01-01\n";             // 19
    QByteArray with_nul = file;
    with_nul.replace("domain,k.com,R", QByteArray("domain,k.com,R\0", 15));
    const exchange::ImportPreview p = exchange::preview_import(with_nul, {});
    const std::vector<std::tuple<int, F, int>> expected = {
        {3, F::Kind, 1},      {4, F::Name, 1},   {5, F::ShortName, 1}, {6, F::Date, 1},  {7, F::Dates, 1},
        {8, F::Reminders, 1}, {9, F::OnSale, 1}, {10, F::Columns, 1},  {11, F::Utf8, 1}, {12, F::Nul, 1},
        {13, F::Text, 1},     {15, F::Text, 1},  {17, F::Quote, 3}};
    ASSERT_EQ(p.wrong.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto [line, fault, lines] = expected[i];
        EXPECT_EQ(p.wrong[i].line, line);
        EXPECT_EQ(p.wrong[i].fault, fault) << "line " << line;
        EXPECT_EQ(p.wrong[i].lines, lines) << "line " << line;
    }
    // Of the lines that look right, n.com and o.com are inside the open quote, which leaves
    // good.com and m.com.
    ASSERT_EQ(p.dated.size(), 2u) << "the lines swallowed by the open quote are none of them stored";
    EXPECT_EQ(p.row(p.dated[0]).kayit.domain, u"good.com"_s);
    EXPECT_EQ(p.row(p.dated[1]).kayit.domain, u"m.com"_s);

    // 256 letters and ".com" make 260 characters, over the limit; 251 and ".com" make exactly 255
    // and pass.
    const QString long_name = QString(256, u'a') + u".com"_s;
    const exchange::ImportPreview names = exchange::preview_import(
        "name\n" + long_name.toUtf8() + "\n" + QString(251, u'b').toUtf8() + ".com\n", {});
    ASSERT_EQ(names.wrong.size(), 1u);
    EXPECT_EQ(names.wrong[0].fault, F::Text) << "a name longer than one line allows";
    EXPECT_EQ(names.to_look_up.size(), 1u) << "255 characters are still a name";

    // The first line decides that this is a plain list, so a second column on a later line is a
    // fault and not another name.
    const exchange::ImportPreview list = exchange::preview_import("a.com\nb.com,c.com\n", {});
    ASSERT_EQ(list.wrong.size(), 1u);
    EXPECT_EQ(list.wrong[0].line, 2) << "a list of names has one column";
}

TEST(RecordCsv, RemindersAreReadWhicheverSeparatorTheyAreWrittenWith) {
    // The comma form has to be quoted, or the CSV reader would split it into three cells. The last
    // line mixes a semicolon with and without a space.
    const exchange::ImportPreview p =
        exchange::preview_import("kind,name,registrar,created,expires,days_left,reminders,on_sale\n"
                                 "domain,a.com,R,2020-01-01,2026-01-01,,3 7 30,0\n"
                                 "domain,b.com,R,2020-01-01,2026-01-01,,\"3,7,30\",0\n"
                                 "domain,c.com,R,2020-01-01,2026-01-01,,3; 7;30,0\n",
                                 {});
    ASSERT_TRUE(p.wrong.empty());
    ASSERT_EQ(p.dated.size(), 3u);
    for (const auto& row : p.rows(p.dated)) {
        const hizmetTablosu& r = row.kayit;
        EXPECT_EQ((std::array<int, 4>{r.notification1Var, r.notification2Var, r.notification3Var,
                                      r.notification4Var}),
                  (std::array<int, 4>{1, 1, 0, 1}))
            << r.domain.toStdString();
    }
}

TEST(RecordCsv, DuplicatesOfStoredNamesAndOfEarlierLinesAreCountedLetterCaseAside) {
    // Stored names are handed over as keys from ad_anahtari, not as they were typed; a raw
    // "Stored.COM" would not be the folded form.
    const QSet<QString> stored = {veritabani::ad_anahtari(u"Stored.COM"_s)};
    const exchange::ImportPreview p = exchange::preview_import(
        "name\nstored.com\nnew.com\nNEW.com\nother.org\n  new.com\nÇay.com\nçay.com\n", stored);
    EXPECT_EQ(p.duplicates, 3);
    QStringList added;
    for (const auto& row : p.rows(p.to_look_up))
        added.append(row.kayit.domain);
    // Only ASCII letters fold, as the stored-name check folds them.
    EXPECT_EQ(added, (QStringList{u"new.com"_s, u"other.org"_s, u"Çay.com"_s, u"çay.com"_s}));
}

TEST(RecordCsv, SettlingCountsTheDaysAndCutsRemindersTooCloseToTheExpiry) {
    // A reminder stays only while more days are left than its lead time: with 4 days the 3-day one
    // stays and the 7-day one goes, with exactly 3 days the 3-day one goes as well. A date in the
    // past counts as 0 days and keeps none.
    struct Case {
        QString expiry;
        std::array<int, 4> asked;
        int days;
        std::array<int, 4> kept;
    } cases[] = {
        {u"2025-04-03"_s, {1, 1, 1, 1}, 20, {1, 1, 1, 0}},
        {u"2025-03-18"_s, {1, 1, 0, 0}, 4, {1, 0, 0, 0}},
        {u"2025-03-17"_s, {1, 0, 0, 0}, 3, {0, 0, 0, 0}},
        {u"2024-01-01"_s, {1, 1, 1, 1}, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        hizmetTablosu r = with_reminders(test_record(1, u"x.com"_s, c.expiry), c.asked);
        // An identifier left over from elsewhere, which settling has to clear even when the
        // reminder itself is kept, as in the first case.
        r.notification2ID = 99;
        // Changes the record in place, so r is checked against the expected values below.
        exchange::settle(r, kToday);
        EXPECT_EQ(r.kalangunsayisi, c.days) << c.expiry.toStdString();
        EXPECT_EQ((std::array<int, 4>{r.notification1Var, r.notification2Var, r.notification3Var,
                                      r.notification4Var}),
                  c.kept)
            << c.expiry.toStdString();
        EXPECT_EQ(r.notification2ID, 0);
    }
}

} // namespace

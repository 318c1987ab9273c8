/*
 * Drives the import and export of records through the real screen and database, with the file
 * chooser, HTTP, clock and notifications replaced by the driver's fakes. An import goes through
 * choose(), which leads to a preview, and confirm(), after which frames are run until the
 * controller reports that the work is over. Records without dates pass through registry lookups
 * before anything is stored. The tests then compare the stored records, the scheduled reminders
 * and the texts on the panels. Seeding has to come before start().
 */
#include "app_driver.h"
#include "refuse_writes.h"
#include "shell/exchange_lines.h"
#include "test_record.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
namespace lines = exchange_lines;

namespace {

// Today is 2025-03-14; the registry's text for a domain that expires `days` days from today.
QString whois(int days) {
    // Only the expiry varies: whois(40) gives 2025-04-23. The creation date and registrar are the
    // same for each name.
    return u"Domain Name: X\r\n   Creation Date: 2001-02-03T04:00:00Z\r\n   Registry Expiry Date: "_s +
           QDate(2025, 3, 14).addDays(days).toString(Qt::ISODate) +
           u"T04:00:00Z\r\n   Registrar: Example Registrar, Inc.\r\n   Registrar IANA ID: 292\r\n"_s;
}

// The export writes exactly this line, and an import finds its columns by these names.
const QByteArray kHeader = "kind,name,registrar,created,expires,days_left,reminders,on_sale\r\n";

// The side menu's exchange of records with files, in English, on the real database.
class ImportFlow : public ::testing::Test {
protected:
    // Runs before each test, so one record is always present: it serves as the duplicate, and as
    // proof that a cancelled or failed import left the database as it was.
    ImportFlow() {
        app.seed_language(1);
        app.seed(test_record(1, u"stored.com"_s, u"2026-01-01"_s));
    }
    // Not part of the constructor, so that a test can still prepare data before the application
    // runs.
    void start() {
        app.start();
        app.frames(2);
    }
    // The file is closed, and so flushed, when it goes out of scope on return.
    QString write(const QString& name, const QByteArray& content) {
        const QString path = app.data_folder() + u"/"_s + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // Chooses `path` for the side menu item `item`.
    void choose(const QString& path, QStringView item) {
        // The chooser's answer has to be in place before the menu item asks for it.
        app.files.path = path;
        app.press(u"hareketebasla");
        app.press(item);
    }
    std::vector<hizmetTablosu> stored() { return app.stored(); }
    QStringList stored_names() {
        QStringList names;
        for (const hizmetTablosu& r : stored())
            names.append(r.domain);
        return names;
    }
    menuhareket& controller() { return app.app().screen().controller(); }
    // Confirms the preview; the records and reminders are stored a step a frame.
    void confirm() {
        app.press(u"csv_onayla_buton");
        // The bound of 1000 frames makes an import that never ends fail instead of hanging the
        // test.
        for (int frame = 0; frame < 1000 && controller().aktarim_suruyor(); ++frame)
            app.frames(1);
        // A fatal assertion leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_FALSE(controller().aktarim_suruyor());
    }
    // Text n of language 1, the one seeded above, so expectations follow the wording of the
    // translations.
    QString line(int n) { return app.context().localizations.language(1, n); }
    QString alert() { return app.text(u"kullaniciuyaripaneli_mesaj"); }

    AppDriver app;
};

TEST_F(ImportFlow, ThePreviewCountsAndNamesTheWrongLinesAndNothingIsStoredUntilConfirmed) {
    start();
    const QString path =
        write(u"edited.csv"_s, "\xEF\xBB\xBF" + kHeader +
                                   "domain,stored.com,R,2020-01-01,2026-01-01,,,0\r\n"
                                   "hosting,\"Site, \"\"main\"\"\",Host,2024-01-01,2025-05-13,,7 "
                                   "30,0\r\n"
                                   "domain,broken.com,R,2020-13-01,2026-01-01,,,0\r\n"
                                   "domain,пример.рф,R,2020-01-01,2026-01-01,,3,1\r\n"
                                   "domain,ПРИМЕР.рф,R,2020-01-01,2026-01-01,,,0\r\n"
                                   "domain,more.com,R,2020-01-01,2026-01-01,,9,0\r\n");
    choose(path, u"menu_csv_ice_aktar_buton");
    // A fatal check, because the first choice is read right after it.
    ASSERT_EQ(app.files.choices.size(), 1u);
    EXPECT_EQ(app.files.choices[0].purpose, platform::FileChooser::Purpose::Open);
    EXPECT_TRUE(app.shown(u"csv_onizleme_paneli"));
    EXPECT_FALSE(controller().menuacik);
    // пример.рф and ПРИМЕР.рф differ beyond ASCII, so both count as new, as the add flows count them.
    EXPECT_EQ(app.text(u"cop_ozet"),
              QStringList({line(lines::kToAdd).arg(3), line(lines::kToLookUp).arg(0),
                           line(lines::kDuplicates).arg(1), line(lines::kWrongLines).arg(2)})
                  .join(u'\n'));
    // The reason is an offset from kFirstFault: 4 is the text for the impossible date, 6 the one
    // for the reminder that does not exist.
    EXPECT_EQ(app.text(u"cop_hatalar"), line(lines::kWrongLine).arg(4).arg(line(lines::kFirstFault + 4)) +
                                            u'\n' +
                                            line(lines::kWrongLine).arg(7).arg(line(lines::kFirstFault + 6)));
    EXPECT_EQ(stored_names(), QStringList{u"stored.com"_s});

    // The first round ends without confirming, to show that the preview alone neither stores a
    // record nor schedules a reminder.
    app.press_back();
    app.frames(1);
    EXPECT_FALSE(app.shown(u"csv_onizleme_paneli")) << "the back key cancels the preview";
    EXPECT_EQ(app.shared().gosterilenpanel, 0);
    EXPECT_EQ(stored_names(), QStringList{u"stored.com"_s});
    EXPECT_TRUE(app.notifications.scheduled.empty());

    // The cancelled preview is gone, so the same file is chosen again from the start.
    choose(path, u"menu_csv_ice_aktar_buton");
    confirm();
    EXPECT_EQ(alert(), line(lines::kImported).arg(3));
    const std::vector<hizmetTablosu> records = stored();
    ASSERT_EQ(records.size(), 4u);
    const hizmetTablosu& hosting = records[1];
    EXPECT_EQ(hosting.domain, u"Site, \"main\""_s);
    EXPECT_EQ(hosting.hizmettur, 2);
    // From 2025-03-14 to 2025-05-13: 17 days in March, 30 in April and 13 in May.
    EXPECT_EQ(hosting.kalangunsayisi, 60);
    // 60 days left: the 7-day reminder stays, the 30-day one too; both are scheduled and stored.
    EXPECT_EQ(hosting.notification2Var, 1);
    EXPECT_EQ(hosting.notification4Var, 1);
    EXPECT_NE(hosting.notification2ID, 0);
    EXPECT_EQ(records[2].domain, u"пример.рф"_s);
    EXPECT_EQ(records[2].satisdurumu, 1);
    // The file asked for a reminder at 3 days, which is the first of the four flags.
    EXPECT_EQ(records[2].notification1Var, 1);
    // Two for the hosting account (7 and 30 days) and one for пример.рф (3 days); ПРИМЕР.рф asked
    // for none.
    ASSERT_EQ(app.notifications.scheduled.size(), 3u);
    EXPECT_EQ(app.notifications.scheduled[0].title, u"Site, \"main\""_s + controller().not_text[1]);
    EXPECT_EQ(app.notifications.scheduled[0].text, controller().not_text[7]) << "a hosting account's text";
    // The list is read only after some frames have been drawn.
    app.frames(2);
    EXPECT_EQ(app.row_count(), 4) << "the list shows the imported records";
}

// Lines that are no text and a quote left open are shown with what went wrong and where; the good
// lines before them are imported, and nothing of what they hold.
TEST_F(ImportFlow, LinesThatAreNoTextAndAnOpenQuoteAreNamedWithTheirReason) {
    start();
    // The line with the NUL is given its length of 45 bytes, since a plain literal would be cut at
    // the NUL. It has to be a QByteArray of its own for the joined file to keep what follows it.
    const QString path =
        write(u"broken.csv"_s, kHeader +
                                   "domain,good.com,R,2020-01-01,2026-01-01,,,0\r\n"
                                   "domain,latin.com,R\xE9sum\xE9,2020-01-01,2026-01-01,,,0\r\n" +
                                   QByteArray("domain,nul.com,R\0,2020-01-01,2026-01-01,,,0\r\n", 45) +
                                   "domain,tab.com,\"A\tB\",2020-01-01,2026-01-01,,,0\r\n"
                                   "domain,\"open.com,R,2020-01-01,2026-01-01,,,0\r\n"
                                   "domain,swallowed.com,R,2020-01-01,2026-01-01,,,0\r\n"
                                   "domain,too.com,R,2020-01-01,2026-01-01,,,0\r\n");
    choose(path, u"menu_csv_ice_aktar_buton");
    EXPECT_EQ(app.text(u"cop_hatalar"),
              QStringList({line(lines::kWrongLine).arg(3).arg(line(lines::kNotUtf8)),
                           line(lines::kWrongLine).arg(4).arg(line(lines::kNulByte)),
                           line(lines::kWrongLine).arg(5).arg(line(lines::kBadText).arg(255)),
                           line(lines::kWrongLine).arg(6).arg(line(lines::kQuoteTakesLines).arg(2))})
                  .join(u'\n'));
    // Wrong lines do not block the import: the one good record can still be confirmed.
    confirm();
    EXPECT_EQ(alert(), line(lines::kImported).arg(1));
    EXPECT_EQ(stored_names(), (QStringList{u"stored.com"_s, u"good.com"_s}));
}

// A write that fails after others have succeeded, and a database that refuses every write.
TEST_F(ImportFlow, AFailedWriteStoresNothingAndSchedulesNothing) {
    // The refused record stands third, so two inserts have already succeeded when it fails and
    // have to be undone.
    const QByteArray file = kHeader + "domain,a.com,R,2020-01-01,2026-01-01,,3,0\r\n"
                                      "domain,b.com,R,2020-01-01,2026-01-01,,3,0\r\n"
                                      "domain,refused.com,R,2020-01-01,2026-01-01,,3,0\r\n"
                                      "domain,d.com,R,2020-01-01,2026-01-01,,3,0\r\n";
    // The first refusal lets the other names through and aborts a single insert; the second makes
    // the database refuse from the first write on.
    const std::function<void(const QString&)> refusals[] = {
        [](const QString& db) {
            // A connection of its own puts the trigger into the file the running application uses.
            sqlite3* h = nullptr;
            ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &h), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(h,
                                   "CREATE TRIGGER refuse_one BEFORE INSERT ON hizmetler WHEN NEW.domain = "
                                   "'refused.com' BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(h);
        },
        [](const QString& db) { refuse_writes(db); },
    };
    for (const auto& refuse : refusals) {
        // Each refusal gets its own application, because the trigger or the refused writes would
        // otherwise carry over to the next round.
        AppDriver fresh;
        fresh.seed_language(1);
        fresh.seed(test_record(1, u"stored.com"_s, u"2026-01-01"_s));
        fresh.start();
        fresh.frames(2);
        // Comes after seeding and starting, since the stored record itself has to be written
        // first.
        refuse(fresh.database_path());
        const QString path = fresh.data_folder() + u"/in.csv"_s;
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        // Closed by hand, as the import reads the file while this object is still alive.
        out.close();
        fresh.files.path = path;
        fresh.press(u"menu_csv_ice_aktar_buton");
        fresh.press(u"csv_onayla_buton");
        const std::vector<hizmetTablosu> records = fresh.stored();
        // One record means that a.com and b.com, inserted before the failure, were rolled back
        // too.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].domain, u"stored.com"_s);
        // A reminder for a record that was never stored would have nothing to refer to.
        EXPECT_TRUE(fresh.notifications.scheduled.empty());
        EXPECT_EQ(fresh.text(u"kullaniciuyaripaneli_mesaj"),
                  fresh.context().localizations.language(1, lines::kNothingImported));
        EXPECT_FALSE(fresh.app().screen().controller().son_aktarim_yazildi());
    }
}

TEST_F(ImportFlow, NamesWithoutDatesAreLookedUpOneEveryThreeTenthsOfASecondThenStoredTogether) {
    start();
    // One column and no header, so each line is taken as a domain name to look up.
    const QString path =
        write(u"names.csv"_s, "good.com\r\nsoon.com\r\nstored.com\r\nunknown.com\r\nundated.de\r\n");
    choose(path, u"menu_csv_ice_aktar_buton");
    EXPECT_EQ(app.text(u"cop_ozet").section(u'\n', 1, 2),
              line(lines::kToLookUp).arg(4) + u'\n' + line(lines::kDuplicates).arg(1));
    // Drops what was sent before, so that the counts below cover the lookups alone.
    app.http.requests.clear();
    const std::map<QString, QString> answers = {
        {u"good.com"_s, whois(40)},
        {u"soon.com"_s, whois(2)},
        {u"unknown.com"_s, u"No match"_s},
        // Registered, but its registry publishes no expiry: listed apart, for the user to add by hand.
        {u"undated.de"_s,
         u"Domain Name: UNDATED.DE\nRegistrar: R\nRegistrar IANA ID: \nNot Published: expiry date\n"
         u"Not Published: creation date"_s}};
    app.press(u"csv_onayla_buton");
    EXPECT_TRUE(app.shown(u"islemdevamediyor_paneli"));
    EXPECT_TRUE(controller().aktarim_suruyor());
    std::vector<int> sent_at;
    // Time moves in steps of 10 ms on the fake clock; 1500 ms leaves room beyond the last request
    // at 900 ms and ends a run that never finishes.
    for (int ms = 0; ms < 1500 && controller().aktarim_suruyor(); ms += 10) {
        // Notes the time once for each request that has appeared since the last step.
        while (sent_at.size() < app.http.requests.size())
            sent_at.push_back(ms);
        // By now good.com has been answered with a usable date, yet it has to wait for the other
        // names.
        if (ms == 300) {
            EXPECT_EQ(stored_names(), QStringList{u"stored.com"_s}) << "nothing is stored while names wait";
        }
        while (!app.http.pending.empty()) {
            // Taken out of the queue before it is answered, so that whatever the answer sets off
            // meets a queue without it.
            FakeHttp::Pending next = std::move(app.http.pending.front());
            app.http.pending.pop_front();
            // The second form field carries the name asked for. at() throws on a name not in the
            // table, so an unexpected lookup, such as one for stored.com, fails the test.
            next.done(answers.at(next.request.form.at(1).second));
        }
        app.clock.advance_ms(10);
        app.frames(2);
    }
    EXPECT_EQ(sent_at, (std::vector<int>{0, 300, 600, 900})) << "the pacing of a multi-domain add";
    EXPECT_FALSE(controller().aktarim_suruyor());
    ASSERT_EQ(app.http.requests.size(), 4u);
    // Only good.com has enough time left: soon.com expires in 2 days, unknown.com has no match and
    // undated.de has no date.
    EXPECT_EQ(stored_names(), (QStringList{u"stored.com"_s, u"good.com"_s}));
    EXPECT_EQ(stored()[1].register_, u"Example Registrar, Inc."_s);
    // 40 days after 2025-03-14; the time of day in the registry's answer is dropped.
    EXPECT_EQ(stored()[1].bittarih, u"2025-04-23"_s);
    EXPECT_EQ(alert(), line(lines::kImported).arg(1));
    EXPECT_TRUE(app.shown(u"domainsonuclistele_paneli"))
        << "the names not added are listed with their reason";
    // The three names that were not added; undated.de was the last in the file and is the last
    // here.
    ASSERT_EQ(app.shared().domainsonuc.size(), 3u);
    EXPECT_EQ(app.shared().domainsonuc[2].domain, u"undated.de"_s);
    EXPECT_EQ(app.shared().domainsonuc[2].sebep,
              app.shared().gosterim.reason(EklenmemeSebebi::TarihYayimlanmiyor));
}

TEST_F(ImportFlow, TheMenuExportsTheRecordsAndTheCalendarAndSaysSoWhenItCannot) {
    start();
    const QString csv = app.data_folder() + u"/out.csv"_s;
    choose(csv, u"menu_csv_disa_aktar_buton");
    EXPECT_EQ(app.files.choices.back().purpose, platform::FileChooser::Purpose::Save);
    EXPECT_EQ(app.files.choices.back().suggested, u"vade.csv"_s);
    EXPECT_EQ(alert(), line(lines::kSaved));
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The whole file is compared, so a change to the columns or line ends shows here. The 293 days
    // run from 2025-03-14 to 2026-01-01, and the empty cell stands for no reminders.
    EXPECT_EQ(written.readAll(), kHeader + "domain,stored.com,Registrar,2020-01-01,2026-01-01,293,,0\r\n");

    const QString ics = app.data_folder() + u"/out.ics"_s;
    choose(ics, u"menu_takvim_disa_aktar_buton");
    QFile calendar(ics);
    ASSERT_TRUE(calendar.open(QIODevice::ReadOnly));
    EXPECT_TRUE(calendar.readAll().contains("DTSTART;VALUE=DATE:20260101\r\n"));

    app.press(u"uyaripaneli_kapat");
    // The folder does not exist, so the file cannot be created.
    choose(app.data_folder() + u"/no/such/folder/out.csv"_s, u"menu_csv_disa_aktar_buton");
    EXPECT_EQ(alert(), line(lines::kCannotSave));
    choose(app.data_folder() + u"/missing.csv"_s, u"menu_csv_ice_aktar_buton");
    EXPECT_EQ(alert(), line(lines::kCannotRead));
    EXPECT_FALSE(app.shown(u"csv_onizleme_paneli"));
}

} // namespace

namespace {

// Counts through a second, read-only connection, which sees committed records only; that is how
// the test can tell whether the import's transaction is still open. Returns -1 when the database
// cannot be opened or the query gives no row, so a failure is not mistaken for an empty table.
int records_seen_from_outside(const QString& database) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM hizmetler", -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW)
            count = sqlite3_column_int(s, 0);
        // Before the close, which would refuse while a statement is still open.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return count;
}

// A large import keeps the window's frames short: a step of records a frame under the busy panel with
// its progress, committed all at once at the end, then the reminders a page of records a frame.
TEST_F(ImportFlow, ALargeImportIsStoredAStepAFrameWithItsProgress) {
    start();
    const int before = records_seen_from_outside(app.database_path());
    // 1200 records with two reminders each make the 2400 reminders counted below.
    QByteArray file = kHeader;
    for (int i = 0; i < 1200; ++i)
        file += "domain,big-" + QByteArray::number(i) + ".com,R,2020-01-01,2026-01-01,,3 7,0\r\n";
    choose(write(u"big.csv"_s, file), u"menu_csv_ice_aktar_buton");
    app.press(u"csv_onayla_buton");
    QStringList progress;
    // The progress is read before each frame, so the first entry shows what the confirming press
    // itself has already done: 500 records.
    for (int frame = 0; frame < 100 && controller().aktarim_suruyor(); ++frame) {
        EXPECT_TRUE(app.shown(u"islemdevamediyor_paneli"));
        progress.append(app.text(u"islemdevam_ilerleme"));
        // Holds even at 1200 / 1200, so the commit comes after the last record step and before the
        // reminders.
        if (progress.back().contains(u"records"_s)) {
            EXPECT_EQ(records_seen_from_outside(app.database_path()), before)
                << "nothing is seen before the commit";
        }
        app.frames(1);
    }
    // The first page of 500 includes the seeded record, which has no reminders: 499 × 2 = 998. The
    // second adds 1000 for 1998, and the remaining 201 records bring it to 2400.
    EXPECT_EQ(progress, (QStringList{u"500 / 1200 records stored"_s, u"1000 / 1200 records stored"_s,
                                     u"1200 / 1200 records stored"_s, u"998 / 2400 reminders set"_s,
                                     u"1998 / 2400 reminders set"_s, u"2400 / 2400 reminders set"_s}))
        << "the reminders a page of 500 records a frame, after the one record stored before";
    EXPECT_FALSE(controller().aktarim_suruyor());
    EXPECT_FALSE(app.shown(u"islemdevamediyor_paneli"));
    EXPECT_EQ(alert(), line(lines::kImported).arg(1200));
    EXPECT_EQ(records_seen_from_outside(app.database_path()), before + 1200);
    // Each reminder counted by the progress really reached the scheduler.
    EXPECT_EQ(app.notifications.pending.size(), 2400u);
}

} // namespace

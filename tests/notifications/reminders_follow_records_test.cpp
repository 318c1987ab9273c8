// The reminders on disk follow the records after a crash at any point of an import or a restore, and
// after a disk that filled up under them: the real files, the real store, a real kill -9.
#include "app_driver.h"
#include "desktop/desktop_notifications.h"
#include "desktop/reminder_store.h"
#include "desktop/reminder_time.h"
#include "exchange/import_store.h"
#include "exchange/record_csv.h"
#include "private_bus.h"
#include "storage/backup.h"
#include "storage/veritabani.h"
#include "tracking/remaining_days.h"
#include "tracking/reminder_reconcile.h"
#include "vade_process.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2025, 3, 14), QTime(14, 30));
const reminders::Texts kTexts = {u" expires soon"_s, {u"3"_s, u"7"_s, u"15"_s, u"30"_s}};
constexpr int kRecords = 2000;

// Where a child process is killed: inside the work on a file whose name ends in `file`, after that
// many steps of SQLite's virtual machine (a statement under way), or at a commit (the first, or the
// one numbered `commit_number`), before it is written. Armed in the child only, through an extension
// every new connection loads.
namespace kill_point {
QByteArray file;
int steps = 0;
bool at_commit = false;
int commits = 1;
bool armed = false;

int on_progress(void*) {
    if (armed && --steps == 0)
        ::raise(SIGKILL);
    return 0;
}
int on_commit(void*) {
    if (armed && at_commit && --commits == 0)
        ::raise(SIGKILL);
    return 0;
}
int on_open(sqlite3* db, const char**, const sqlite3_api_routines*) {
    const char* name = sqlite3_db_filename(db, "main");
    if (name && QByteArray(name).endsWith(file)) {
        sqlite3_progress_handler(db, 1, on_progress, nullptr);
        sqlite3_commit_hook(db, on_commit, nullptr);
    }
    return SQLITE_OK;
}
void set(QByteArray in_file, int after_steps, bool commit, int commit_number = 1) {
    armed = false; // until the work arms it: an import the parent ran before left it armed
    file = std::move(in_file);
    steps = after_steps;
    at_commit = commit;
    commits = commit_number;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(on_open));
}
} // namespace kill_point

// Runs `work` in a child process; true when it ended by SIGKILL, false when it ran to its end.
bool killed_while(const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The device's reminders of the data folder, as the window and --deliver-due keep them.
struct Device {
    explicit Device(const QString& folder)
        : clock(kNow), notifications(folder, clock, log, QDBusConnection(u"none"_s)), manager(notifications) {
    }
    FakeClock clock;
    RecordingLog log;
    DesktopNotifications notifications;
    NotificationManager manager;
};

// What the next start does first: the reminders brought in line with the records.
reminders::Uzlasma next_start(const QString& folder) {
    RecordingLog log;
    veritabani db(folder, log, {});
    Device device(folder);
    return reminders::uzlastir(db, device.manager, log, kNow, kTexts, kTexts);
}

std::vector<hizmetTablosu> records_in(const QString& folder) {
    RecordingLog log;
    veritabani db(folder, log, {});
    std::vector<hizmetTablosu> records;
    db.hizmet_oku(records);
    return records;
}

// Every slot that is on has its reminder under its identifier at its time, and nothing else is kept.
void expect_in_line(const QString& folder) {
    ReminderStore store(folder);
    std::size_t expected = 0;
    for (const hizmetTablosu& r : records_in(folder)) {
        const int R = kalan_gun(kNow.date(), r.bittarih).value();
        const std::array<std::pair<int, int>, 4> slots = {{{r.notification1Var, r.notification1ID},
                                                           {r.notification2Var, r.notification2ID},
                                                           {r.notification3Var, r.notification3ID},
                                                           {r.notification4Var, r.notification4ID}}};
        for (int k = 0; k < 4; ++k) {
            if (slots[k].first != 1)
                continue;
            ++expected;
            const auto held = store.find(slots[k].second);
            ASSERT_TRUE(held) << r.domain.toStdString() << " slot " << k + 1;
            EXPECT_EQ(held->reminder.fire_key,
                      reminder_time::wall_key(reminders::fire_time(kNow, R, reminders::kLeadDays[k])));
            EXPECT_EQ(held->reminder.title, r.domain + kTexts.title_suffix);
        }
    }
    EXPECT_GT(expected, 0u);
    EXPECT_EQ(store.all().size(), expected) << "a reminder without its record";
}

std::vector<hizmetTablosu> portfolio(const QString& prefix, int count = kRecords) {
    std::vector<hizmetTablosu> records;
    for (int i = 0; i < count; ++i) {
        hizmetTablosu r;
        r.hizmettur = 1 + i % 2;
        r.domain = u"%1-%2.com"_s.arg(prefix).arg(i);
        r.register_ = u"Registrar"_s;
        r.bastarih = u"2020-01-01"_s;
        r.bittarih = kNow.date().addDays(40 + i % 300).toString(u"yyyy-MM-dd"_s);
        r.notification1Var = r.notification2Var = r.notification3Var = r.notification4Var = 1;
        exchange::settle(r, kNow.date());
        records.push_back(r);
    }
    return records;
}

class Crash : public ::testing::Test {
protected:
    Crash() { QFile::copy(test_assets_folder() + u"/manager.db"_s, folder() + u"/manager.db"_s); }
    QString folder() const { return dir.path(); }

    // The import as the app makes it: the records with their identifiers in one commit, then the
    // reminders that follow from them a page of records a change.
    static constexpr std::size_t kPage = 500;
    static void import(const QString& folder, const std::vector<hizmetTablosu>& records) {
        RecordingLog log;
        veritabani db(folder, log, {});
        Device device(folder);
        kill_point::armed = true;
        if (!exchange::store_all(db, records, kNow))
            return;
        reminders::Uzlastirma walk(db, device.manager, log, kNow, kTexts, kTexts);
        while (!walk.adim(kPage))
            ;
    }
    QTemporaryDir dir;
};

TEST_F(Crash, AKillDuringTheRecordsOfAnImportLeavesNothingAndTheNextImportStoresAll) {
    const std::vector<hizmetTablosu> records = portfolio(u"new"_s);
    ASSERT_TRUE(killed_while([&] {
        kill_point::set("/manager.db", 50'000, false); // about half-way through the inserts
        import(folder(), records);
    }));
    EXPECT_TRUE(records_in(folder()).empty());
    EXPECT_TRUE(ReminderStore(folder()).all().empty());

    import(folder(), records);
    EXPECT_EQ(records_in(folder()).size(), records.size()) << "none of them is taken for a duplicate";
    expect_in_line(folder());
}

TEST_F(Crash, AKillBeforeTheRemindersAreWrittenIsMendedAtTheNextStart) {
    ASSERT_TRUE(killed_while([&] {
        kill_point::set("/reminders.db", 0, true);
        import(folder(), portfolio(u"new"_s));
    }));
    ASSERT_EQ(records_in(folder()).size(), static_cast<std::size_t>(kRecords));
    EXPECT_TRUE(ReminderStore(folder()).all().empty());

    const reminders::Uzlasma mended = next_start(folder());
    EXPECT_TRUE(mended.ok);
    EXPECT_EQ(mended.scheduled, 4 * kRecords);
    expect_in_line(folder());
    EXPECT_EQ(next_start(folder()).scheduled, 0) << "once in line, a start changes nothing";
}

// The reminders go to the store a page at a time: a kill between two pages leaves the pages before it
// whole, and the next start sets the rest, none twice and none under an identifier not stored.
TEST_F(Crash, AKillBetweenPagesOfRemindersIsMendedAtTheNextStart) {
    ASSERT_TRUE(killed_while([&] {
        kill_point::set("/reminders.db", 0, true, 3); // the third page's commit
        import(folder(), portfolio(u"new"_s));
    }));
    ASSERT_EQ(records_in(folder()).size(), static_cast<std::size_t>(kRecords));
    const int set_before = static_cast<int>(ReminderStore(folder()).all().size());
    EXPECT_EQ(set_before, 4 * 2 * static_cast<int>(kPage)) << "the two pages before the kill";

    const reminders::Uzlasma mended = next_start(folder());
    EXPECT_TRUE(mended.ok);
    EXPECT_EQ(mended.scheduled, 4 * kRecords - set_before);
    EXPECT_EQ(mended.cancelled, 0);
    expect_in_line(folder());
}

// A folder with records and their reminders, restored from a backup of other records.
class RestoreCrash : public Crash {
protected:
    RestoreCrash() {
        QTemporaryDir other;
        QFile::copy(test_assets_folder() + u"/manager.db"_s, other.path() + u"/manager.db"_s);
        import(other.path(), portfolio(u"restored"_s, kRecords / 2));
        backup::backup_database(other.path() + u"/manager.db"_s, source());
        import(folder(), portfolio(u"old"_s));
        kill_point::armed = false;
    }
    QString source() const { return backup_dir.path() + u"/backup.db"_s; }
    static void restore(const QString& folder, const QString& source) {
        kill_point::armed = true;
        if (backup::restore_database(source, folder + u"/manager.db"_s,
                                     test_assets_folder() + u"/manager.db"_s, kNow)
                .error.isEmpty()) {
            RecordingLog log;
            veritabani db(folder, log, {});
            Device device(folder);
            reminders::uzlastir(db, device.manager, log, kNow, kTexts, kTexts);
        }
    }
    QTemporaryDir backup_dir;
};

TEST_F(RestoreCrash, AKillWhileTheRestoredDatabaseIsBuiltLeavesTheOldRecordsAndReminders) {
    ASSERT_TRUE(killed_while([&] {
        kill_point::set("/manager.db.restoring", 10'000, false);
        restore(folder(), source());
    }));
    EXPECT_TRUE(records_in(folder()).front().domain.startsWith(u"old-"_s));
    EXPECT_TRUE(next_start(folder()).ok);
    expect_in_line(folder());

    restore(folder(), source()); // the leftover of the killed one is no obstacle
    EXPECT_TRUE(records_in(folder()).front().domain.startsWith(u"restored-"_s));
    expect_in_line(folder());
}

TEST_F(RestoreCrash, AKillBeforeTheRemindersFollowIsMendedAtTheNextStart) {
    ASSERT_TRUE(killed_while([&] {
        kill_point::set("/reminders.db", 0, true);
        restore(folder(), source());
    }));
    EXPECT_TRUE(records_in(folder()).front().domain.startsWith(u"restored-"_s));
    const reminders::Uzlasma mended = next_start(folder());
    EXPECT_EQ(mended.cancelled, 4 * kRecords / 2) << "those of the old records not restored";
    EXPECT_EQ(mended.scheduled, 4 * kRecords / 2) << "the restored records' reminders, in their words";
    expect_in_line(folder());
}

TEST_F(RestoreCrash, ARestoreOntoANewFolderBringsTheReminders) {
    QTemporaryDir fresh;
    restore(fresh.path(), source());
    expect_in_line(fresh.path());
}

// `vade --import-csv` on a disk that fills up under the reminders: the records are stored, the
// command fails with the notice, and the next start schedules every reminder.
TEST(FullDisk, AnImportWhoseRemindersCannotBeWrittenFailsAndIsMendedLater) {
    QTemporaryDir dir;
    const QString csv = dir.path() + u"/in.csv"_s;
    const QString data = dir.path() + u"/data"_s;
    QDir().mkpath(data);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Counted from the real date: the child reads the real clock.
    std::vector<hizmetTablosu> records = portfolio(u"full"_s);
    for (std::size_t i = 0; i < records.size(); ++i) {
        hizmetTablosu& r = records[i];
        r.bittarih = QDate::currentDate().addDays(40 + static_cast<int>(i % 300)).toString(u"yyyy-MM-dd"_s);
        r.notification1Var = r.notification2Var = r.notification3Var = r.notification4Var = 1;
    }
    file.write(exchange::records_csv(records, QDate::currentDate()));
    file.close();

    QProcess vade;
    QProcessEnvironment environment =
        vade_environment({"DISPLAY", "WAYLAND_DISPLAY", "VADE_DATA_DIR", "DBUS_SESSION_BUS_ADDRESS"});
    environment.insert(u"LANG"_s, u"C"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    vade.setProcessEnvironment(environment);
    // Room for the records (about 180 KB), none for their 8,000 reminders (about 1.4 MB): a full disk
    // as far as the reminders are concerned, without needing a file system of that size.
    vade.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {400 * 1024, 400 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    vade.start(vade_binary(), {u"--data-dir"_s, data, u"--import-csv"_s, csv, u"--yes"_s});
    ASSERT_TRUE(vade.waitForFinished(60'000));
    const QString errors = QString::fromUtf8(vade.readAllStandardError());
    const QString out = QString::fromUtf8(vade.readAllStandardOutput());
    EXPECT_NE(vade.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(errors.contains(u"Some reminders could not be saved"_s)) << errors.toStdString();
    EXPECT_FALSE(out.contains(u"Records imported"_s)) << out.toStdString();
    ASSERT_EQ(records_in(data).size(), records.size());

    RecordingLog log;
    veritabani db(data, log, {});
    FakeClock clock(QDateTime::currentDateTime());
    DesktopNotifications device(data, clock, log, QDBusConnection(u"none"_s));
    NotificationManager manager(device);
    const reminders::Uzlasma mended = reminders::uzlastir(db, manager, log, clock.now(), kTexts, kTexts);
    EXPECT_TRUE(mended.ok);
    EXPECT_EQ(ReminderStore(data).all().size(), 4 * records.size());
}

} // namespace

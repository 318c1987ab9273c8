/*
 * Runs the built program as a separate process and checks its data commands: CSV import and
 * export, calendar export, backup, restore and the permissions of what it writes. A test passes a
 * data folder and arguments to vade(), which waits for the process and hands back its status and
 * both output streams. Nothing is shared in memory between two runs, so state travels through the
 * data folder on disk. That makes the order of calls matter: an import with --yes has to come
 * before an export that should hold records or a backup that should succeed.
 */
#include "app_driver.h"
#include "refuse_writes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A status of -1 marks a process that crashed; a normal exit code on Unix lies between 0 and 255,
// so the two cannot be confused.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// The real program, without a display, in English, on its own data folder, with no server to reach.
class DataCommands : public ::testing::Test {
protected:
    // `data` empty: the platform's data folder, under `xdg_data_home`.
    Outcome vade(const QString& data, const QStringList& args, const QString& xdg_data_home = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!xdg_data_home.isEmpty())
            env.insert(u"XDG_DATA_HOME"_s, xdg_data_home);
        // These would otherwise be inherited from the shell that runs the tests, and could give
        // the program a display or another data folder than the one under test.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VADE_DATA_DIR"})
            env.remove(QString::fromLatin1(name));
        // The tests compare message texts and non-ASCII names, so the locale is fixed. LC_ALL
        // overrides LANG and the other LC_ variables, whatever the machine has set.
        env.insert(u"LANG"_s, u"C.UTF-8"_s);
        env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        env.insert(u"VADE_ASSETS_DIR"_s, test_assets_folder());
        p.setProcessEnvironment(env);
        // With no folder given the option is left out altogether, so the program has to find its
        // platform folder by itself.
        const QStringList folder = data.isEmpty() ? QStringList() : QStringList{u"--data-dir"_s, data};
        p.start(QStringLiteral(VADE_BINARY),
                folder + QStringList{u"--server"_s, u"http://127.0.0.1:1"_s} + args);
        EXPECT_TRUE(p.waitForFinished(60'000));
        // An exit code means something only after a normal exit, so it is read only then.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QString folder(const QString& name) {
        const QString path = dir.path() + u"/"_s + name;
        QDir().mkpath(path);
        return path;
    }
    // The file is closed when it goes out of scope on return, so its bytes are on disk before a
    // later run of the program reads them.
    QString write(const QString& name, const QByteArray& content) {
        const QString path = dir.path() + u"/"_s + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // A file that cannot be opened reads as empty; read() itself reports no failure.
    QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Each test has its own fixture and so its own folder, which is removed with its content
    // afterwards.
    QTemporaryDir dir;
};

const QByteArray kEdited =
    "kind,name,registrar,created,expires,days_left,reminders,on_sale\r\n"
    "domain,\"çalışkan, \"\"ilk\"\" alan.com.tr\",Kayıt A.Ş.,2020-01-01,2030-01-01,,3 7,0\r\n"
    "hosting,Хостинг,ООО «Хост»,2024-01-01,2025-02-30,,,0\r\n"
    "hosting,Хостинг,ООО; «Хост»,2024-01-01,2030-02-01,,30,1\r\n";

TEST_F(DataCommands, AnImportIsPreviewedThenStoredAndExportsReadBackTheSame) {
    const QString data = folder(u"data"_s);
    const QString in = write(u"in.csv"_s, kEdited);
    // Without --yes an import only reports what it would do, and a bad line does not make it fail:
    // the status is still 0.
    Outcome preview = vade(data, {u"--import-csv"_s, in});
    EXPECT_EQ(preview.status, 0) << preview.err.toStdString();
    EXPECT_TRUE(preview.out.contains(u"Records to add: 2\n"_s)) << preview.out.toStdString();
    EXPECT_TRUE(preview.out.contains(u"Line 3: a date is not written as yyyy-MM-dd"_s))
        << preview.out.toStdString();
    EXPECT_TRUE(preview.out.contains(u"--yes"_s));

    const QString empty_export = dir.path() + u"/empty.csv"_s;
    ASSERT_EQ(vade(data, {u"--export-csv"_s, empty_export}).status, 0);
    EXPECT_EQ(read(empty_export).count('\n'), 1) << "the preview stored nothing: only the header";

    Outcome stored = vade(data, {u"--import-csv"_s, in, u"--yes"_s});
    EXPECT_EQ(stored.status, 0) << stored.err.toStdString();
    EXPECT_TRUE(stored.out.contains(u"Records imported: 2."_s)) << stored.out.toStdString();

    const QString out = dir.path() + u"/out.csv"_s;
    ASSERT_EQ(vade(data, {u"--export-csv"_s, out}).status, 0);
    // The first export is imported into a second, empty folder and exported again. Anything lost
    // or altered on the way, such as a quote, a comma or a Cyrillic letter, would make the two
    // files differ.
    const QString other = folder(u"other"_s);
    ASSERT_EQ(vade(other, {u"--import-csv"_s, out, u"--yes"_s}).status, 0);
    const QString again = dir.path() + u"/again.csv"_s;
    ASSERT_EQ(vade(other, {u"--export-csv"_s, again}).status, 0);
    EXPECT_EQ(read(again), read(out));
    EXPECT_TRUE(read(out).contains(",\"ООО; «Хост»\","))
        << "a semicolon is quoted for spreadsheets that split on it";

    // Both records of the file are already in this folder, so even the preview counts two
    // duplicates.
    Outcome twice = vade(other, {u"--import-csv"_s, out});
    EXPECT_TRUE(twice.out.contains(u"Duplicates left out: 2"_s)) << twice.out.toStdString();

    const QString ics = dir.path() + u"/out.ics"_s;
    ASSERT_EQ(vade(data, {u"--export-ics"_s, ics}).status, 0);
    EXPECT_TRUE(read(ics).startsWith("BEGIN:VCALENDAR\r\n"));
}

TEST_F(DataCommands, BackupAndRestoreCheckWhatTheyAreGiven) {
    const QString data = folder(u"data"_s);
    ASSERT_EQ(vade(data, {u"--import-csv"_s, write(u"in.csv"_s, kEdited), u"--yes"_s}).status, 0);
    const QString saved = dir.path() + u"/saved.db"_s;
    Outcome backup = vade(data, {u"--backup"_s, saved});
    ASSERT_EQ(backup.status, 0) << backup.err.toStdString();

    // CSV text in place of a database must be refused.
    Outcome refused = vade(data, {u"--restore"_s, write(u"notes.txt"_s, kEdited)});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.err.contains(u"not a sound database"_s)) << refused.err.toStdString();

    Outcome restored = vade(data, {u"--restore"_s, saved});
    EXPECT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.contains(u"manager.db.before-restore-"_s)) << restored.out.toStdString();
    // Restoring keeps the former database beside the new one. Exactly one such copy also shows
    // that the refused attempt above made none.
    EXPECT_EQ(QDir(data).entryList({u"manager.db.before-restore-*"_s}).size(), 1);
}

TEST_F(DataCommands, FailuresSayWhatWentWrongAndEndWithAnErrorStatus) {
    const QString data = folder(u"data"_s);
    const QString in = write(u"in.csv"_s, kEdited);
    // These cases run while the data folder is still empty. They must stay ahead of the preview
    // below, which creates the database and would end the "no database" answers.
    struct Case {
        QStringList args;
        QString said;
    } cases[] = {
        {{u"--export-csv"_s, dir.path() + u"/x.csv"_s}, u"no database"_s},
        {{u"--backup"_s, dir.path() + u"/x.db"_s}, u"no database"_s},
        {{u"--import-csv"_s, dir.path() + u"/missing.csv"_s}, u"could not be read"_s},
    };
    for (const Case& c : cases) {
        const Outcome r = vade(data, c.args);
        EXPECT_NE(r.status, 0) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.said)) << r.err.toStdString();
    }
    ASSERT_EQ(vade(data, {u"--import-csv"_s, in}).status, 0) << "provisions the database";
    // The database file has to exist by now, which is why a preview ran first. The import then
    // meets the refusal at the moment it stores.
    refuse_writes(data + u"/manager.db"_s);
    const Outcome refused = vade(data, {u"--import-csv"_s, in, u"--yes"_s});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.out.contains(u"Nothing was imported"_s)) << refused.out.toStdString();
}

// The mask drops the file type bits, so a regular file compares as 0600 and not 0100600. After a
// failed stat the zeroed struct gives 0, which matches none of the expected modes.
mode_t mode_of(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 0777;
}

// Another user of the machine reads nothing: the folder is the owner's alone, and so is every file the
// app keeps in it or writes as a backup, also those an older version or a copy by hand left open.
TEST_F(DataCommands, TheDataFolderAndEveryFileOfTheAppInItAreTheOwnersAlone) {
    // Neither folder exists yet, so the program has to create both and the mode checked below is
    // its own doing, not that of a helper here.
    const QString data = dir.path() + u"/new/data"_s;
    ASSERT_EQ(vade(data, {u"--import-csv"_s, write(u"in.csv"_s, kEdited), u"--yes"_s}).status, 0);
    EXPECT_EQ(mode_of(data), 0700u);
    // Hidden and system entries are listed too, so that a dot file cannot escape the check.
    const QStringList made = QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_TRUE(made.contains(u"manager.db"_s) && made.contains(u"reminders.db"_s))
        << made.join(u' ').toStdString();
    for (const QString& name : made)
        EXPECT_EQ(mode_of(data + u'/' + name), 0600u) << name.toStdString();
    const QString backup = dir.path() + u"/backup.db"_s;
    ASSERT_EQ(vade(data, {u"--backup"_s, backup}).status, 0);
    EXPECT_EQ(mode_of(backup), 0600u);

    // Left open by an older version: the app's files are closed again; another file and a folder the
    // user named keep their rights.
    const QStringList apps = {u"manager.db"_s, u"reminders.db"_s, u"user.sav"_s, u"owner.key"_s,
                              u"manager.db.before-restore-20250314-143000"_s};
    // Append mode creates the missing files and leaves the content of the existing databases
    // alone, so the export below still finds its records. Each file ends up as 0644; notes.txt is
    // the one that does not belong to the app.
    for (const QString& name : apps + QStringList{u"notes.txt"_s}) {
        QFile file(data + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    ::chmod(QFile::encodeName(data).constData(), 0755);
    ASSERT_EQ(vade(data, {u"--export-csv"_s, dir.path() + u"/out.csv"_s}).status, 0);
    for (const QString& name : apps)
        EXPECT_EQ(mode_of(data + u'/' + name), 0600u) << name.toStdString();
    EXPECT_EQ(mode_of(data + u"/notes.txt"_s), 0644u);
    EXPECT_EQ(mode_of(data), 0755u);

    // The platform's own data folder is the app's: it is closed again too.
    const QString xdg = folder(u"xdg"_s);
    // With XDG_DATA_HOME set, the program's default folder is "vade" beneath it. It is made in
    // advance with open rights so that the run has something to close.
    const QString own = xdg + u"/vade"_s;
    ASSERT_TRUE(QDir().mkpath(own));
    ::chmod(QFile::encodeName(own).constData(), 0755);
    // The outcome is not checked: the folder holds no database to export, and only the folder's
    // rights matter here.
    vade({}, {u"--export-csv"_s, dir.path() + u"/own.csv"_s}, xdg);
    EXPECT_EQ(mode_of(own), 0700u);
}

} // namespace

/*
 * Starts the app on prepared data folders and checks what start-up leaves behind: database,
 * language, texts, rows, counters, log and requests. Whatever start-up reads, such as the device
 * language, the seeded records, the saved contact or the scripted server answers, has to be in
 * place before start(). The record rows appear in the frames after start(), so tests that look at
 * them run frames first. The later tests give it a database it cannot use, and expect the file to
 * stay as it was and the trouble to be logged.
 */
#include "app_driver.h"
#include "test_record.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// The file is closed on return, so the app finds all the bytes when it starts. Truncating makes
// them the whole content even where a file already stood.
void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, the same as one with no bytes in it.
QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StartUp, FirstLaunchProvisionsPicksTheLanguageAndRebuildsOnce) {
    // An empty upcoming_caption means the expected text is taken from the language resource
    // instead of being spelled out here.
    struct Case {
        QString system;
        int expected;
        QString upcoming_caption;
    };
    // Each of the six by its code, a regional form, and a language the app does not speak.
    for (const Case& c :
         {Case{u"tr"_s, 0, u"Yaklaşan"_s}, Case{u"en"_s, 1, u"Upcoming"_s}, Case{u"es"_s, 2, QString()},
          Case{u"fr"_s, 3, QString()}, Case{u"de"_s, 4, QString()}, Case{u"ru-RU"_s, 5, QString()},
          Case{u"it"_s, 1, u"Upcoming"_s}, Case{u"tg"_s, 1, u"Upcoming"_s}}) {
        AppDriver app;
        app.services.language = c.system;
        int screens = 0;
        // Set before start(), because the screens to be counted are built during it: one before
        // the language is stored and one after.
        app.app().on_screen_built([&](Screen&) { ++screens; });
        app.start();
        EXPECT_TRUE(QFile::exists(app.database_path()));
        EXPECT_EQ(app.shared().dildegeri, c.expected);
        EXPECT_EQ(screens, 2) << "stored once, rebuilt once";
        EXPECT_EQ(app.push.checks.size(), 1u) << "one push check for the start, not one per screen";
        // No language has the number -1, so the comparison fails if ayar_oku leaves the variable
        // untouched.
        int stored = -1;
        app.context().db.ayar_oku(stored);
        EXPECT_EQ(stored, c.expected);
        const QString caption = c.upcoming_caption.isEmpty()
                                    ? app.context().localizations.language(c.expected, 0)
                                    : c.upcoming_caption;
        EXPECT_EQ(app.text(u"tp_t1"), caption) << c.system.toStdString();
        EXPECT_EQ(app.element(u"dil").selected(), c.expected);
        EXPECT_EQ(app.element(u"dil").options().size(), 6);
        EXPECT_TRUE(app.shared().hizmetler.empty());
    }
}

TEST(StartUp, SecondLaunchCopiesNothing) {
    AppDriver app;
    // A stored language takes the place of the device's, so nothing needs rebuilding and one
    // screen is expected, against two on a first launch.
    app.seed_language(4);
    app.seed(test_record(1, u"kept.com"_s, u"2025-06-01"_s));
    const QByteArray before = read_file(app.database_path());
    int screens = 0;
    app.app().on_screen_built([&](Screen&) { ++screens; });
    app.start();
    app.frames(2);
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(app.shared().dildegeri, 4);
    ASSERT_EQ(app.rows().size(), 1u);
    EXPECT_EQ(AppDriver::row_text(*app.rows()[0], u"domain"), u"kept.com"_s);
    EXPECT_FALSE(before.isEmpty());
}

// The version is worded and today's date written as the interface language does.
TEST(StartUp, ShowsVersionAndTodaysDate) {
    const struct {
        int dil;
        QString version, today;
    } cases[] = {
        {0, u"Sürüm 1.2.5"_s, u"3.12.2026"_s},    {1, u"Version 1.2.5"_s, u"12/3/2026"_s},
        {2, u"Versión 1.2.5"_s, u"3/12/2026"_s},  {3, u"Version 1.2.5"_s, u"03/12/2026"_s},
        {4, u"Version 1.2.5"_s, u"03.12.2026"_s}, {5, u"Версия 1.2.5"_s, u"03.12.2026"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dil);
        // Day 3 and month 12 show both the order and the padding: 3.12.2026, 12/3/2026 and
        // 03/12/2026 are all the same day. One minute before midnight, a clock shifted slightly
        // forward would give the 4th.
        AppDriver app(QDateTime(QDate(2026, 12, 3), QTime(23, 59)));
        app.seed_language(c.dil);
        // The digits come without dots and are shown with one between each pair, so 125 reads
        // 1.2.5.
        app.services.app_version = u"125"_s;
        app.start();
        EXPECT_EQ(app.text(u"versiyon"), c.version);
        EXPECT_EQ(app.text(u"gununtarihi_text"), c.today);
        EXPECT_GE(app.services.screen_kept_on, 1);
        EXPECT_FALSE(app.element(u"yanpanel").animation_enabled());
        EXPECT_EQ(app.shared().gosterilenpanel, 0);
    }
}

TEST(StartUp, SavedContactNeedsMoreThanFiveCharacters) {
    for (const auto& [content, expected] :
         {std::pair{QByteArray("12345"), QString()}, std::pair{QByteArray("123456"), u"123456"_s},
          std::pair{QByteArray("çağrı@örnek.tr"), u"çağrı@örnek.tr"_s}}) {
        AppDriver app;
        app.provision();
        write_file(app.data_folder() + u"/user.sav"_s, content);
        app.start();
        EXPECT_EQ(app.text(u"sbp_iletisim"), expected);
    }
}

TEST(StartUp, WithoutAServerTheListStillAppears) {
    AppDriver app;
    app.http.answer_always(u"liste_oku"_s, QString()); // no connection: the empty text
    app.seed(test_record(1, u"offline.com"_s, u"2025-05-01"_s));
    app.start();
    // start() alone builds no rows; they come with the frames that follow.
    EXPECT_TRUE(app.rows().empty());
    app.frames(2);
    ASSERT_EQ(app.rows().size(), 1u);
    EXPECT_TRUE(app.shared().domainler.empty());
    EXPECT_FALSE(app.shared().server_cevap_durum);
}

// A server that accepts and never answers holds nothing back: the records and counters show at once,
// and the answer, when it comes, evaluates them again.
TEST(StartUp, TheRecordsShowBeforeTheMarketAnswers) {
    AppDriver app;
    // Replaces the driver's own fake before start(), so the market request stays open and the
    // first evaluation cannot have come from an answer.
    app.http = FakeHttp(); // nothing scripted: the answer comes when the test gives it
    app.seed_language(1);
    app.seed(test_record(1, u"waiting.com"_s, u"2025-05-01"_s));
    app.start();
    app.frames(1);
    EXPECT_EQ(app.app().screen().controller().evaluations(), 1);
    ASSERT_EQ(app.rows().size(), 1u);
    EXPECT_EQ(app.text(u"yaklasanislemsayisi"), u"(1)"_s);
    EXPECT_EQ(app.text(u"toplamdomainsayisi"), u"1"_s);

    // Deleted directly in the database, so the screen still shows the old row. It can vanish only
    // if the records are read again, which the answer must bring about.
    app.context().db.delete_hizmet(app.rows()[0]->find(u"ID")->text().toInt());
    ASSERT_TRUE(app.http.answer_next(u"0"_s));
    app.frames(2);
    EXPECT_EQ(app.app().screen().controller().evaluations(), 2);
    EXPECT_TRUE(app.rows().empty()) << "the answer's evaluation read the records again";
    EXPECT_EQ(app.text(u"toplamdomainsayisi"), u"0"_s);
}

// what names the case in failure messages; content is the exact text of the database file.
struct BrokenDatabase {
    const char* what;
    QByteArray content;
};

TEST(StartUp, AnUnusableDatabaseIsLeftAloneAndShownAsANotice) {
    const BrokenDatabase cases[] = {
        {"not a database", QByteArray(4096, 'x')},
        {"empty file", QByteArray()},
    };
    for (const BrokenDatabase& c : cases) {
        AppDriver app;
        // The database cannot supply a language here, so the Turkish texts below must come from
        // the device's setting.
        app.services.language = u"tr"_s;
        write_file(app.database_path(), c.content);
        app.start();
        app.frames(3);
        EXPECT_EQ(read_file(app.database_path()), c.content) << c.what;
        EXPECT_TRUE(app.shown(u"veritabani_uyarisi")) << c.what;
        EXPECT_TRUE(app.text(u"veritabani_uyarisi").startsWith(u"Veritabanı açılamadı"_s)) << c.what;
        EXPECT_TRUE(app.log.has_error(u"The database cannot be used"_s)) << c.what;
        EXPECT_TRUE(app.http.requests.empty()) << "start-up ends before the market request";
        // The interface still speaks the device's language; what needs the database is disabled.
        EXPECT_EQ(app.text(u"tp_t1"), u"Yaklaşan"_s) << c.what;
        EXPECT_FALSE(app.text(u"tp_t6").isEmpty()) << c.what;
        EXPECT_FALSE(app.text(u"tp_t3").isEmpty()) << c.what;
        // A dash and not a 0, which would read as a count of no records.
        EXPECT_EQ(app.text(u"yaklasanislemsayisi"), u"(–)"_s) << c.what;
        EXPECT_EQ(app.text(u"toplamdomainsayisi"), u"–"_s) << c.what;
        for (QStringView control : {u"secim_paneligoster", u"yaklasanhizmet_buton", u"gecmishizmet_buton"}) {
            EXPECT_FALSE(app.element(control).enabled()) << c.what;
            // Pressed although disabled, to show that the press itself has no effect.
            app.press(control);
        }
        app.frames(1);
        EXPECT_FALSE(app.shown(u"secimpaneli")) << "a disabled Add opens nothing: " << c.what;
        EXPECT_TRUE(app.element(u"menu_dil_buton").enabled()) << c.what;
    }
}

TEST(StartUp, ADatabaseWithoutItsTablesIsLeftAlone) {
    AppDriver app;
    app.seed_language(1);
    // The file is a valid database with one table taken away, so it opens normally and the trouble
    // shows when hizmetler is queried. The error text checked below is SQLite's own.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(app.database_path().toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "DROP TABLE hizmetler", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Read after the connection is closed, so the bytes include the dropped table and any later
    // difference comes from the app.
    const QByteArray before = read_file(app.database_path());

    app.start();
    app.frames(3);
    EXPECT_EQ(read_file(app.database_path()), before);
    EXPECT_TRUE(app.log.has_error(u"no such table: hizmetler"_s));
    EXPECT_TRUE(app.rows().empty());
}

TEST(StartUp, AMissingTemplateEndsStartUpWithAClearError) {
    AppDriver app;
    QTemporaryDir empty_assets;
    // Nothing is seeded, so start-up has to copy the template from the assets folder, and this one
    // is empty. The same notice appears as for an unusable database, and no file may be left at
    // the database path.
    app.services.assets = empty_assets.path();
    app.start();
    app.frames(2);
    EXPECT_TRUE(app.log.has_error(u"manager.db is missing from the read-only assets folder"_s));
    EXPECT_TRUE(app.shown(u"veritabani_uyarisi"));
    EXPECT_FALSE(QFile::exists(app.database_path()));
}

} // namespace

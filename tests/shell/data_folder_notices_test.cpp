#include "app_driver.h"
#include "refuse_writes.h"
#include "shell/storage_notice_lines.h"
#include "test_record.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
namespace lines = storage_notice_lines;

namespace {

// Every control whose press would write manager.db.
const QStringView kWriting[] = {
    u"secim_paneligoster",        u"domain_kaydet_buton",   u"hosting_kaydet_buton",
    u"coklu_domain_kaydet_buton", u"domain_guncelle_buton", u"hosting_guncelle_buton",
    u"hizmet_sil_buton",          u"hosting_sil_buton",     u"dilpaneli_kaydetbuton",
    u"menu_csv_ice_aktar_buton",  u"csv_onayla_buton",      u"satisbilgileri_onayla_buton",
    u"satistancikar_onay_buton"};

int errors_with(const AppDriver& app, const QString& part) {
    int n = 0;
    for (const QString& line : app.log.errors)
        n += line.contains(part) ? 1 : 0;
    return n;
}

// A thousand records whose stored days are a year old, in English.
void seed_stale(AppDriver& app) {
    app.seed_language(1);
    std::vector<hizmetTablosu> records;
    for (int i = 0; i < 1000; ++i) {
        hizmetTablosu r = test_record(1, u"name%1.com"_s.arg(i), u"2026-01-01"_s);
        r.kalangunsayisi = 999;
        records.push_back(r);
    }
    app.seed_bulk(records);
}

// A folder that takes no write: one notice, one log line, nothing that writes can be pressed; the records
// are listed with the days counted today.
TEST(DataFolderNotices, AReadOnlyFolderIsSaidOnceAndItsRecordsShownAsCounted) {
    AppDriver app;
    seed_stale(app);
    refuse_writes(app.database_path());
    app.start();
    app.frames(3);
    app.app().screen().controller().hizmet_degerlendirme(); // as the market's answer does
    app.frames(2);
    EXPECT_TRUE(app.shown(u"kullaniciuyaripaneli"));
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"),
              app.context().localizations.language(1, lines::kReadOnly));
    EXPECT_FALSE(app.shown(u"veritabani_uyarisi")) << "nothing covers the records";
    EXPECT_EQ(app.log.errors.size(), 1) << app.log.errors.join(u'\n').toStdString();
    EXPECT_EQ(errors_with(app, u"cannot be written"_s), 1);
    for (QStringView control : kWriting)
        EXPECT_FALSE(app.element(control).enabled()) << control.toString().toStdString();
    EXPECT_TRUE(app.element(u"menu_csv_disa_aktar_buton").enabled()) << "what only reads stays";
    EXPECT_TRUE(app.element(u"yaklasanhizmet_buton").enabled());
    EXPECT_EQ(app.row_count(), 1000);
    EXPECT_EQ(app.text(u"yaklasanislemsayisi"), u"(1000)"_s);
    EXPECT_EQ(app.shared().listelenecekhizmetler[0].kalangunsayisi, 293) << "counted, though not stored";
    app.press(u"secim_paneligoster");
    app.frames(1);
    EXPECT_FALSE(app.shown(u"secimpaneli"));
}

// A damaged page of manager.db: the same notice as any other unreadable file, with SQLite's reason,
// one log line however often the records are evaluated, nothing written, nothing that writes enabled.
TEST(DataFolderNotices, ADamagedPageOfTheRecordsIsANoticeNotABlankWindow) {
    AppDriver app;
    seed_stale(app);
    {
        QFile file(app.database_path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 pages = file.size() / 4096;
        ASSERT_GT(pages, 10);
        file.seek(pages / 2 * 4096); // a leaf of the records' table, far from the settings
        file.write(QByteArray(4096, '\xFF'));
    }
    QFile before_file(app.database_path());
    ASSERT_TRUE(before_file.open(QIODevice::ReadOnly));
    const QByteArray before = before_file.readAll();
    app.start();
    app.frames(3);
    app.app().screen().controller().hizmet_degerlendirme();
    app.frames(2);
    EXPECT_TRUE(app.shown(u"veritabani_uyarisi"));
    EXPECT_TRUE(app.text(u"veritabani_uyarisi")
                    .startsWith(app.context().localizations.language(1, lines::kDamagedRecords) + u"\n"_s));
    EXPECT_TRUE(app.text(u"veritabani_uyarisi").contains(u"malformed"_s))
        << app.text(u"veritabani_uyarisi").toStdString();
    EXPECT_EQ(errors_with(app, u"manager.db is left as it is"_s), 1)
        << app.log.errors.join(u'\n').toStdString();
    for (QStringView control : kWriting)
        EXPECT_FALSE(app.element(control).enabled()) << control.toString().toStdString();
    EXPECT_EQ(app.text(u"yaklasanislemsayisi"), u"(–)"_s);
    QFile after(app.database_path());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before) << "the damaged file is left as it was";
}

// A store of reminders found damaged or emptied is said once in the window, and the reminders come
// back from the records.
TEST(DataFolderNotices, RemindersLostWithTheirStoreAreSaidAndRebuiltFromTheRecords) {
    const struct {
        QString kept_as;
        int line;
    } cases[] = {{u"reminders.db.damaged"_s, lines::kRemindersDamaged},
                 {QString(), lines::kRemindersEmptied}};
    for (const auto& c : cases) {
        AppDriver app;
        app.seed_language(1);
        hizmetTablosu r = test_record(1, u"kept.com"_s, u"2026-01-01"_s);
        r.notification4Var = 1;
        r.notification4ID = 42;
        app.seed(r);
        app.notifications.lost = platform::LostReminders{c.kept_as};
        app.start();
        app.frames(3);
        QString expected = app.context().localizations.language(1, c.line);
        if (!c.kept_as.isEmpty())
            expected = expected.arg(c.kept_as);
        EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), expected);
        EXPECT_EQ(errors_with(app, u"reminders.db was"_s), 1);
        EXPECT_EQ(app.notifications.pending.size(), 1u) << "the 30-day reminder is set again";
    }
}

} // namespace

#include "app_driver.h"
#include "desktop/reminder_store.h"
#include "desktop/reminder_time.h"
#include "private_bus.h"
#include "shell/localizations.h"
#include "shell/watch_lines.h"
#include "storage/veritabani.h"
#include "vade_process.h"
#include "watch/certificate_reminders.h"
#include "watch/change_notice.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Outcome {
    int status = -1;
    QString errors;
};

// The built `vade --deliver-due` as the systemd timer runs it: no display, the bus by its address.
Outcome deliver_due(const QString& data_dir, const QString& bus_address) {
    QProcess vade;
    // The run checks the records' certificates and refreshes them: on loopback, where nothing answers.
    QProcessEnvironment environment =
        vade_environment({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VADE_DATA_DIR"});
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus_address);
    vade.setProcessEnvironment(environment);
    vade.start(vade_binary(),
               {u"--deliver-due"_s, u"--data-dir"_s, data_dir, u"--server"_s, u"http://127.0.0.1:1"_s});
    if (!vade.waitForFinished(30'000)) {
        vade.kill();
        vade.waitForFinished();
        return {};
    }
    return {vade.exitStatus() == QProcess::NormalExit ? vade.exitCode() : -1,
            QString::fromUtf8(vade.readAllStandardError())};
}

class DeliverDue : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.skip_reason.isEmpty())
            GTEST_SKIP() << bus.skip_reason.toStdString();
        ASSERT_TRUE(bus.error.isEmpty()) << bus.error.toStdString();
        // The child reads the real clock: one reminder a day ago, one a day ahead.
        const QDateTime now = QDateTime::currentDateTime();
        ReminderStore store(dir.path());
        store.put({1, reminder_time::wall_key(now.addDays(-1)), u"lapsed.com"_s, u"expires in 3 days"_s,
                   u"channel_id"_s, false});
        store.put({2, reminder_time::wall_key(now.addDays(1)), u"later.com"_s, u"expires in 7 days"_s,
                   u"channel_id"_s, false});
    }
    PrivateBus bus;
    QTemporaryDir dir;
};

TEST_F(DeliverDue, ShowsWhatIsDueOnceWithoutADisplay) {
    ASSERT_TRUE(bus.start_service());
    for (int run = 0; run < 2; ++run) {
        const Outcome result = deliver_due(dir.path(), bus.address);
        EXPECT_EQ(result.status, 0) << result.errors.toStdString();
    }
    const QStringList shown = bus.calls_of(u"Notify"_s);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(u"\tlapsed.com\texpires in 3 days\t"_s)) << shown[0].toStdString();
    ReminderStore store(dir.path());
    EXPECT_TRUE(store.find(1)->shown);
    EXPECT_FALSE(store.find(2)->shown);
}

TEST_F(DeliverDue, WithoutAServiceLogsKeepsAndEndsWell) {
    const Outcome result = deliver_due(dir.path(), bus.address);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.errors.contains(u"Reminder 1 not shown, kept for later"_s))
        << result.errors.toStdString();
    EXPECT_FALSE(ReminderStore(dir.path()).find(1)->shown);
}

// A reminder scheduled while the app spoke English and shown after a switch to French speaks French:
// its words are made from its record when it is shown. One whose record is gone keeps its words.
TEST_F(DeliverDue, ShowsAReminderInTheLanguageInUse) {
    ASSERT_TRUE(bus.start_service());
    ASSERT_TRUE(QFile::copy(test_assets_folder() + u"/manager.db"_s, dir.filePath(u"manager.db"_s)));
    {
        RecordingLog log;
        const QString folder = dir.path(); // the connection keeps the name
        veritabani db(folder, log, {});
        const QString expiry = QDate::currentDate().addDays(3).toString(u"yyyy-MM-dd"_s);
        // Reminder 1 is this domain's 3-day one; reminder 3 belongs to no record.
        ASSERT_TRUE(db.inserthizmet(1, u"lapsed.com"_s, u"Registrar"_s, u"2020-01-01"_s, expiry, 3, 1, 1, 0,
                                    0, 0, 0, 0, 0, 0));
        db.updateayar(3);
    }
    ReminderStore(dir.path())
        .put({3, reminder_time::wall_key(QDateTime::currentDateTime().addDays(-1)),
              u"gone.com: expiry reminder"_s, u"Your domain expires in 7 days."_s, u"channel_id"_s, false});
    const Outcome result = deliver_due(dir.path(), bus.address);
    EXPECT_EQ(result.status, 0) << result.errors.toStdString();
    RecordingLog log;
    Localizations texts(test_assets_folder() + u"/lang"_s, log);
    const QStringList shown = bus.calls_of(u"Notify"_s);
    ASSERT_EQ(shown.size(), 2);
    const QString french =
        u"\t"_s + u"lapsed.com"_s + texts.language(3, 49) + u"\t"_s + texts.language(3, 50) + u"\t"_s;
    EXPECT_EQ(std::ranges::count_if(shown, [&](const QString& call) { return call.contains(french); }), 1)
        << shown.join(u'\n').toStdString();
    EXPECT_EQ(
        std::ranges::count_if(shown,
                              [](const QString& call) {
                                  return call.contains(
                                      u"\tgone.com: expiry reminder\tYour domain expires in 7 days.\t"_s);
                              }),
        1)
        << shown.join(u'\n').toStdString();
}

// A certificate reminder and a registry-change notice scheduled while the app spoke Turkish, shown after
// a switch to German, speak German: they are worded from their record and their change when shown.
TEST_F(DeliverDue, ShowsCertificateAndChangeNoticesInTheLanguageInUse) {
    ASSERT_TRUE(bus.start_service());
    ASSERT_TRUE(QFile::copy(test_assets_folder() + u"/manager.db"_s, dir.filePath(u"manager.db"_s)));
    RecordingLog log;
    constexpr int kTurkish = 0, kGerman = 4;
    // Each keeps the one language it first read.
    Localizations turkish_texts(test_assets_folder() + u"/lang"_s, log);
    Localizations texts(test_assets_folder() + u"/lang"_s, log);
    const auto in = [&turkish_texts](int dil) {
        return [&turkish_texts, dil](int n) { return turkish_texts.language(dil, n); };
    };
    const QDateTime now = QDateTime::currentDateTime();
    const QString domain = u"xn--iek-1lab.com.tr"_s; // çiçek.com.tr
    std::vector<platform::Notification> turkish;
    {
        const QString folder = dir.path(); // the connection keeps the name
        veritabani db(folder, log, {});
        db.updateayar(kTurkish);
        ASSERT_TRUE(db.inserthizmet(1, domain, u"Registrar"_s, u"2020-01-01"_s,
                                    now.date().addDays(300).toString(u"yyyy-MM-dd"_s), 300, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0));
        const int ID = db.hizmetler().front().ID;
        // Checked just now, so that this run asks no host for it.
        SertifikaKaydi checked{ID,
                               domain,
                               domain,
                               443,
                               false,
                               now.toSecsSinceEpoch(),
                               SertifikaKaydi::Sunuldu,
                               domain,
                               now.addDays(15).toSecsSinceEpoch(),
                               u"CA"_s,
                               domain,
                               true,
                               true};
        ASSERT_TRUE(db.sertifika_yaz(checked));
        // As the flows word them in Turkish: the certificate's 14-day reminder and a registrar change.
        const auto due = watch::certificate_reminders(ID, domain, checked.bitis, watch::moment_of(now),
                                                      watch::certificate_texts(in(kTurkish), QTime(10, 0)));
        ASSERT_FALSE(due.empty());
        turkish.push_back(due.front());
        const GecmisKaydi change{
            0, ID, domain, now.toSecsSinceEpoch(), u"registrar"_s, u"Eski Kayıt"_s, u"Yeni Kayıt"_s};
        const std::optional<qint64> kimlik = db.gecmis_yaz(change);
        ASSERT_TRUE(kimlik);
        const DisplayedValues tr_values(kTurkish, in(kTurkish));
        const watch::Notice notice = watch::change_notice(change, in(kTurkish), tr_values);
        turkish.push_back({watch::notice_id(*kimlik), now, notice.title, notice.text, u"channel_id"_s, true});
        db.updateayar(kGerman);
    }
    ReminderStore store(dir.path());
    for (const platform::Notification& n : turkish)
        store.put({n.id, reminder_time::wall_key(now.addSecs(-60)), n.title, n.text, u"channel_id"_s, false});

    const Outcome result = deliver_due(dir.path(), bus.address);
    EXPECT_EQ(result.status, 0) << result.errors.toStdString();
    const QStringList shown = bus.calls_of(u"Notify"_s);
    const QString all = shown.join(u'\n');
    const QString german_certificate = u"\tçiçek.com.tr"_s +
                                       texts.language(kGerman, watch_lines::kReminderTitle) + u"\t"_s +
                                       texts.language(kGerman, watch_lines::kReminderBodies) + u"\t"_s;
    const QString german_change =
        u"\tçiçek.com.tr"_s + texts.language(kGerman, watch_lines::kChangeTitle) + u"\t"_s +
        texts.language(kGerman, watch_lines::kRegistrarChanged).arg(u"Eski Kayıt"_s, u"Yeni Kayıt"_s) +
        u"\t"_s;
    EXPECT_TRUE(all.contains(german_certificate)) << all.toStdString();
    EXPECT_TRUE(all.contains(german_change)) << all.toStdString();
    for (const platform::Notification& n : turkish)
        EXPECT_FALSE(all.contains(n.text)) << n.text.toStdString();
    // The store keeps what it was given, for a build that words nothing itself.
    EXPECT_EQ(store.find(turkish[0].id)->reminder.title, turkish[0].title);
}

// The timer runs while the window is closed: a store it finds damaged is set again from the records
// before it shows what is due, as the window would at its next start.
TEST(DeliverDueAfterALostStore, SetsTheRemindersAgainAndShowsWhatIsDue) {
    PrivateBus bus;
    if (!bus.skip_reason.isEmpty())
        GTEST_SKIP() << bus.skip_reason.toStdString();
    ASSERT_TRUE(bus.error.isEmpty()) << bus.error.toStdString();
    ASSERT_TRUE(bus.start_service());
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(test_assets_folder() + u"/manager.db"_s, dir.filePath(u"manager.db"_s)));
    {
        // 20 days left with the 3- and 30-day reminders on: the 30-day one was missed while nothing
        // held it and is shown late; the 3-day one waits.
        RecordingLog log;
        const QString folder = dir.path(); // the connection keeps the name
        veritabani db(folder, log, {});
        const QString expiry = QDate::currentDate().addDays(20).toString(u"yyyy-MM-dd"_s);
        ASSERT_TRUE(db.inserthizmet(1, u"lost.com"_s, u"Registrar"_s, u"2020-01-01"_s, expiry, 20, 0, 1, 0, 0,
                                    0, 0, 0, 1, 0));
    }
    QFile damaged(dir.filePath(u"reminders.db"_s));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();

    const Outcome result = deliver_due(dir.path(), bus.address);
    EXPECT_EQ(result.status, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.errors.contains(u"reminders.db was damaged"_s)) << result.errors.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(u"reminders.db.damaged"_s)));
    const QStringList shown = bus.calls_of(u"Notify"_s);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(u"\tlost.com"_s)) << shown[0].toStdString();
    const std::vector<ReminderStore::Entry> held = ReminderStore(dir.path()).all();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(std::ranges::count_if(held, [](const ReminderStore::Entry& h) { return h.shown; }), 1);
}

} // namespace

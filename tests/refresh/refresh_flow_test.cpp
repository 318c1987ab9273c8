#include "app_driver.h"
#include "refresh/refresher.h"
#include "storage/backup.h"
#include "test_record.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// The server's answer for a registered name, as vade-server renders it.
QString registered(const QString& name, const QString& expiry, const QString& extra = {}) {
    return u"Domain Name: %1\nRegistrar: New Registrar, Inc.\nRegistrar IANA ID: 99\n"
           u"Creation Date: 2019-05-05T00:00:00Z\nRegistry Expiry Date: %2T00:00:00Z"_s.arg(name.toUpper(),
                                                                                            expiry) +
           extra;
}

// Today is 2025-03-14, 14:30. The refresh asks its first name a minute after start-up.
struct Refresh {
    Refresh() {
        app.seed_language(1);
        app.http.answer_always(u"liste_oku"_s, u"[]"_s);
    }
    void start() {
        app.start();
        app.frames(2);
        app.notifications.forget_calls(); // what start-up scheduled for the seeded records
    }
    // Lets `ms` pass in steps of 100 ms, a frame each, as a running app would.
    void pass(qint64 ms) {
        for (qint64 t = 0; t < ms; t += 100) {
            app.clock.advance_ms(100);
            app.frames(1);
        }
    }
    std::vector<QString> asked() const {
        std::vector<QString> names;
        for (const auto& r : app.http.requests)
            for (const auto& [key, value] : r.form)
                if (key == u"domain")
                    names.push_back(value);
        return names;
    }
    hizmetTablosu stored(int id) { return app.stored(id); }
    ui::Element* row_of(const QString& name) {
        for (ui::Element* row : app.rows())
            if (AppDriver::row_text(*row, u"domain") == name)
                return row;
        return nullptr;
    }
    AppDriver app;
};

TEST(RefreshFlow, ARenewalMovesTheDateAndReschedulesTheRemindersUnderTheStoredIdentifiers) {
    Refresh t;
    hizmetTablosu r = test_record(1, u"ornek.com"_s, u"2025-04-01"_s, 18);
    r.notification2Var = 1;
    r.notification2ID = 5000;
    r.notification4Var = 1;
    r.notification4ID = 0;
    const int id = t.app.seed(r);
    platform::Notification old;
    old.id = 5000;
    t.app.notifications.pending[5000] = old;
    t.start();
    t.pass(61'000);
    ASSERT_EQ(t.asked(), std::vector<QString>{u"ornek.com"_s});
    ASSERT_TRUE(t.app.http.answer_next(registered(u"ornek.com"_s, u"2026-04-01"_s)));
    t.app.frames(1);

    const hizmetTablosu now = t.stored(id);
    EXPECT_EQ(now.bittarih, u"2026-04-01");
    EXPECT_EQ(now.bastarih, u"2019-05-05");
    EXPECT_EQ(now.register_, u"New Registrar, Inc.");
    EXPECT_EQ(now.kalangunsayisi, 383);
    // The old reminder is cancelled and scheduled again under its identifier for the new date; the
    // 30-day slot, on but never scheduled, gets a new identifier: one pending reminder per slot.
    EXPECT_NE(std::ranges::find(t.app.notifications.cancelled, 5000), t.app.notifications.cancelled.end());
    ASSERT_EQ(t.app.notifications.pending.size(), 2u);
    EXPECT_EQ(t.app.notifications.pending.at(5000).fire_time, QDateTime(QDate(2026, 3, 25), QTime(10, 0)));
    EXPECT_NE(now.notification4ID, 0);
    // The records as the app holds them are the records as stored: a later update of the record
    // reschedules under the same identifiers.
    const auto held = std::ranges::find(t.app.shared().hizmetler, id, &hizmetTablosu::ID);
    ASSERT_NE(held, t.app.shared().hizmetler.end());
    EXPECT_EQ(*held, now);
    EXPECT_EQ(t.app.notifications.pending.at(now.notification4ID).fire_time,
              QDateTime(QDate(2026, 3, 2), QTime(10, 0)));

    ui::Element* row = t.row_of(u"ornek.com"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(AppDriver::row_text(*row, u"yenileme"), u"Renewed");
    EXPECT_EQ(AppDriver::row_text(*row, u"eskibitistarihi"), u"4/1/2025");
    EXPECT_EQ(AppDriver::row_text(*row, u"bitistarihi"), u"4/1/2026");
    EXPECT_EQ(AppDriver::row_text(*row, u"kalangunsayisi"), u"383");

    // Opening the record is seeing the renewal: the panel says it, the row no longer does.
    t.app.shared().secilenhizmetID = id;
    t.app.shared().domaintiklandi = 1;
    t.app.frames(1);
    EXPECT_TRUE(t.app.text(u"dgp_durum").contains(u"Renewed: 4/1/2025 → 4/1/2026"));
    EXPECT_EQ(AppDriver::row_text(*t.row_of(u"ornek.com"_s), u"yenileme"), QString());
    EXPECT_TRUE(t.app.context().db.yenileme_oku().front().onceki_bittarih.isEmpty());
}

// A renewal found while the record's panel is open: the panel shows it, and an update from the panel
// keeps it (with the reminders the user chose there) instead of writing the old date back.
TEST(RefreshFlow, AnOpenPanelFollowsARenewalAndItsUpdateKeepsIt) {
    Refresh t;
    const int id = t.app.seed(test_record(1, u"ornek.com"_s, u"2025-04-01"_s, 18));
    t.start();
    t.app.shared().secilenhizmetID = id;
    t.app.shared().domaintiklandi = 1;
    t.app.frames(1);
    t.app.element(u"toggle_dgp_7gun").set_on(true);
    t.pass(61'000);
    ASSERT_TRUE(t.app.http.answer_next(registered(u"ornek.com"_s, u"2026-04-01"_s)));
    t.app.frames(1);
    EXPECT_EQ(t.app.text(u"dgp_bittarih"), u"4/1/2026");
    EXPECT_EQ(t.app.text(u"dgp_kalangunsayisi"), u"383");
    EXPECT_EQ(t.app.text(u"dgp_register"), u"New Registrar, Inc.");
    EXPECT_TRUE(t.app.element(u"toggle_dgp_7gun").on()) << "what the user switched stays";

    t.app.press(u"domain_guncelle_buton");
    const hizmetTablosu now = t.stored(id);
    EXPECT_EQ(now.bittarih, u"2026-04-01");
    EXPECT_EQ(now.kalangunsayisi, 383);
    EXPECT_EQ(now.notification2Var, 1);
    ASSERT_EQ(t.app.notifications.pending.size(), 1u);
    EXPECT_EQ(t.app.notifications.pending.begin()->second.fire_time,
              QDateTime(QDate(2026, 3, 25), QTime(10, 0)));
}

TEST(RefreshFlow, AnUnmovedDateMarksTheRowNotRenewedYetOnlyInsideThirtyDays) {
    Refresh t;
    const int close = t.app.seed(test_record(1, u"yakin.com"_s, u"2025-04-01"_s, 18));
    const int far = t.app.seed(test_record(1, u"uzak.com"_s, u"2025-06-01"_s, 79));
    t.start();
    t.pass(61'000);
    ASSERT_TRUE(t.app.http.answer_next(registered(u"yakin.com"_s, u"2025-04-01"_s)));
    t.pass(1'100);
    ASSERT_TRUE(t.app.http.answer_next(registered(u"uzak.com"_s, u"2025-06-01"_s)));
    t.app.frames(1);
    EXPECT_EQ(t.asked(), (std::vector<QString>{u"yakin.com"_s, u"uzak.com"_s}));
    EXPECT_EQ(AppDriver::row_text(*t.row_of(u"yakin.com"_s), u"yenileme"), u"Not renewed yet");
    EXPECT_EQ(AppDriver::row_text(*t.row_of(u"uzak.com"_s), u"yenileme"), QString());
    EXPECT_EQ(t.stored(close).bittarih, u"2025-04-01");
    EXPECT_EQ(t.stored(far).register_, u"Registrar"); // nothing but the state is written
    EXPECT_TRUE(t.app.notifications.scheduled.empty());
}

TEST(RefreshFlow, AReleasedNameTurnsGreyAndIsKept) {
    Refresh t;
    const int id = t.app.seed(test_record(1, u"gitti.org"_s, u"2025-03-20"_s, 6));
    t.start();
    t.pass(61'000);
    ASSERT_TRUE(t.app.http.answer_next(u"0"_s));
    t.app.frames(1);
    ui::Element* row = t.row_of(u"gitti.org"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(AppDriver::row_text(*row, u"yenileme"), u"Released");
    EXPECT_EQ(AppDriver::row_text(*row, u"soluk"), u"1");
    EXPECT_EQ(t.stored(id).domain, u"gitti.org");
    t.app.shared().secilenhizmetID = id;
    t.app.shared().domaintiklandi = 1;
    t.app.frames(1);
    EXPECT_TRUE(t.app.text(u"dgp_durum").startsWith(u"Not registered any more"));
}

TEST(RefreshFlow, TheDetailPanelNamesALapsedDomainsPhaseWithItsDates) {
    struct Case {
        QString extra;
        QString says;
    } cases[] = {
        {{}, u"Grace period: can still be renewed"_s},
        {u"\nDomain Status: redemption period\nRegistry Deletion Date: 2025-04-10T00:00:00Z"_s,
         u"Redemption period\nCan be restored until 4/5/2025\nMay be released on 4/10/2025"_s},
        {u"\nDomain Status: pending delete\nDomain Status: client transfer prohibited\n"
         u"Registry Deletion Date: 2025-03-18T00:00:00Z"_s,
         u"Pending delete\nMay be released on 3/18/2025\nLocked against transfer"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        Refresh t;
        const int id = t.app.seed(test_record(1, u"dusen.net"_s, u"2025-02-01"_s, 0));
        t.start();
        t.pass(61'000);
        ASSERT_TRUE(t.app.http.answer_next(registered(u"dusen.net"_s, u"2025-02-01"_s, c.extra)));
        t.app.frames(1);
        t.app.shared().secilenhizmetID = id;
        t.app.shared().domaintiklandi = 1;
        t.app.frames(1);
        EXPECT_EQ(t.app.text(u"dgp_durum"), c.says + u"\nChecked on 3/14/2025"_s);
    }
}

// At most one request a second, the most urgent first; the server's "hata" doubles the pause.
TEST(RefreshFlow, PacesItselfAndAsksTheMostUrgentFirst) {
    Refresh t;
    t.app.seed(test_record(1, u"sonra.com"_s, u"2025-12-01"_s, 262));
    t.app.seed(test_record(1, u"acil.com"_s, u"2025-03-24"_s, 10));
    t.app.seed(test_record(1, u"ay.com"_s, u"2025-04-23"_s, 40));
    t.app.seed(test_record(2, u"hosting-hesabi"_s, u"2025-03-20"_s, 6));
    t.start();
    std::vector<qint64> at;
    for (int answered = 0; answered < 3;) {
        t.pass(100);
        if (!t.app.http.pending.empty()) {
            at.push_back(t.app.clock.monotonic_ms());
            t.app.http.answer_next(u"hata"_s);
            ++answered;
        }
    }
    EXPECT_EQ(t.asked(), (std::vector<QString>{u"acil.com"_s, u"ay.com"_s, u"sonra.com"_s}));
    EXPECT_GE(at[1] - at[0], 2'000);
    EXPECT_GE(at[2] - at[1], 4'000);
    t.pass(60'000);
    // Nothing typed by hand is asked, and a name that got no answer waits its hour.
    EXPECT_EQ(t.asked().size(), 3u);
}

// A write that fails half-way (a trigger stands in for the crash) undoes the whole answer.
TEST(RefreshFlow, ARefreshCutOffHalfWayLeavesTheRecordWhole) {
    Refresh t;
    hizmetTablosu r = test_record(1, u"yarim.com"_s, u"2025-04-01"_s, 18);
    r.notification1Var = 1;
    r.notification1ID = 777;
    const int id = t.app.seed(r);
    t.start();
    sqlite3* db = t.app.context().db.startDB();
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TRIGGER kesinti BEFORE INSERT ON yenileme BEGIN SELECT RAISE(ABORT, 'cut off'); "
                     "END",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    t.pass(61'000);
    ASSERT_TRUE(t.app.http.answer_next(registered(u"yarim.com"_s, u"2026-04-01"_s)));
    t.app.frames(1);
    const hizmetTablosu after = t.stored(id);
    EXPECT_EQ(after.bittarih, u"2025-04-01");
    EXPECT_EQ(after.register_, u"Registrar");
    EXPECT_EQ(after.notification1ID, 777);
    EXPECT_TRUE(t.app.notifications.scheduled.empty());
    EXPECT_TRUE(t.app.notifications.cancelled.empty());
}

// A window import keeps its transaction open over many frames. An answer that comes meanwhile waits
// for its end: written into it, it would be lost with an import that fails.
TEST(RefreshFlow, AnAnswerDuringAWindowImportWaitsForItsEnd) {
    Refresh t;
    const int id = t.app.seed(test_record(1, u"bekle.com"_s, u"2025-04-01"_s, 18));
    const int other = t.app.seed(test_record(1, u"ithal.com"_s, u"2025-09-01"_s, 171));
    t.start();
    t.pass(61'000);
    ASSERT_EQ(t.asked(), std::vector<QString>{u"bekle.com"_s});
    {
        veritabani::Transaction import(t.app.context().db);
        ASSERT_TRUE(t.app.context().db.updatehizmet_kalangunsayisi(other, 171));
        ASSERT_TRUE(t.app.http.answer_next(registered(u"bekle.com"_s, u"2026-04-01"_s)));
        t.pass(500);
        EXPECT_EQ(t.stored(id).bittarih, u"2025-04-01") << "not into the import's transaction";
    } // the import fails: rolled back
    t.pass(500);
    EXPECT_EQ(t.stored(id).bittarih, u"2026-04-01");
    EXPECT_TRUE(t.app.log.errors.isEmpty()) << t.app.log.errors.join(u'\n').toStdString();
}

// Days go by while the app runs, and the registry's word changes: not renewed yet, then renewed,
// then (another name) released; each day's refresh finds it, and no name is asked twice a day.
TEST(RefreshFlow, AcrossDaysTheRowsFollowWhatTheRegistrySays) {
    Refresh t;
    const int id = t.app.seed(test_record(1, u"gunler.com"_s, u"2025-04-03"_s, 20));
    t.app.seed(test_record(1, u"biten.com"_s, u"2025-06-01"_s, 79));
    t.start();
    auto next_day = [&t] {
        t.app.clock.advance_ms(24 * 60 * 60 * 1000 + 1000);
        t.app.frames(2);
        t.pass(35'000); // the refresh's pause when nothing was due
    };
    auto answer_all = [&t](const QString& gunler, const QString& biten) {
        for (int i = 0; i < 2; ++i) {
            t.pass(1'100);
            ASSERT_FALSE(t.app.http.pending.empty());
            const QString asked = t.asked().back();
            ASSERT_TRUE(t.app.http.answer_next(asked == u"gunler.com" ? gunler : biten));
        }
        t.app.frames(1);
    };
    auto mark = [&t](const QString& name) { return AppDriver::row_text(*t.row_of(name), u"yenileme"); };

    t.pass(60'000);
    answer_all(registered(u"gunler.com"_s, u"2025-04-03"_s), registered(u"biten.com"_s, u"2025-06-01"_s));
    EXPECT_EQ(mark(u"gunler.com"_s), u"Not renewed yet");
    EXPECT_EQ(mark(u"biten.com"_s), QString());
    t.pass(60'000);
    EXPECT_EQ(t.asked().size(), 2u) << "asked once a day";

    next_day();
    answer_all(registered(u"gunler.com"_s, u"2026-04-03"_s), registered(u"biten.com"_s, u"2025-06-01"_s));
    EXPECT_EQ(mark(u"gunler.com"_s), u"Renewed");
    EXPECT_EQ(t.stored(id).bittarih, u"2026-04-03");

    next_day();
    answer_all(registered(u"gunler.com"_s, u"2026-04-03"_s), u"0"_s);
    EXPECT_EQ(mark(u"gunler.com"_s), u"Renewed") << "until the record is opened";
    EXPECT_EQ(mark(u"biten.com"_s), u"Released");
    EXPECT_EQ(t.asked().size(), 6u);
}

// The screen is rebuilt (a new language) while an answer is on its way: the old screen's refresh
// goes with it, its late answer is dropped, and the new screen's refresh asks again in its own time.
TEST(RefreshFlow, ARebuildWhileAnAnswerIsOnItsWayDropsItAndStartsAfresh) {
    Refresh t;
    const int id = t.app.seed(test_record(1, u"yeniden.com"_s, u"2025-04-01"_s, 18));
    t.start();
    t.pass(61'000);
    ASSERT_EQ(t.app.http.pending.size(), 1u);
    t.app.context().localizations.clear(); // as the language panel does before it stores
    t.app.context().db.updateayar(0);
    t.app.frames(2);
    ASSERT_TRUE(t.app.http.answer_next(registered(u"yeniden.com"_s, u"2026-04-01"_s)));
    t.app.frames(2);
    EXPECT_EQ(t.stored(id).bittarih, u"2025-04-01");
    t.pass(61'000);
    ASSERT_EQ(t.asked().size(), 2u);
    ASSERT_TRUE(t.app.http.answer_next(registered(u"yeniden.com"_s, u"2026-04-01"_s)));
    t.app.frames(1);
    EXPECT_EQ(t.stored(id).bittarih, u"2026-04-01");
    EXPECT_EQ(AppDriver::row_text(*t.row_of(u"yeniden.com"_s), u"yenileme"), u"Yenilendi");
}

TEST(RefreshFlow, ARecordAddedByLookupCountsAsConfirmedAtItsAdd) {
    Refresh t;
    t.start();
    t.app.element(u"dep_kalangun"_s).set_text(u"100"_s);
    t.app.element(u"dep_domain"_s).set_text(u"yeni.com"_s);
    t.app.element(u"dep_register"_s).set_text(u"R"_s);
    t.app.element(u"dep_bastarih"_s).set_text(u"2024-01-01"_s);
    t.app.element(u"dep_bittarih"_s).set_text(u"2025-06-22"_s);
    t.app.press(u"domain_kaydet_buton");
    const auto states = t.app.context().db.yenileme_oku();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_FALSE(states[0].elle);
    EXPECT_EQ(states[0].dogrulandi, t.app.clock.now().toSecsSinceEpoch());
    t.pass(120'000);
    EXPECT_TRUE(t.asked().empty());
}

} // namespace

namespace {

// A restore from the command line while the window waits for a refresh answer: the answer was asked
// for a record that is gone, and the record now under its ID is another one.
TEST(RefreshFlow, ARestoreUnderTheOpenWindowIsFollowedAndTheOldAnswerTouchesNothing) {
    Refresh t;
    hizmetTablosu r = test_record(1, u"eski.com"_s, u"2025-04-01"_s, 18);
    r.notification1Var = 1;
    r.notification1ID = 777;
    const int id = t.app.seed(r);
    t.start();
    t.pass(61'000);
    ASSERT_EQ(t.asked(), std::vector<QString>{u"eski.com"_s});

    QTemporaryDir other;
    const QString template_db = test_assets_folder() + u"/manager.db"_s;
    ASSERT_TRUE(QFile::copy(template_db, other.path() + u"/manager.db"_s));
    {
        RecordingLog log;
        const QString folder = other.path(); // the connection keeps a reference to it
        veritabani db(folder, log, {});
        ASSERT_TRUE(db.inserthizmet(1, u"yeni.com"_s, u"Registrar"_s, u"2020-01-01"_s, u"2025-06-01"_s, 79,
                                    888, 1, 0, 0, 0, 0, 0, 0, 0));
    }
    const QString saved = other.path() + u"/backup.db"_s;
    ASSERT_EQ(backup::backup_database(other.path() + u"/manager.db"_s, saved), QString());
    ASSERT_EQ(backup::restore_database(saved, t.app.database_path(), template_db, t.app.clock.now()).error,
              QString());

    ASSERT_TRUE(t.app.http.answer_next(registered(u"eski.com"_s, u"2026-04-01"_s)));
    t.app.frames(2);
    const hizmetTablosu now = t.stored(id);
    EXPECT_EQ(now.domain, u"yeni.com"_s);
    EXPECT_EQ(now.bittarih, u"2025-06-01"_s);
    EXPECT_EQ(now.register_, u"Registrar"_s);
    ASSERT_EQ(t.app.rows().size(), 1u);
    EXPECT_EQ(AppDriver::row_text(*t.app.rows()[0], u"domain"), u"yeni.com"_s);
    EXPECT_EQ(t.app.notifications.pending.size(), 1u);
    EXPECT_TRUE(t.app.notifications.pending.contains(888)) << "the reminders follow the restored records";
}

} // namespace
// A domain whose registry publishes no expiry, dated by the user: the refresh still asks, confirms
// the registration and keeps the status, and never moves the date the user picked, not even when
// the registry later gives one.
TEST(RefreshFlow, AHandDatedRecordIsConfirmedButItsDateNeverMoves) {
    const struct {
        const char* what;
        QString answer;
        bool confirmed, released;
        QString statuses;
    } cases[] = {
        {"no expiry published",
         u"Domain Name: ORNEK.DE\nRegistrar: R\nRegistrar IANA ID: \nDomain Status: connect\n"
         u"Not Published: expiry date\nNot Published: creation date"_s,
         true, false, u"connect"_s},
        {"a later expiry given after all", registered(u"ornek.de"_s, u"2027-01-01"_s), true, false,
         QString()},
        {"not registered any more", u"0"_s, true, true, QString()},
        {"no answer", u"hata"_s, false, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Refresh t;
        const int id = t.app.seed(test_record(1, u"ornek.de"_s, u"2025-06-30"_s, 108));
        YenilemeDurumu hand;
        hand.ID = id;
        hand.elle = true;
        hand.dogrulandi = t.app.clock.now().toSecsSinceEpoch() - 2 * 86400;
        t.start();
        ASSERT_TRUE(t.app.app().screen().controller().yenileyici()->kaydet(hand));
        t.pass(61'000);
        ASSERT_EQ(t.asked(), std::vector<QString>{u"ornek.de"_s});
        ASSERT_TRUE(t.app.http.answer_next(c.answer));
        t.app.frames(1);

        const hizmetTablosu now = t.stored(id);
        EXPECT_EQ(now.bittarih, u"2025-06-30") << "the user's date stands";
        const auto states = t.app.context().db.yenileme_oku();
        ASSERT_EQ(states.size(), 1u);
        EXPECT_TRUE(states[0].elle);
        EXPECT_EQ(states[0].dogrulandi > hand.dogrulandi, c.confirmed);
        EXPECT_EQ(states[0].birakildi, c.released);
        EXPECT_EQ(states[0].durumlar, c.statuses);
        EXPECT_TRUE(states[0].onceki_bittarih.isEmpty()) << "no renewal to show";
    }
}

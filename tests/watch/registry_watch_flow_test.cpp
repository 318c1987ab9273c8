/*
 * Runs the app through start-up and its daily refreshes on prepared registry answers, and checks
 * the notifications, the history text and the stored record. Watch seeds one domain and moves the
 * clock until the first request is out; a test then answers it, moves on a day and answers again.
 * An answer needs a waiting request, so refresh_answers comes after the constructor or next_day.
 * The last test goes without Watch and puts a history row into the database itself.
 */
#include "app_driver.h"
#include "test_record.h"
#include "tracking/reminder_plan.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The server's answer for a registered name, with the lines it adds after the dates.
QString answer(const QString& registrar, const QStringList& servers, const QStringList& statuses,
               const QString& expiry = u"2026-04-01"_s) {
    // The IANA ID stays 99 whatever the registrar, so a change of registrar rests on the name
    // alone.
    QString out =
        u"Domain Name: ORNEK.COM\nRegistrar: %1\nRegistrar IANA ID: 99\n"
        u"Creation Date: 2019-05-05T00:00:00Z\nRegistry Expiry Date: %2T00:00:00Z"_s.arg(registrar, expiry);
    for (const QString& s : statuses)
        out += u"\nDomain Status: "_s + s;
    for (const QString& s : servers)
        out += u"\nName Server: "_s + s;
    return out + u"\nDNSSEC: unsigned"_s;
}

// Today is 2025-03-14, 14:30; the refresh asks a minute after start-up, then once a day.
struct Watch {
    Watch() {
        app.seed_language(1);
        app.http.answer_always(u"liste_oku"_s, u"[]"_s);
        // 383 is the number of days from 2025-03-14 to 2026-04-01: 365 to the same day a year
        // later and 18 more.
        id = app.seed(test_record(1, u"ornek.com"_s, u"2026-04-01"_s, 383));
        app.start();
        app.frames(2);
        // One second more than the minute the refresh waits after start-up, so its request is out
        // when the constructor ends.
        pass(61'000);
    }
    void pass(qint64 ms) {
        // Small steps with a frame after each let timed work come due as it would in a running
        // app. A part of a step counts as a whole one: 250 ms makes three steps, 300 ms.
        for (qint64 t = 0; t < ms; t += 100) {
            app.clock.advance_ms(100);
            app.frames(1);
        }
    }
    void refresh_answers(const QString& body) {
        // A failed ASSERT leaves only this method; the test goes on with the failure recorded.
        ASSERT_TRUE(app.http.answer_next(body));
        app.frames(1);
    }
    void next_day() {
        // Jumps a day and a second at once, because stepping it would take 864,010 frames. The 35
        // seconds after it are stepped, and the day's request has to be out by their end.
        app.clock.advance_ms(24 * 60 * 60 * 1000 + 1000);
        app.frames(2);
        pass(35'000);
    }
    std::vector<platform::Notification> notices() const {
        std::vector<platform::Notification> out;
        // The scheduled list can hold reminders of the record too, so the identifier picks out the
        // notices. It gathers calls until forget_calls, which a test needs before it looks at a
        // later day alone.
        for (const platform::Notification& n : app.notifications.scheduled)
            if (reminders::is_change_notice(n.id))
                out.push_back(n);
        return out;
    }
    // Opens the record's detail panel as a tap on its row does and leaves it open; a test that
    // goes on to another day closes it with press_back.
    QString history() {
        shared().secilenhizmetID = id;
        shared().domaintiklandi = 1;
        app.frames(1);
        return app.text(u"dgp_gecmis");
    }
    SharedState& shared() { return app.shared(); }
    AppDriver app;
    int id = 0;
};

// Each change the registry reports between two refreshes is one line of the record's history and,
// where it matters, one notification at once; the same answer again adds nothing.
TEST(RegistryWatchFlow, EachChangeIsOneHistoryLineAndTheOnesThatMatterOneNotification) {
    Watch t;
    const QString lock = u"client transfer prohibited"_s;
    t.refresh_answers(answer(u"Iyi Kayit"_s, {u"ns1.iyi.net"_s, u"ns2.iyi.net"_s}, {lock}));
    EXPECT_TRUE(t.notices().empty()) << "the first answer only tells what is";
    EXPECT_EQ(t.history(), u"No changes seen yet");
    t.app.press_back();

    t.next_day();
    // Registrar, name servers, the lost lock and the new hold make four changes. Expiry and DNSSEC
    // are as in the first answer and add none.
    t.refresh_answers(answer(u"Baska Kayit"_s, {u"ns1.kotu.net"_s}, {u"client hold"_s}));
    const std::vector<platform::Notification> notices = t.notices();
    ASSERT_EQ(notices.size(), 4u);
    std::set<std::int32_t> ids;
    QStringList texts;
    for (const platform::Notification& n : notices) {
        ids.insert(n.id);
        texts.append(n.text);
        EXPECT_EQ(n.title, u"ornek.com: registry change");
        EXPECT_LE(n.fire_time, t.app.clock.now()) << "shown at once";
    }
    EXPECT_EQ(ids.size(), 4u) << "no notice replaces another";
    EXPECT_EQ(texts, (QStringList{u"Registrar changed: Iyi Kayit → Baska Kayit"_s,
                                  u"Name servers changed: ns1.iyi.net, ns2.iyi.net → ns1.kotu.net"_s,
                                  u"Transfer lock removed: the domain can be moved to another registrar"_s,
                                  u"On hold: the site is off the internet"_s}));
    const QStringList lines = t.history().split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    // All four lines carry the same day, so the order has to come from the order of writing: the
    // hold, reported last, stands first.
    EXPECT_EQ(lines.front(), u"3/15/2025: On hold: the site is off the internet") << "newest first";
    EXPECT_EQ(lines.back(), u"3/15/2025: Registrar changed: Iyi Kayit → Baska Kayit");
    t.app.press_back();

    t.app.notifications.forget_calls();
    t.next_day();
    t.refresh_answers(answer(u"Baska Kayit"_s, {u"ns1.kotu.net"_s}, {u"client hold"_s}));
    EXPECT_TRUE(t.notices().empty());
    EXPECT_EQ(t.history().split(u'\n').size(), 4);
    EXPECT_TRUE(t.app.notifications.cancelled.empty()) << "a notice stays until the user closes it";
}

// An expiry the registry moves earlier is noticed though the record keeps its date (an earlier date
// is never taken as a renewal), and only once.
TEST(RegistryWatchFlow, AnEarlierExpiryIsNoticedOnceAndTheRecordKeepsItsDate) {
    Watch t;
    // Even a first answer can notify: with no earlier registry expiry, 2025-05-01 is measured
    // against the record's 2026-04-01.
    t.refresh_answers(answer(u"Iyi Kayit"_s, {u"ns1.iyi.net"_s}, {}, u"2025-05-01"_s));
    ASSERT_EQ(t.notices().size(), 1u);
    EXPECT_EQ(t.notices().front().text, u"Expiry moved earlier: 4/1/2026 → 5/1/2025");
    EXPECT_EQ(t.app.stored(t.id).bittarih, u"2026-04-01");
    t.app.notifications.forget_calls();
    t.next_day();
    // Now the expiry of the first answer is the one to compare with, and an equal date is not
    // earlier. Measured against the record's unchanged date, the notice would return every day.
    t.refresh_answers(answer(u"Iyi Kayit"_s, {u"ns1.iyi.net"_s}, {}, u"2025-05-01"_s));
    EXPECT_TRUE(t.notices().empty());
}

// The history and the notices speak the interface language.
TEST(RegistryWatchFlow, TheHistoryReadsInTheInterfaceLanguage) {
    // Watch would seed the other language and start at once; here the history row has to be stored
    // before the start.
    AppDriver app;
    app.seed_language(0);
    app.http.answer_always(u"liste_oku"_s, u"[]"_s);
    const int id = app.seed(test_record(1, u"ornek.com"_s, u"2026-04-01"_s, 383));
    RecordingLog log;
    const QString folder = app.data_folder();
    veritabani db(folder, log, {});
    ASSERT_TRUE(
        db.gecmis_yaz({0, id, u"ornek.com"_s, QDateTime(QDate(2025, 3, 1), QTime(12, 0)).toSecsSinceEpoch(),
                       u"dnssec"_s, u"signed"_s, u"unsigned"_s}));
    app.start();
    app.frames(2);
    app.shared().secilenhizmetID = id;
    app.shared().domaintiklandi = 1;
    app.frames(1);
    EXPECT_EQ(app.text(u"dgp_gecmis"), u"1.03.2025: DNSSEC imzası kapatıldı");
    EXPECT_EQ(app.text(u"dtp_t17"), u"Kayıt değişiklikleri");
}

} // namespace

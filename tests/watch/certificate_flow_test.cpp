/*
 * Runs the whole app on a scripted clock with scripted certificate answers, and checks what the
 * panel, the list row and the pending notifications then say. Certificates seeds its records
 * before the start and moves the clock past the first checks, so a test begins with its questions
 * waiting in `asked`. The test answers them by host and port, lets about a second of frames pass,
 * and then reads the outcome. Time moves only when a test moves it, so the expected dates and day
 * counts are exact.
 */
#include "app_driver.h"
#include "test_record.h"
#include "tracking/reminder_plan.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::CertificateAnswer;

namespace {

// Tests give the end in local time and the answer carries the same instant in UTC. Both flags
// default to true, so a test names only the problem it wants.
CertificateAnswer served(const QDateTime& expires, bool trusted = true, bool name_matches = true) {
    CertificateAnswer a;
    a.outcome = CertificateAnswer::Outcome::Served;
    a.expires = expires.toUTC();
    a.issuer = u"Test CA"_s;
    a.names = {u"ornek.com"_s, u"www.ornek.com"_s};
    a.trusted = trusted;
    a.name_matches = name_matches;
    return a;
}

CertificateAnswer outcome(CertificateAnswer::Outcome o) {
    CertificateAnswer a;
    a.outcome = o;
    return a;
}

// Today is 2025-03-14, 14:30; the first checks start a minute after start-up.
struct Certificates {
    // Records are seeded before the start, so the app finds them when it comes up. The 61 seconds
    // carry the clock just past the minute after which the first checks begin.
    explicit Certificates(int records = 1) {
        app.seed_language(1);
        app.http.answer_always(u"liste_oku"_s, u"[]"_s);
        for (int i = 0; i < records; ++i)
            ids.push_back(app.seed(
                test_record(1, i == 0 ? u"ornek.com"_s : u"site%1.com"_s.arg(i), u"2026-04-01"_s, 383)));
        app.start();
        app.frames(2);
        pass(61'000);
    }
    // Goes in steps of 100 ms with a frame after each, so timed work gets its turn along the way;
    // 1'100 makes 11 frames. A bare advance_ms jumps the clock without running a frame, which is
    // why the tests follow a day's jump with a call to this.
    void pass(qint64 ms) {
        for (qint64 t = 0; t < ms; t += 100) {
            app.clock.advance_ms(100);
            app.frames(1);
        }
    }
    // Returns copies ordered by identifier, so a held result does not change with later
    // scheduling, and for a single record begin() is the reminder of slot 1.
    std::map<std::int32_t, platform::Notification> certificate_reminders() const {
        std::map<std::int32_t, platform::Notification> out;
        for (const auto& [id, n] : app.notifications.pending)
            if (reminders::is_certificate_reminder(id))
                out[id] = n;
        return out;
    }
    // Opens the first record's panel by setting the selection and the click flag directly, then
    // needs one frame before the text can be read. The panel stays open afterwards.
    QString panel() {
        app.shared().secilenhizmetID = ids.front();
        app.shared().domaintiklandi = 1;
        app.frames(1);
        return app.text(u"dgp_sertifika");
    }
    QString row_mark() {
        for (ui::Element* row : app.rows())
            if (AppDriver::row_text(*row, u"domain") == u"ornek.com")
                return AppDriver::row_text(*row, u"yenileme");
        // A text no real row shows, so a failed comparison tells a missing row from an empty mark.
        return u"(no row)"_s;
    }
    AppDriver app;
    std::vector<int> ids;
};

// A certificate nearing its end reminds 14, 7, 3 and 1 day before it, the row says its days while
// they are fewer than the domain's, and a renewed one (a later end) moves its reminders.
TEST(CertificateFlow, RemindersFollowTheCertificateAndARenewalMovesThem) {
    Certificates t;
    ASSERT_EQ(t.app.certificates.asked.size(), 1u);
    EXPECT_EQ(t.app.certificates.asked.front().host, u"ornek.com");
    EXPECT_EQ(t.app.certificates.asked.front().port, 443);
    ASSERT_TRUE(
        t.app.certificates.answer(u"ornek.com"_s, 443, served(QDateTime(QDate(2025, 4, 10), QTime(12, 0)))));
    // The answer is only delivered above; these frames let the app act on it before the reminders
    // are read.
    t.pass(1'100);

    std::map<std::int32_t, platform::Notification> held = t.certificate_reminders();
    ASSERT_EQ(held.size(), 4u);
    std::vector<QDate> days;
    for (const auto& [id, n] : held) {
        days.push_back(n.fire_time.date());
        EXPECT_EQ(n.fire_time.time(), QTime(10, 0));
        EXPECT_EQ(n.title, u"ornek.com: certificate reminder");
        // days has just grown, so its size is the slot number, 1 to 4. The check ties the order of
        // identifiers to the order of dates.
        EXPECT_EQ(id, *reminders::sertifika_kimligi(t.ids.front(), static_cast<int>(days.size())));
    }
    EXPECT_EQ(days, (std::vector<QDate>{QDate(2025, 3, 27), QDate(2025, 4, 3), QDate(2025, 4, 7),
                                        QDate(2025, 4, 9)}));
    EXPECT_EQ(held.begin()->second.text, u"Your site's certificate expires in 14 days. Plan its renewal.");
    // From 14 March to 10 April is 27 days, while the domain's end on 2026-04-01 is 383 days off,
    // so the certificate is the one the row mentions.
    EXPECT_EQ(t.row_mark(), u"Certificate: 27 days left");
    EXPECT_EQ(t.panel(), u"Valid and trusted\nValid until 4/10/2025 (27 days left)\nIssued by Test CA\n"
                         u"Covers ornek.com, www.ornek.com\nChecked on 3/14/2025");
    t.app.press_back();

    // The next day the site serves its renewed certificate.
    t.app.clock.advance_ms(24 * 60 * 60 * 1000);
    // The day was jumped without a frame, so these frames are what put the new question in
    // `asked`; without them there would be nothing to answer.
    t.pass(1'100);
    ASSERT_TRUE(
        t.app.certificates.answer(u"ornek.com"_s, 443, served(QDateTime(QDate(2025, 7, 9), QTime(12, 0)))));
    t.pass(1'100);
    held = t.certificate_reminders();
    ASSERT_EQ(held.size(), 4u);
    EXPECT_EQ(held.begin()->second.fire_time.date(), QDate(2025, 6, 25));
    // Today is now 15 March, and 9 July is 116 days on. Four reminders in all, the first on 25
    // June, show that the April ones were replaced and not added to.
    EXPECT_EQ(t.row_mark(), u"Certificate: 116 days left");

    // An unchanged answer a day later leaves them as they are.
    t.app.notifications.forget_calls();
    t.app.clock.advance_ms(24 * 60 * 60 * 1000);
    t.pass(1'100);
    ASSERT_TRUE(
        t.app.certificates.answer(u"ornek.com"_s, 443, served(QDateTime(QDate(2025, 7, 9), QTime(12, 0)))));
    t.pass(1'100);
    // Both lists are checked because cancelling and scheduling the same reminders again would
    // leave the pending set looking unchanged.
    EXPECT_TRUE(t.app.notifications.scheduled.empty());
    EXPECT_TRUE(t.app.notifications.cancelled.empty());
}

// Each problem is named in plain words; a name that serves nothing is tried again under "www.".
TEST(CertificateFlow, ProblemsAreNamedAndTheWwwNameIsTriedWhenTheNameServesNothing) {
    using O = CertificateAnswer::Outcome;
    const QDateTime later(QDate(2025, 9, 1), QTime(0, 0));
    struct Case {
        const char* what;
        CertificateAnswer own;
        std::optional<CertificateAnswer> www;
        QString first_line;
    };
    const Case cases[] = {
        {"expired", served(QDateTime(QDate(2025, 3, 1), QTime(0, 0))), std::nullopt,
         u"The certificate has expired"_s},
        {"wrong name", served(later, true, false), std::nullopt, u"Not valid for this name"_s},
        {"untrusted", served(later, false, true), std::nullopt, u"Untrusted chain"_s},
        {"unreachable", outcome(O::Unreachable), outcome(O::Unreachable), u"The host cannot be reached"_s},
        {"no certificate", outcome(O::NoCertificate), outcome(O::Unreachable), u"No certificate served"_s},
        {"served under www", outcome(O::NoCertificate), served(later), u"Valid and trusted"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Certificates t;
        ASSERT_TRUE(t.app.certificates.answer(u"ornek.com"_s, 443, c.own));
        // No frame runs between the two answers, so the www question has to be asked while the
        // first answer is being handled.
        if (c.www) {
            ASSERT_TRUE(t.app.certificates.answer(u"www.ornek.com"_s, 443, *c.www));
        }
        EXPECT_TRUE(t.app.certificates.asked.empty());
        t.pass(1'100);
        EXPECT_EQ(t.panel().split(u'\n').front(), c.first_line);
    }
}

// An answer that comes after its record was deleted touches nothing: no row is kept, no reminder set.
TEST(CertificateFlow, AnAnswerForADeletedRecordIsDropped) {
    Certificates t;
    ASSERT_EQ(t.app.certificates.asked.size(), 1u);
    t.app.context().db.delete_hizmet(t.ids.front());
    t.app.app().screen().controller().hizmet_degerlendirme();
    // The question outlives the record, so answering it still succeeds. Dropping the result is
    // therefore up to the code that receives the answer.
    ASSERT_TRUE(
        t.app.certificates.answer(u"ornek.com"_s, 443, served(QDateTime(QDate(2025, 4, 10), QTime(12, 0)))));
    t.pass(1'100);
    EXPECT_TRUE(t.app.context().db.sertifika_oku().empty());
    EXPECT_TRUE(t.certificate_reminders().empty());
}

// No more than eight checks are on their way at once, however many records are due.
TEST(CertificateFlow, AtMostEightChecksAtOnce) {
    Certificates t(20);
    EXPECT_EQ(t.app.certificates.asked.size(), 8u);
    // Twenty records at eight a time need three rounds, 8 + 8 + 4. The bound of five ends the loop
    // even if questions kept coming.
    for (int round = 0; round < 5 && !t.app.certificates.asked.empty(); ++round) {
        while (!t.app.certificates.asked.empty()) {
            // Copied, because answering takes the question out of `asked`.
            const auto first = t.app.certificates.asked.front();
            t.app.certificates.answer(first.host, first.port,
                                      served(QDateTime(QDate(2025, 9, 1), QTime(0, 0))));
        }
        t.pass(1'100);
        EXPECT_LE(t.app.certificates.asked.size(), 8u);
    }
    // Twenty answers for twenty records: none was skipped and none was asked twice.
    EXPECT_EQ(t.app.certificates.answered, 20);
    t.pass(10'000);
    EXPECT_TRUE(t.app.certificates.asked.empty()) << "checked once a day";
}

// The switch on the panel, kept by its update button, cancels the record's certificate reminders; an
// added host is checked at once; a start after that keeps what the records call for.
TEST(CertificateFlow, TheSwitchAndAnAddedHostAndAStartAfterThem) {
    Certificates t;
    ASSERT_TRUE(
        t.app.certificates.answer(u"ornek.com"_s, 443, served(QDateTime(QDate(2025, 5, 1), QTime(0, 0)))));
    t.pass(1'100);
    ASSERT_EQ(t.certificate_reminders().size(), 4u);

    t.panel();
    EXPECT_TRUE(t.app.element(u"toggle_dgp_sertifika").on());
    t.app.element(u"dgp_sertifika_adresi").set_text(u"mail.ornek.com:465"_s);
    t.app.press(u"sertifika_ekle_buton");
    // Only the added host is asked for. The record's own certificate was answered moments ago and
    // is not due again.
    ASSERT_EQ(t.app.certificates.asked.size(), 1u);
    EXPECT_EQ(t.app.certificates.asked.front().host, u"mail.ornek.com");
    EXPECT_EQ(t.app.certificates.asked.front().port, 465);
    t.app.element(u"dgp_sertifika_adresi").set_text(u"not a host"_s);
    t.app.press(u"sertifika_ekle_buton");
    EXPECT_EQ(t.app.text(u"kullaniciuyaripaneli_mesaj"),
              u"That is no host:port. Type, for example, mail.example.com:465.");

    t.panel();
    // The toggle alone is not enough; the update button pressed next is what stores the choice and
    // cancels the reminders.
    t.app.element(u"toggle_dgp_sertifika").set_on(false);
    t.app.press(u"domain_guncelle_buton");
    EXPECT_TRUE(t.certificate_reminders().empty());

    // Switched on again, and the reminders brought in line at a start: they are there once.
    t.panel();
    t.app.element(u"toggle_dgp_sertifika").set_on(true);
    t.app.press(u"domain_guncelle_buton");
    ASSERT_EQ(t.certificate_reminders().size(), 4u);
    t.app.notifications.forget_calls();
    // Calls the start-up reconciliation directly on the running app. The recorded calls were
    // cleared just before, so a cancellation seen below can only come from here.
    EXPECT_TRUE(t.app.app().screen().controller().hatirlatmalari_uzlastir());
    EXPECT_TRUE(t.app.notifications.cancelled.empty()) << "the records call for them";
    EXPECT_EQ(t.certificate_reminders().size(), 4u);
}

} // namespace

/*
 * Checks the certificate rules mostly as plain functions given fixed dates: reading a typed host,
 * numbering reminders, and choosing which to schedule or cancel. The numbering links the parts,
 * since a reminder's identifier is built from its record and slot and must lead back to both. The
 * last test joins them in a run without a window, with a real database, a scripted clock and
 * scripted answers.
 */
#include "app_driver.h"
#include "test_record.h"
#include "tracking/reminder_plan.h"
#include "watch/certificate_reminders.h"
#include "watch/certificate_rules.h"
#include "watch/due_checks.h"

#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// What the user types as another host to check.
TEST(CertificateRules, AHostAndPortAsTyped) {
    // Outer spaces are trimmed, capitals are lowered and a missing port becomes 443. Ports run
    // from 1 to 65535, so both neighbours of that range are refused, as are a name without a dot,
    // a label starting with a hyphen, a full URL and a space inside the name.
    const std::pair<QString, std::optional<std::pair<QString, int>>> cases[] = {
        {u"mail.example.com:465"_s, std::pair{u"mail.example.com"_s, 465}},
        {u"  API.Example.COM "_s, std::pair{u"api.example.com"_s, 443}},
        {u"a-b.example.co.uk:8443"_s, std::pair{u"a-b.example.co.uk"_s, 8443}},
        {u"example.com:0"_s, std::nullopt},
        {u"example.com:65536"_s, std::nullopt},
        {u"localhost:443"_s, std::nullopt},
        {u"-bad.example.com"_s, std::nullopt},
        {u"https://example.com/"_s, std::nullopt},
        {u"exa mple.com"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(watch::host_and_port(typed), expected) << typed.toStdString();
}

// The certificate reminders have identifiers of their own: none is a record's slot or a change's
// notice, and no two records or slots share one.
TEST(CertificateRules, ReminderIdentifiersAreTheirOwn) {
    std::set<std::int32_t> seen;
    // The neighbouring IDs would expose an overlap between one record's slot 4 and the next one's
    // slot 1. 407'740'000 is the largest ID that gets an identifier; one more yields none, as
    // checked after the loop.
    for (const int ID : {1, 2, 189'999, 190'000, 190'001, 2147, 2148, 407'740'000}) {
        for (int slot = 1; slot <= 4; ++slot) {
            const auto id = reminders::sertifika_kimligi(ID, slot);
            ASSERT_TRUE(id) << ID;
            EXPECT_TRUE(reminders::is_certificate_reminder(*id));
            EXPECT_FALSE(reminders::is_change_notice(*id));
            EXPECT_TRUE(seen.insert(*id).second) << ID << " " << slot;
            // The identifier must be reversible, since a notification may have nothing else to
            // tell its record and slot.
            EXPECT_EQ(reminders::sertifika_yeri(*id), (reminders::SertifikaYeri{ID, slot}))
                << ID << " " << slot;
        }
    }
    EXPECT_FALSE(reminders::sertifika_kimligi(407'740'001, 1));
    // The ordinary identifiers depend on the time of day as well, so the first and last times of
    // the day are tried along with 10:00.
    for (const int ID : {1, 999, 2147})
        for (const QTime time : {QTime(0, 0), QTime(23, 59, 59), QTime(10, 0)})
            for (int slot = 1; slot <= 4; ++slot) {
                EXPECT_FALSE(reminders::is_certificate_reminder(*reminders::kimlik(ID, time, slot)));
                EXPECT_FALSE(reminders::sertifika_yeri(*reminders::kimlik(ID, time, slot)));
            }
    // No record's: a change's notice, a large record's slot, and what lies below the first million.
    for (const std::int32_t id : {reminders::kChangeNoticeFirstId, -9, 0, 240'000, 999'999})
        EXPECT_FALSE(reminders::sertifika_yeri(id)) << id;
}

// A certificate's reminders are those still to come, at the reminders' time of day.
TEST(CertificateRules, OnlyTheRemindersStillToCome) {
    // With an end on 20 March, 14 and 7 days before are 6 and 13 March, both past. That leaves 17
    // and 19 March.
    const QDateTime now(QDate(2025, 3, 14), QTime(14, 30));
    watch::CertificateTexts texts{u": certificate"_s, {u"14"_s, u"7"_s, u"3"_s, u"1"_s}, QTime(10, 0)};
    const qint64 ends = QDateTime(QDate(2025, 3, 20), QTime(8, 0)).toSecsSinceEpoch();
    const auto held = watch::certificate_reminders(7, u"ornek.com"_s, ends, watch::moment_of(now), texts);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].fire_time, QDateTime(QDate(2025, 3, 17), QTime(10, 0)));
    // The text goes with the slot and not with the place in the result: the first reminder held is
    // slot 3, so it takes the third text.
    EXPECT_EQ(held[0].text, u"3");
    EXPECT_EQ(held[1].fire_time, QDateTime(QDate(2025, 3, 19), QTime(10, 0)));
    EXPECT_EQ(held[1].title, u"ornek.com: certificate");
}

// A record's reminders made anew never cancel what they schedule: a device may cancel after it schedules.
TEST(CertificateRules, RemindersMadeAnewNeverCancelWhatTheySchedule) {
    hizmetTablosu record = test_record(1, u"ornek.com"_s, u"2026-04-01"_s, 383);
    record.ID = 7;
    // With no stored rows given, the list still starts with an entry for the record's own name,
    // which is filled in here as if it had been served.
    SertifikaKaydi own = watch::certificates_of(record, {}).front();
    own.sonuc = SertifikaKaydi::Sunuldu;
    own.denendi = 1;
    own.bitis = QDateTime(QDate(2025, 3, 20), QTime(8, 0)).toSecsSinceEpoch();
    const watch::Moment now = watch::moment_of(QDateTime(QDate(2025, 3, 14), QTime(14, 30)));
    const watch::CertificateTexts texts{u": c"_s, {u"14"_s, u"7"_s, u"3"_s, u"1"_s}, QTime(10, 0)};
    const watch::ReminderChange on = watch::record_reminders(record, {own}, {}, now, texts);
    ASSERT_EQ(on.schedule.size(), 2u);
    // Slots 1 and 2 fall on days already past and are cancelled, while 3 and 4 are scheduled. The
    // two lists share no identifier, so the order in which a device carries them out cannot lose a
    // reminder.
    EXPECT_EQ(on.cancel, (std::vector<std::int32_t>{*reminders::sertifika_kimligi(record.ID, 1),
                                                    *reminders::sertifika_kimligi(record.ID, 2)}));
    // The false entry switches this record's reminders off: all four slots are cancelled, whether
    // or not their day has passed.
    const watch::ReminderChange off =
        watch::record_reminders(record, {own}, {{record.ID, record.domain, false}}, now, texts);
    EXPECT_TRUE(off.schedule.empty());
    EXPECT_EQ(off.cancel.size(), 4u);
}

// A timer's run without a window checks what is due, a few at most, and a renewal found there moves
// the reminders as the window's checks do.
TEST(CertificateRules, ARunWithoutAWindowChecksAFewAndFollowsARenewal) {
    // The app is never started here, so no window asks for checks. It supplies the seeded folder,
    // the clock and the scripted answers, and the run opens that folder through a connection of
    // its own.
    AppDriver app;
    app.seed_language(1);
    const int first = app.seed(test_record(1, u"ornek.com"_s, u"2026-04-01"_s, 383));
    for (int i = 0; i < 5; ++i)
        app.seed(test_record(1, u"site%1.com"_s.arg(i), u"2026-04-01"_s, 383));
    app.seed(test_record(2, u"hesap"_s, u"2026-04-01"_s, 383));
    const QString folder = app.data_folder();
    RecordingLog log;
    veritabani db(folder, log, {});
    Localizations texts(test_assets_folder() + u"/lang"_s, log);
    NotificationManager manager(app.notifications);
    platform::CertificateAnswer a;
    a.outcome = platform::CertificateAnswer::Outcome::Served;
    a.expires = QDateTime(QDate(2025, 4, 30), QTime(0, 0)).toUTC();
    a.trusted = a.name_matches = true;
    // The limit of 3 is below the six domains seeded, so it is what ends the run. The callback
    // takes the place of real waiting: it moves the clock by the time asked for and answers
    // whatever is outstanding, without which the run would get no answers.
    const int checked = watch::toplu_denetle(db, texts, app.clock, app.certificates, log, manager,
                                             QTime(10, 0), 3, 60'000, [&](qint64 ms) {
                                                 app.clock.advance_ms(ms);
                                                 while (!app.certificates.asked.empty()) {
                                                     const auto q = app.certificates.asked.front();
                                                     app.certificates.answer(q.host, q.port, a);
                                                 }
                                             });
    EXPECT_EQ(checked, 3);
    // Only checked certificates leave a row; the domains beyond the limit have none yet.
    EXPECT_EQ(db.sertifika_oku().size(), 3u);
    int reminders_held = 0;
    for (const auto& [id, n] : app.notifications.pending)
        reminders_held += reminders::is_certificate_reminder(id) ? 1 : 0;
    // The end on 30 April is far enough ahead for all four slots, so three certificates give 3 × 4
    // = 12.
    EXPECT_EQ(reminders_held, 12) << "four for each certificate found";
    EXPECT_TRUE(app.notifications.pending.contains(*reminders::sertifika_kimligi(first, 1)));
}

} // namespace

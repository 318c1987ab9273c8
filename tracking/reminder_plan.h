#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The reminders of a record: slots 1 to 4 fire 3, 7, 15 and 30 days before its expiry. Nothing here
// knows the screen or the device; the controller carries out what these functions decide.
namespace reminders {

inline constexpr int kSlots = 4;
inline constexpr std::array<int, kSlots> kLeadDays = {3, 7, 15, 30};

using Flags = std::array<bool, kSlots>;
using Identifiers = std::array<std::int32_t, kSlots>;

// The lead-time rule. Slot 1 follows its toggle (every flow has refused R below 3 first); slots 2 to
// 4 are dropped when the expiry is no further away than their lead time.
struct LeadTimeResult {
    Flags slots{};
    bool shortened = false; // a toggle that was on had to be switched off
};
LeadTimeResult sure_kurali(int R, const Flags& toggles);

// The scheduler identifier of slot `slot` (1..4) of record `ID`, saved or updated at `time_of_day`.
// Records up to ID 2147 use the record's digits followed by HHmmss, plus slot - 1: the seconds never
// exceed 59, so no two records (or slots) share one. Larger IDs would overflow 32 bits that way; they
// get -(4 * ID + slot - 1), negative so that it never equals an identifier of the first kind, and
// distinct for every record and slot up to ID 536,870,911. Beyond that 32 bits cannot hold four
// identifiers per record: none is given.
std::optional<std::int32_t> kimlik(int ID, QTime time_of_day, int slot);
inline constexpr int kLargestTimedID = 2147;
inline constexpr int kLargestID = 536'870'911;
// Identifiers the rule above never gives (no time of day is 24:00:00 or later, so none ends in
// 240000 or more past 2147 million): the notifications of registry changes take them in turn. They are
// no reminder of a record's slot, so bringing the reminders in line with the records leaves them be.
inline constexpr std::int32_t kChangeNoticeFirstId = 2'147'240'000;
inline constexpr bool is_change_notice(std::int32_t id) {
    return id >= kChangeNoticeFirstId;
}
// The certificate reminders of a record, slots 1 to 4, take the rest of what no time of day gives,
// below the notices: the four of record ID follow one another from 1,000,000 + 240,000 on, 760,000 to
// each million, up to record 407,740,000. They depend on the record alone, so they need not be stored.
std::optional<std::int32_t> sertifika_kimligi(int ID, int slot);
// The record and slot a certificate reminder's identifier was given for; none for any other identifier.
struct SertifikaYeri {
    int ID = 0;
    int slot = 0; // 1..4
    bool operator==(const SertifikaYeri&) const = default;
};
std::optional<SertifikaYeri> sertifika_yeri(std::int32_t id);
inline constexpr bool is_certificate_reminder(std::int32_t id) {
    return id > 0 && id % 1'000'000 >= 240'000 && !is_change_notice(id);
}

// `time_of_day` (10:00 unless the user chose another) local time, R - lead days after today: the day
// `lead` days before an expiry R days away. Built from the calendar date, so that a daylight-saving
// change in between does not move the hour; `now` gives today and its time zone.
QDateTime fire_time(const QDateTime& now, int R, int lead, QTime time_of_day = QTime(10, 0));

// What a record's reminders say: the title suffix and the four bodies of its kind; and when in the day
// they are shown.
struct Texts {
    QString title_suffix;
    std::array<QString, kSlots> bodies;
    QTime time_of_day = QTime(10, 0);
};

struct Scheduled {
    int slot = 0; // 1..4
    std::int32_t id = 0;
    QDateTime time;
    QString title;
    QString text;
};

// The calls a plan makes: cancel these, schedule those, and store the identifiers given in `store`
// (nothing for the slots that keep theirs).
struct Plan {
    std::vector<std::int32_t> cancel;
    std::vector<Scheduled> schedule;
    std::array<std::optional<std::int32_t>, kSlots> store;
    // Slots that were on but got no identifier (IDs beyond `kLargestID`).
    std::vector<int> unscheduled;
};

struct Request {
    int ID = 0;
    int R = 0;
    Flags slots{}; // as left by the lead-time rule
    QString name;  // as shown in the panel, untrimmed
    Texts texts;
    QDateTime now;        // the local time of the save or update
    Identifiers stored{}; // of the record as held (update only)
};

// After an insert: every slot that is on gets a new identifier. `notify`: schedule them too (the
// identifiers are stored either way).
Plan olusturma_plani(const Request& request, bool notify);
// After an update: cancel every stored identifier; schedule each slot that is on, under its stored
// identifier when it has one, else under a new one that is then stored.
Plan guncelleme_plani(const Request& request);
// After a deletion: cancel every stored identifier.
Plan silme_plani(const Identifiers& stored);

} // namespace reminders

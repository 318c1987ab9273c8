#pragma once

#include "platform/scheduler.h"
#include "refresh/next_records.h"
#include "refresh/pacing.h"
#include "refresh/refresh_answer.h"
#include "storage/veritabani.h"
#include "tracking/notification_manager.h"
#include "tracking/reminder_plan.h"
#include "watch/change_notice.h"

#include <functional>
#include <optional>

namespace yenileme {

// Looks the due domains up again through the server, one at a time at the pace of `Tempo`, and
// applies each answer: a renewal rewrites the record and redoes its reminders by the update plan,
// in one transaction with the record's refresh state, so that an interruption leaves every record
// as it was or as it is to be.
class Yenileyici {
public:
    struct Baglam {
        veritabani& db;
        platform::Scheduler& scheduler;
        platform::Clock& clock;
        platform::Log& log;
        NotificationManager& notifications;
        QString server_url;
    };
    // `kayitlar`: the records as last read, which the refresh chooses from; `metinler`: what a
    // domain's reminders say in the current language; `gosterildi`: told of every answer applied;
    // `bildirim`: what the notification of a registry change says.
    Yenileyici(Baglam baglam, Durumlar& durumlar, std::function<const RecordList&()> kayitlar,
               std::function<reminders::Texts()> metinler, std::function<void(const Karar&)> gosterildi,
               watch::NoticeWords bildirim);

    // Refreshes while the app runs: never ends. With `en_cok`, asks for at most that many records and
    // ends when none is due, or when the server is in trouble.
    platform::Task calis(std::optional<int> en_cok = std::nullopt);
    bool bitti() const { return bitti_; }
    const Tempo& tempo() const { return tempo_; }

    // Judges and applies one answer for `kayit` now.
    Karar uygula(const hizmetTablosu& kayit, const QString& cevap);
    // Keeps a state (the add flows and the detail panel write theirs here too); false when the write failed.
    bool kaydet(const YenilemeDurumu& durum);

private:
    const hizmetTablosu* bul(int ID) const;
    void yenilendi(Karar& karar);
    // The answer's registry changes kept in the record's history, inside the caller's transaction;
    // and, once that is committed, each that matters notified at once.
    std::vector<GecmisKaydi> gecmise_yaz(const Karar& karar);
    void bildir(const std::vector<GecmisKaydi>& bildirilecek);

    Baglam baglam_;
    Durumlar& durumlar_;
    std::function<const RecordList&()> kayitlar_;
    std::function<reminders::Texts()> metinler_;
    std::function<void(const Karar&)> gosterildi_;
    watch::NoticeWords bildirim_;
    Tempo tempo_;
    bool bitti_ = false;
};

} // namespace yenileme

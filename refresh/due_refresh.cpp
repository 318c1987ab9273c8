/*
 * Refreshes the due domains, or sets the reminders again, from the database alone, without a
 * window. The refresh loads records and states into local copies, lends them to a Yenileyici, and
 * drives its coroutine on a scheduler of its own until it ends or the time is up. Answers come
 * back through callbacks that keep the local records current.
 */
#include "refresh/due_refresh.h"

#include "platform/scheduler.h"
#include "refresh/refresher.h"
#include "tracking/reminder_reconcile.h"
#include "watch/due_checks.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace yenileme {
namespace {

// What a record's reminders say: the title suffix (line 49) and the bodies of slots 1 to 4, lines 50 to
// 53 for a domain and 54 to 57 for a hosting account, as the screen's localization keeps them.
reminders::Texts reminder_texts(Localizations& texts, int dil, bool domain) {
    // A stored language outside the known range falls back to 1 rather than index past the texts.
    const int lang = dil >= 0 && dil < Localizations::kLanguageCount ? dil : 1;
    const int first = domain ? 50 : 54;
    return {texts.language(lang, 49),
            {texts.language(lang, first), texts.language(lang, first + 1), texts.language(lang, first + 2),
             texts.language(lang, first + 3)}};
}

} // namespace

int toplu_yenile(veritabani& db, Localizations& texts, platform::Clock& clock, platform::Http& http,
                 platform::Log& log, NotificationManager& notifications, const QString& server_url, QTime at,
                 int en_cok, qint64 sure_ms, const std::function<void(qint64 ms)>& bekle) {
    // Declared before the Yenileyici, which holds durumlar by reference and reads kayitlar through
    // a callback, so both must outlive it.
    RecordList kayitlar;
    Durumlar durumlar;
    int dil = 1;
    try {
        db.ayar_oku(dil);
        kayitlar = db.kayitlar();
        for (YenilemeDurumu& d : db.yenileme_oku())
            durumlar[d.ID] = std::move(d);
    } catch (const std::exception& e) {
        log.error(u"No refresh: "_s + QString::fromUtf8(e.what()));
        return 0;
    }
    int asked = 0;
    const int lang = dil >= 0 && dil < Localizations::kLanguageCount ? dil : 1;
    const watch::LineOf line = [&texts, lang](int n) { return texts.language(lang, n); };
    const DisplayedValues gosterim(lang, line);
    platform::Scheduler scheduler(clock, http, log);
    Yenileyici yenileyici(
        {db, scheduler, clock, log, notifications, server_url}, durumlar,
        [&kayitlar]() -> const RecordList& { return kayitlar; },
        [&] {
            reminders::Texts domain = reminder_texts(texts, dil, true);
            domain.time_of_day = at;
            return domain;
        },
        [&](const Karar& karar) {
            // Reached once an answer has been judged and its state stored, "hata" included. The
            // local record is then replaced, so the next pick of a due name sees the new dates.
            ++asked;
            const auto found = std::ranges::find(kayitlar, karar.kayit.ID, &hizmetTablosu::ID);
            if (found != kayitlar.end())
                kayitlar.replace(static_cast<std::size_t>(found - kayitlar.begin()), karar.kayit);
        },
        [&](const GecmisKaydi& change) { return watch::change_notice(change, line, gosterim); });
    // Given a limit, the coroutine also ends when nothing is due or at the first empty or "hata"
    // answer, instead of waiting and trying on.
    scheduler.start(yenileyici.calis(en_cok));
    // Measured on the monotonic clock, so that a change of the wall clock cannot stretch or cut
    // the run.
    const qint64 end = clock.monotonic_ms() + sure_ms;
    while (!yenileyici.bitti() && clock.monotonic_ms() < end) {
        scheduler.run();
        if (yenileyici.bitti())
            break;
        const qint64 left = end - clock.monotonic_ms();
        // Waits until the scheduler's next due time, or 100 ms if it has none, but not past the
        // deadline: due in 1000 ms with 300 left waits 300. The upper bound is held at 1 or more
        // because run() may have used up the time, and clamp needs its bounds in order.
        bekle(std::clamp<qint64>(scheduler.due_in_ms().value_or(100), 1, std::max<qint64>(left, 1)));
    }
    return asked;
}

bool hatirlatmalari_yeniden_kur(veritabani& db, Localizations& texts, platform::Clock& clock,
                                platform::Log& log, NotificationManager& notifications, QTime at) {
    int dil = 1;
    try {
        db.ayar_oku(dil);
    } catch (const std::exception& e) {
        // Without the settings no reminder is touched.
        log.error(u"The reminders cannot be set again: "_s + QString::fromUtf8(e.what()));
        return false;
    }
    reminders::Texts domain = reminder_texts(texts, dil, true);
    reminders::Texts hosting = reminder_texts(texts, dil, false);
    domain.time_of_day = hosting.time_of_day = at;
    return reminders::uzlastir(db, notifications, log, clock.now(), domain, hosting,
                               watch::stored_language_reminders(db, texts, clock, log, at))
        .ok;
}

} // namespace yenileme

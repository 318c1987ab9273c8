/*
 * Runs due certificate checks and works out reminders without a screen, using the stored language.
 * The records and switches are read once up front; the checker is then stepped until it is idle or
 * time runs out, with `bekle` called between steps so that answers can arrive. Each commit
 * compares the rows before and after it and passes on only the reminders that change.
 */
#include "watch/due_checks.h"

#include "watch/certificate_checker.h"
#include "watch/certificate_reminders.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace watch {
namespace {

constexpr qint64 kStepMs = 100;

std::function<QString(int)> stored_language(veritabani& db, Localizations& texts) {
    int dil = 1;
    db.ayar_oku(dil);
    // A stored number outside the known languages falls back to 1. The returned function refers to
    // `texts`, which must outlive it.
    const int lang = dil >= 0 && dil < Localizations::kLanguageCount ? dil : 1;
    return [&texts, lang](int line) { return texts.language(lang, line); };
}

} // namespace

int toplu_denetle(veritabani& db, Localizations& texts, platform::Clock& clock,
                  platform::CertificateProbe& probe, platform::Log& log, NotificationManager& notifications,
                  QTime at, int en_cok, qint64 sure_ms, const std::function<void(qint64 ms)>& bekle) {
    // Declared before the checker, whose callbacks refer to these until it is destroyed.
    RecordList records;
    Switches switches;
    std::function<QString(int)> line;
    try {
        records = db.kayitlar();
        switches = db.sertifika_hatirlatma_oku();
        line = stored_language(db, texts);
    } catch (const std::exception& e) {
        log.error(u"No certificate checks: "_s + QString::fromUtf8(e.what()));
        return 0;
    }
    CertificateChecker checker(
        {db, probe, clock, log}, [&records]() -> const RecordList& { return records; },
        [&](const std::vector<SertifikaKaydi>& before) {
            // `before` holds the rows as they were, while `checker.rows()` already gives the new
            // ones.
            const ReminderChange change = after_checks(records, before, checker.rows(), switches, clock.now(),
                                                       certificate_texts(line, at));
            if ((!change.schedule.empty() || !change.cancel.empty()) &&
                !notifications.change(change.schedule, change.cancel))
                log.error(u"The certificate reminders were not kept; they follow at the next start."_s);
        });
    if (!checker.load())
        return 0;
    checker.limit(en_cok);
    // Taken from the monotonic clock, so setting the device's time neither shortens nor extends
    // the run.
    const qint64 end = clock.monotonic_ms() + sure_ms;
    checker.step();
    while (!checker.idle() && clock.monotonic_ms() < end) {
        // With 5000 ms left it waits 100, with 40 left it waits 40. The lower bound covers the
        // deadline passing after the loop's test, which would otherwise give zero or a negative
        // wait.
        bekle(std::clamp<qint64>(end - clock.monotonic_ms(), 1, kStepMs));
        checker.step();
    }
    return checker.started();
}

reminders::Derived stored_language_reminders(veritabani& db, Localizations& texts, platform::Clock& clock,
                                             platform::Log& log, QTime at) {
    // A read that throws is logged and yields an empty result instead of reaching the caller.
    try {
        std::vector<hizmetTablosu> records;
        db.hizmet_oku(records);
        return wanted_reminders(records, db.sertifika_oku(), db.sertifika_hatirlatma_oku(), clock.now(),
                                certificate_texts(stored_language(db, texts), at));
    } catch (const std::exception& e) {
        log.error(u"The certificate reminders cannot be worked out: "_s + QString::fromUtf8(e.what()));
        return {};
    }
}

} // namespace watch

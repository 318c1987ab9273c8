#include "refresh/due_refresh.h"

#include "platform/scheduler.h"
#include "refresh/refresher.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace yenileme {
namespace {

// What a domain's reminders say: the title suffix and the bodies of slots 1 to 4, lines 49 to 53, as
// the screen's localization keeps them.
reminders::Texts domain_texts(Localizations& texts, int dil) {
    const int lang = dil >= 0 && dil < Localizations::kLanguageCount ? dil : 1;
    return {texts.language(lang, 49),
            {texts.language(lang, 50), texts.language(lang, 51), texts.language(lang, 52),
             texts.language(lang, 53)}};
}

} // namespace

int toplu_yenile(veritabani& db, Localizations& texts, platform::Clock& clock, platform::Http& http,
                 platform::Log& log, NotificationManager& notifications, const QString& server_url,
                 int en_cok, qint64 sure_ms, const std::function<void(qint64 ms)>& bekle) {
    std::vector<hizmetTablosu> kayitlar;
    Durumlar durumlar;
    int dil = 1;
    try {
        db.ayar_oku(dil);
        db.hizmet_oku(kayitlar);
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
        [&kayitlar]() -> const std::vector<hizmetTablosu>& { return kayitlar; },
        [&] { return domain_texts(texts, dil); },
        [&](const Karar& karar) {
            ++asked;
            const auto found = std::ranges::find(kayitlar, karar.kayit.ID, &hizmetTablosu::ID);
            if (found != kayitlar.end())
                *found = karar.kayit;
        },
        [&](const GecmisKaydi& change) { return watch::change_notice(change, line, gosterim); });
    scheduler.start(yenileyici.calis(en_cok));
    const qint64 end = clock.monotonic_ms() + sure_ms;
    while (!yenileyici.bitti() && clock.monotonic_ms() < end) {
        scheduler.run();
        if (yenileyici.bitti())
            break;
        const qint64 left = end - clock.monotonic_ms();
        bekle(std::clamp<qint64>(scheduler.due_in_ms().value_or(100), 1, std::max<qint64>(left, 1)));
    }
    return asked;
}

} // namespace yenileme

#include "refresh/refresher.h"
#include "refresh/status_words.h"
#include "shell/fatura_listeleme.h"
#include "shell/menuhareket.h"
#include "shell/panel_state.h"
#include "watch/certificate_checker.h"
#include "watch/change_notice.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The first request waits until start-up's own requests and the first evaluation are done.
constexpr double kIlkBekleme = 60.0;

} // namespace

menuhareket::~menuhareket() = default;

void menuhareket::yenilemeyi_baslat() {
    try {
        shared.yenileme.clear();
        for (YenilemeDurumu& d : db.yenileme_oku())
            shared.yenileme[d.ID] = std::move(d);
    } catch (const std::exception& e) {
        // The records are still tracked as before; only their dates are not refreshed.
        context_.platform.log.error(u"The refresh state cannot be read: "_s + QString::fromUtf8(e.what()));
        return;
    }
    yenileyici_ = std::make_unique<yenileme::Yenileyici>(
        yenileme::Yenileyici::Baglam{db, scheduler_, context_.platform.clock, context_.platform.log,
                                     notifications_, context_.server_url},
        shared.yenileme, [this]() -> const RecordList& { return shared.hizmetler; },
        [this] { return hatirlatma_metinleri(true); },
        [this](const yenileme::Karar& karar) { yenileme_gosterildi(karar); },
        [this](const GecmisKaydi& change) {
            return watch::change_notice(change, izleme_satiri(), shared.gosterim);
        });
    scheduler_.start([](menuhareket& self) -> platform::Task {
        co_await self.scheduler_.pause(kIlkBekleme);
        self.scheduler_.start(self.yenileyici_->calis());
    }(*this));
}

// The record as read and as listed follow the answer, and its row is rewritten in place: the list
// keeps its place, and nothing else is read again.
void menuhareket::yenileme_gosterildi(const yenileme::Karar& karar) {
    const hizmetTablosu& r = karar.kayit;
    const auto found = std::ranges::find(shared.hizmetler, r.ID, &hizmetTablosu::ID);
    if (found != shared.hizmetler.end())
        shared.hizmetler.replace(static_cast<std::size_t>(found - shared.hizmetler.begin()), r);
    // A panel open on the record follows what the registry said, so that its update cannot write the
    // old dates back; its reminder toggles stay as the user left them. The copy it holds takes the
    // stored identifiers too, so that its update reschedules under them.
    for (hizmetTablosu& held : shared.eldekihizmet) {
        if (held.ID != r.ID)
            continue;
        held = r;
        if (domaindetaypaneli.active() && shared.gosterilenpanel == kDomainDetail) {
            dgp_register.set_text(r.register_);
            dgp_bastarih.set_text(shared.gosterim.date(r.bastarih));
            dgp_bittarih.set_text(shared.gosterim.date(r.bittarih));
            dgp_kalangunsayisi.set_text(QString::number(r.kalangunsayisi));
            yenileme_acildi(r);
        }
    }
    faturaListeleme::kaydi_yenile(shared, r);
}

void menuhareket::yenileme_eklendi(bool domain, bool elle) {
    if (!yenileyici_)
        return;
    try {
        YenilemeDurumu durum;
        durum.ID = db.soneklenenID_bul();
        // A domain's dates were just given by the registry, or its registration confirmed where the
        // user picked the expiry; a hosting account's were typed by hand.
        durum.elle = !domain || elle;
        if (domain)
            durum.dogrulandi = context_.platform.clock.now().toSecsSinceEpoch();
        yenileyici_->kaydet(durum);
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The new record's refresh state failed: "_s +
                                    QString::fromUtf8(e.what()));
    }
}

// Opening the record is seeing its renewal: the row stops saying "renewed".
void menuhareket::yenileme_acildi(const hizmetTablosu& r) {
    const auto found = shared.yenileme.find(r.ID);
    const YenilemeDurumu* durum = found == shared.yenileme.end() ? nullptr : &found->second;
    dgp_durum.set_text(yenileme::durum_metni(r, durum, durum_sozleri, shared.gosterim));
    izlemeyi_goster(r);
    if (!durum || durum->onceki_bittarih.isEmpty() || !yenileyici_)
        return;
    YenilemeDurumu seen = *durum;
    seen.onceki_bittarih.clear();
    if (yenileyici_->kaydet(seen))
        faturaListeleme::kaydi_yenile(shared, r);
}

#include "shell/menuhareket.h"
#include "storage/db_error.h"
#include "tracking/remaining_days.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Fewest days first; records with the same days keep the order they were read in. Only their places
// are sorted: the records stay where they are, shared with the database's records as read.
RecordList::Order days_order(const RecordList& records) {
    std::vector<std::pair<int, std::uint32_t>> keys(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        keys[i] = {records[i].kalangunsayisi, static_cast<std::uint32_t>(i)};
    std::sort(keys.begin(), keys.end());
    RecordList::Order order(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].second;
    return order;
}

} // namespace

void menuhareket::hizmet_degerlendirme() {
    if (kayitlar_okunamadi_)
        return; // a damaged file answers the same every time; its notice stays
    platform::Log& log = context_.platform.log;
    shared.domainsayisi = 0;
    shared.hostingsayisi = 0;
    shared.listelenecekhizmetler.clear();
    shared.hizmetler.clear(); // a read that fails gives nothing
    try {
        const RecordList read = db.kayitlar();

        const QDate today = context_.platform.clock.now().date();
        std::vector<veritabani::GunYazimi> changed;
        for (const hizmetTablosu& r : read) {
            const std::optional<int> days = kalan_gun(today, r.bittarih);
            if (!days)
                log.error(u"Record %1 has an expiry date that cannot be read (\"%2\"); it counts as lapsed."_s
                              .arg(r.ID)
                              .arg(r.bittarih));
            const int stored = days && *days > 0 ? *days : 0;
            if (stored != r.kalangunsayisi)
                changed.push_back({r.ID, r.kalangunsayisi, stored});
            if (r.hizmettur == 1)
                ++shared.domainsayisi;
        }
        // Days that changed (a new day) make records of their own; else those read serve as they are.
        RecordList counted = read;
        if (!changed.empty()) {
            RecordList::Records records(read.begin(), read.end());
            auto next = changed.begin(); // in the order of the records
            for (hizmetTablosu& r : records)
                if (next != changed.end() && next->ID == r.ID)
                    r.kalangunsayisi = (next++)->yeni;
            counted = RecordList(std::move(records));
        }
        // The window shows the counted days first; they are stored right after (frame()).
        bekleyen_gunler_ = std::move(changed);
        // By the days just computed: the values of the previous evaluation may be a day or a year old.
        shared.hizmetler = counted.picked(days_order(counted));
        // The rows say what the certificates found, beside these days.
        sertifika_isaretleri();
        // The lapsed (no days left) come first; the upcoming are the rest, listed without a copy.
        const auto first_upcoming =
            std::partition_point(shared.hizmetler.begin(), shared.hizmetler.end(),
                                 [](const hizmetTablosu& r) { return r.kalangunsayisi <= 0; });
        const auto lapsed = static_cast<std::size_t>(first_upcoming - shared.hizmetler.begin());
        const int upcoming = static_cast<int>(shared.hizmetler.size() - lapsed);
        shared.listelenecekhizmetler = shared.hizmetler.part(lapsed, shared.hizmetler.size() - lapsed);

        show_count(yaklasanislemsayisi, upcoming);
        // Counted here: the stored days may not be written yet, or never (a read-only folder).
        show_count(gecmisislemsayisi, static_cast<int>(shared.hizmetler.size()) - upcoming);
        toplamdomainsayisi.set_text(QString::number(shared.domainsayisi));
        shared.hostingsayisi = static_cast<int>(shared.hizmetler.size()) - shared.domainsayisi;
        toplamhostingsayisi.set_text(QString::number(shared.hostingsayisi));

        // The list this evaluation made is the one to show: a command an earlier one raised goes.
        if (shared.listelenecekhizmetler.empty()) {
            kayityok_uyarisi.set_active(true);
            shared.listele_emri = 0;
            if (shared.elemanlar)
                shared.listesil_emri = 1;
        } else {
            shared.listele_emri = 1;
            shared.listesil_emri = 0;
            kayityok_uyarisi.set_active(false);
        }
        ++evaluations_;
    } catch (const DbError& e) {
        if (e.damaged())
            show_damaged_records(QString::fromUtf8(e.what()));
        else
            log.error(u"The evaluation of the records stopped: "_s + QString::fromUtf8(e.what()));
        return;
    } catch (const std::exception& e) {
        log.error(u"The evaluation of the records stopped: "_s + QString::fromUtf8(e.what()));
        return;
    }
    // The list stays the tab the user chose: an answer, a save or a delete while the lapsed are shown
    // lists the lapsed again, under their highlighted tab.
    if (image_gec_fat.active())
        gecmis_hizmet_degerlendirme();
}

// One commit for all records, and only the values that changed, on the day writer's own connection:
// on a new day every record changes, which would hold up a frame.
void menuhareket::gunleri_yaz() {
    gun_yazimlarina_bak(context_.days.take_finished());
    // Not into a transaction this connection holds open (a window import's): they wait for its end.
    // One batch at a time: a later evaluation's days replace those still waiting here.
    if (bekleyen_gunler_.empty() || db.islem_acik() || context_.days.busy())
        return;
    std::vector<veritabani::GunYazimi> gunler = std::exchange(bekleyen_gunler_, {});
    if (salt_okunur_)
        return;
    db.kalan_gunler_verildi(gunler);
    context_.days.write(std::move(gunler));
}

void menuhareket::gun_yazimlarina_bak(const std::vector<DayWriter::Outcome>& sonuclar) {
    for (const DayWriter::Outcome& sonuc : sonuclar) {
        db.kalan_gunler_bitti(sonuc.error.isEmpty(), sonuc.counter);
        if (sonuc.error.isEmpty() || salt_okunur_)
            continue;
        // A file that takes no write at all is said so once. (Another writer that held the file is no
        // reason: the next evaluation writes again.)
        if (const QString engel = sonuc.waits() || db.islem_acik() ? QString() : db.yazma_engeli();
            !engel.isEmpty())
            show_read_only(engel);
        else
            context_.platform.log.error(u"The remaining days could not be stored: "_s + sonuc.error);
    }
}

void menuhareket::gecmis_hizmet_degerlendirme() {
    // The list is the other view now: a market answer lists the upcoming again.
    first_evaluation_writes_.reset();
    answer_may_keep_evaluation_.reset();
    // The lapsed are read from the stored days: those just counted are written first.
    gunleri_yaz();
    gun_yazimlarina_bak(context_.days.finish());
    shared.listelenecekhizmetler.clear();
    shared.hizmetler.clear();
    try {
        const RecordList read = db.kayitlar();
        shared.hizmetler = read.picked(days_order(read));
        sertifika_isaretleri();
        // In the order of days, those with none left sit side by side: they are listed without a copy.
        const auto first_past =
            std::partition_point(shared.hizmetler.begin(), shared.hizmetler.end(),
                                 [](const hizmetTablosu& r) { return r.kalangunsayisi < 0; });
        const auto end_past = std::partition_point(
            first_past, shared.hizmetler.end(), [](const hizmetTablosu& r) { return r.kalangunsayisi == 0; });
        const int domains =
            static_cast<int>(std::count_if(shared.hizmetler.begin(), shared.hizmetler.end(),
                                           [](const hizmetTablosu& r) { return r.hizmettur == 1; }));
        const int past = static_cast<int>(end_past - first_past);
        shared.listelenecekhizmetler = shared.hizmetler.part(
            static_cast<std::size_t>(first_past - shared.hizmetler.begin()), static_cast<std::size_t>(past));
        const int total = static_cast<int>(shared.hizmetler.size());
        show_count(yaklasanislemsayisi, total - past);
        show_count(gecmisislemsayisi, past);
        toplamdomainsayisi.set_text(QString::number(domains));
        toplamhostingsayisi.set_text(QString::number(total - domains));

        if (shared.listelenecekhizmetler.empty()) {
            shared.listele_emri = 0;
            if (shared.elemanlar) {
                shared.listesil_emri = 1;
                kayityok_uyarisi.set_active(true);
            }
        } else {
            shared.listele_emri = 1;
            shared.listesil_emri = 0;
            kayityok_uyarisi.set_active(false);
        }
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The evaluation of the lapsed records stopped: "_s +
                                    QString::fromUtf8(e.what()));
    }
}

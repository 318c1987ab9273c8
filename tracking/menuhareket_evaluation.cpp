#include "shell/menuhareket.h"
#include "storage/db_error.h"
#include "tracking/remaining_days.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Fewest days first; records with the same days keep the order they were read in. The keys are sorted
// and the records moved once, which is far cheaper than sorting the records themselves.
void sort_by_days(std::vector<hizmetTablosu>& records) {
    std::vector<std::pair<int, int>> keys(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        keys[i] = {records[i].kalangunsayisi, static_cast<int>(i)};
    std::sort(keys.begin(), keys.end());
    std::vector<hizmetTablosu> sorted;
    sorted.reserve(records.size());
    for (const auto& [days, index] : keys)
        sorted.push_back(std::move(records[index]));
    records = std::move(sorted);
}

} // namespace

void menuhareket::hizmet_degerlendirme() {
    platform::Log& log = context_.platform.log;
    shared.domainsayisi = 0;
    shared.hostingsayisi = 0;
    shared.listelenecekhizmetler.clear();
    try {
        db.hizmet_oku(shared.hizmetler);

        const QDate today = context_.platform.clock.now().date();
        {
            // One commit for all records, and only the values that changed are written: a statement
            // of its own per record would cost a disk sync each.
            veritabani::Transaction transaction(db);
            for (hizmetTablosu& r : shared.hizmetler) {
                const std::optional<int> days = kalan_gun(today, r.bittarih);
                if (!days)
                    log.error(
                        u"Record %1 has an expiry date that cannot be read (\"%2\"); it counts as lapsed."_s
                            .arg(r.ID)
                            .arg(r.bittarih));
                const int stored = days && *days > 0 ? *days : 0;
                if (stored != r.kalangunsayisi)
                    db.updatehizmet_kalangunsayisi(r.ID, stored);
                r.kalangunsayisi = stored;
                if (r.hizmettur == 1)
                    ++shared.domainsayisi;
            }
            try {
                transaction.commit();
            } catch (const DbError& e) {
                log.error(QString::fromUtf8(e.what()));
            }
        }
        // By the days just computed: the values of the previous evaluation may be a day or a year old.
        sort_by_days(shared.hizmetler);
        RecordList::Records shown;
        shown.reserve(shared.hizmetler.size());
        for (const hizmetTablosu& r : shared.hizmetler)
            if (r.kalangunsayisi > 0)
                shown.push_back(r);
        const int upcoming = static_cast<int>(shown.size());
        shared.listelenecekhizmetler.assign(std::move(shown));

        show_count(yaklasanislemsayisi, upcoming);
        show_count(gecmisislemsayisi, db.hizmetsayisi(0));
        toplamdomainsayisi.set_text(QString::number(shared.domainsayisi));
        shared.hostingsayisi = static_cast<int>(shared.hizmetler.size()) - shared.domainsayisi;
        toplamhostingsayisi.set_text(QString::number(shared.hostingsayisi));

        if (shared.listelenecekhizmetler.empty()) {
            kayityok_uyarisi.set_active(true);
            if (shared.elemanlar)
                shared.listesil_emri = 1;
        } else {
            shared.listele_emri = 1;
            kayityok_uyarisi.set_active(false);
        }
        ++evaluations_;
    } catch (const std::exception& e) {
        log.error(u"The evaluation of the records stopped: "_s + QString::fromUtf8(e.what()));
    }
}

void menuhareket::gecmis_hizmet_degerlendirme() {
    shared.listelenecekhizmetler.clear();
    try {
        db.hizmet_oku(shared.hizmetler);
        sort_by_days(shared.hizmetler);
        RecordList::Records shown;
        int domains = 0;
        for (const hizmetTablosu& r : shared.hizmetler) {
            if (r.kalangunsayisi == 0)
                shown.push_back(r);
            if (r.hizmettur == 1)
                ++domains;
        }
        const int past = static_cast<int>(shown.size());
        shared.listelenecekhizmetler.assign(std::move(shown));
        const int total = static_cast<int>(shared.hizmetler.size());
        show_count(yaklasanislemsayisi, total - past);
        show_count(gecmisislemsayisi, db.hizmetsayisi(0));
        toplamdomainsayisi.set_text(QString::number(domains));
        toplamhostingsayisi.set_text(QString::number(total - domains));

        if (shared.listelenecekhizmetler.empty()) {
            if (shared.elemanlar) {
                shared.listesil_emri = 1;
                kayityok_uyarisi.set_active(true);
            }
        } else {
            shared.listele_emri = 1;
            kayityok_uyarisi.set_active(false);
        }
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The evaluation of the lapsed records stopped: "_s +
                                    QString::fromUtf8(e.what()));
    }
}

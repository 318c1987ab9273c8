/*
 * Probes the certificates of records whose hizmettur is 1 and keeps the results both in memory and
 * in the database. A check moves from asked_, while its probe runs, to taken_, once answered, and
 * then to rows_ when flush runs. Repeated calls to step drive this, and load has to come first so
 * that the stored rows decide what is due. The sets and rows are matched by one text key built
 * from a row's ID, domain, host and port.
 */
#include "watch/certificate_checker.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace watch {

CertificateChecker::CertificateChecker(Context context, std::function<const RecordList&()> records,
                                       Written written)
    : context_(context), records_(std::move(records)), written_(std::move(written)) {}

QString CertificateChecker::key(const SertifikaKaydi& k) {
    // The line breaks keep neighbouring fields apart: ID 1 with domain "2a.com" and ID 12 with
    // domain "a.com" give different keys.
    return u"%1\n%2\n%3\n%4"_s.arg(k.ID).arg(k.domain, k.host).arg(k.port);
}

bool CertificateChecker::load() {
    try {
        rows_ = context_.db.sertifika_oku();
        return true;
    } catch (const std::exception& e) {
        context_.log.error(u"The certificates cannot be read: "_s + QString::fromUtf8(e.what()));
        rows_.clear();
        return false;
    }
}

void CertificateChecker::step() {
    // Answers go into rows_ before anything is judged due. An answered row has already left
    // asked_, so judging it by its old state could start the same check twice.
    if (!taken_.empty())
        flush();
    const qint64 now = context_.clock.now().toSecsSinceEpoch();
    for (const hizmetTablosu& record : records_()) {
        if (in_flight() >= kConcurrentChecks)
            return;
        if (record.hizmettur != 1)
            continue;
        // The limit is tested again for each row because every ask adds to asked_, and one record
        // can have several certificates.
        for (const SertifikaKaydi& row : certificates_of(record, rows_))
            if (in_flight() < kConcurrentChecks && check_due(row, now) && !asked_.contains(key(row)))
                ask(row, row.host);
    }
}

// Skips the due test and the concurrency limit, but a check already running is not doubled and the
// budget in ask still applies.
void CertificateChecker::check_now(const SertifikaKaydi& row) {
    if (!asked_.contains(key(row)))
        ask(row, row.host);
}

void CertificateChecker::ask(const SertifikaKaydi& row, const QString& host) {
    // An unset budget means no limit. A check refused here leaves no trace in asked_ or started_,
    // so it is not counted as running.
    if (budget_ && *budget_ <= 0)
        return;
    if (budget_)
        --*budget_;
    ++started_;
    asked_.insert(key(row));
    std::weak_ptr<int> alive = alive_;
    context_.probe.probe(host, row.port, [this, alive, row, host](platform::CertificateAnswer answer) {
        if (alive.expired())
            return;
        using Outcome = platform::CertificateAnswer::Outcome;
        // A name whose own host serves no certificate is often served under "www.".
        if (answer.outcome != Outcome::Served && !row.ek && host == row.host && !host.startsWith(u"www.")) {
            std::weak_ptr<int> still = alive_;
            context_.probe.probe(u"www."_s + host, row.port,
                                 [this, still, row, host, first = answer](platform::CertificateAnswer www) {
                                     if (still.expired())
                                         return;
                                     const bool served = www.outcome == Outcome::Served;
                                     take(row, served ? u"www."_s + host : host, served ? www : first);
                                 });
            return;
        }
        take(row, host, answer);
    });
}

void CertificateChecker::take(const SertifikaKaydi& row, const QString& host,
                              const platform::CertificateAnswer& answer) {
    asked_.remove(key(row));
    taken_.push_back(applied(row, host, answer, context_.clock.now().toSecsSinceEpoch()));
}

bool CertificateChecker::flush() {
    // A record may have gone, or been renamed, while its answer was on its way: its answer is dropped.
    QSet<QString> records;
    for (const hizmetTablosu& r : records_())
        if (r.hizmettur == 1)
            records.insert(QString::number(r.ID) + u'\n' + r.domain);
    std::erase_if(taken_, [&](const SertifikaKaydi& k) {
        return !records.contains(QString::number(k.ID) + u'\n' + k.domain);
    });
    if (taken_.empty())
        return true;
    bool stored = true;
    try {
        // The commit is reached only if every row was written; one refused row throws and skips it
        // for the whole batch.
        veritabani::Transaction transaction(context_.db);
        for (const SertifikaKaydi& k : taken_)
            if (!context_.db.sertifika_yaz(k))
                throw std::runtime_error("a certificate check could not be written");
        transaction.commit();
    } catch (const std::exception& e) {
        context_.log.error(u"The certificate checks were not stored: "_s + QString::fromUtf8(e.what()));
        stored = false;
    }
    // Held as checked even when not stored, so that a failing write cannot have them asked every step;
    // the next start asks again.
    std::vector<SertifikaKaydi> before = rows_;
    // Maps each key to its index in rows_, so a batch is merged without searching all rows for
    // every answer.
    QHash<QString, std::size_t> at;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        at.insert(key(rows_[i]), i);
    for (SertifikaKaydi& k : std::exchange(taken_, {})) {
        const auto found = at.constFind(key(k));
        if (found == at.constEnd()) {
            // The index is noted before the push, when size() is still the new row's position. A
            // second answer with the same key in this batch then replaces the first.
            at.insert(key(k), rows_.size());
            rows_.push_back(std::move(k));
        } else {
            rows_[*found] = std::move(k);
        }
    }
    // Called after the merge, so the listener can compare the old rows it receives with the new
    // ones in rows().
    if (stored && written_)
        written_(before);
    return stored;
}

bool CertificateChecker::add(const SertifikaKaydi& row) {
    if (!context_.db.sertifika_yaz(row))
        return false;
    rows_.push_back(row);
    return true;
}

bool CertificateChecker::remove(const SertifikaKaydi& row) {
    // The database goes first; if it refuses, rows_ stays unchanged and the two still agree.
    if (!context_.db.sertifika_sil(row))
        return false;
    std::erase_if(rows_, [&](const SertifikaKaydi& r) { return key(r) == key(row); });
    return true;
}

} // namespace watch

#pragma once

#include "platform/certificate_probe.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "storage/veritabani.h"
#include "watch/certificate_rules.h"

#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace watch {

// Checks the web certificates of the domain records once a day, at most `kConcurrentChecks` at once.
// Answers are kept as they come and written together at the next step, in one transaction, so that a
// day's thousands of checks cost a few commits instead of one each.
class CertificateChecker {
public:
    struct Context {
        veritabani& db;
        platform::CertificateProbe& probe;
        platform::Clock& clock;
        platform::Log& log;
    };
    // `records`: the records as last read; `written`: told after each step's commit, with every row as it
    // was before it (`rows()` holds them as they are now).
    using Written = std::function<void(const std::vector<SertifikaKaydi>& before)>;
    CertificateChecker(Context context, std::function<const RecordList&()> records, Written written);

    // Reads the rows kept; false (logged) when they cannot be read, and then nothing is checked.
    bool load();
    // Writes the answers that came, then starts the checks that are due as far as the limit allows.
    void step();
    // Checks one certificate now, due or not (a pair just added).
    void check_now(const SertifikaKaydi& row);
    // Keeps an answer for `row`, as the probe's callback does; written at the next step.
    void take(const SertifikaKaydi& row, const QString& host, const platform::CertificateAnswer& answer);
    // Writes what was taken in one transaction; false (logged) when it failed, and then it is asked again.
    bool flush();

    const std::vector<SertifikaKaydi>& rows() const { return rows_; }
    // A pair the user added or removed, written at once; false (logged) when the write failed.
    bool add(const SertifikaKaydi& row);
    bool remove(const SertifikaKaydi& row);
    int in_flight() const { return static_cast<int>(asked_.size()); }
    // At most this many more checks are started (a run without a window keeps to a few).
    void limit(int checks) { budget_ = checks; }
    // How many checks were started.
    int started() const { return started_; }
    // Whether nothing is on its way and no answer waits to be written.
    bool idle() const { return asked_.isEmpty() && taken_.empty(); }

private:
    static QString key(const SertifikaKaydi& k);
    void ask(const SertifikaKaydi& row, const QString& host);

    Context context_;
    std::function<const RecordList&()> records_;
    Written written_;
    std::vector<SertifikaKaydi> rows_;
    std::vector<SertifikaKaydi> taken_;
    QSet<QString> asked_;
    std::optional<int> budget_;
    int started_ = 0;
    // Expires with the checker: an answer that comes after it is gone finds nothing to touch.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace watch

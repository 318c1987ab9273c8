/*
 * Chooses the RDAP bootstrap table at startup and keeps it fresh from a background thread. Each
 * round fetches the file, parses it, saves the raw body to the cache and passes the parsed table
 * to the lookups. The cache file's modification time sets the first wait after a restart, so
 * frequent restarts do not cause frequent fetches. The mutex guards only the stop flag, and the
 * destructor uses it to end and join the thread.
 */
#include "bootstrap_refresh.h"

#include "shipped_data.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vade::server {
namespace {

constexpr auto refresh_interval = std::chrono::hours(24);
constexpr auto retry_interval = std::chrono::hours(1);

// Gives nothing when the file cannot be opened; an empty file gives an empty string, which is left
// to the parser to judge.
std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

RdapBootstrap load_bootstrap(const std::string& given_file, const std::filesystem::path& cache_file) {
    // A file named by the operator gets no fallback: starting with another table would hide the
    // mistake.
    if (!given_file.empty()) {
        const auto text = read_file(given_file);
        auto parsed = text ? RdapBootstrap::parse(*text) : std::nullopt;
        if (!parsed)
            throw std::runtime_error("unusable RDAP bootstrap file " + given_file);
        return std::move(*parsed);
    }
    // A missing or unparsable cache is passed over silently, as the shipped table can still serve.
    if (const auto text = read_file(cache_file)) {
        if (auto parsed = RdapBootstrap::parse(*text))
            return std::move(*parsed);
    }
    // Dereferenced without a check, so the shipped data must parse; whoever replaces it has to
    // keep that true.
    return *RdapBootstrap::parse(shipped_rdap_bootstrap);
}

BootstrapRefresher::BootstrapRefresher(std::string url, std::filesystem::path cache_file,
                                       LookupService& lookups, UpstreamLimits limits, RequestLog& log,
                                       UpstreamClientOptions upstream)
    : url_(std::move(url)), cache_file_(std::move(cache_file)), lookups_(lookups), limits_(limits), log_(log),
      upstream_(std::move(upstream)) {
    // Replaces the caller's size limit in this object's own copy; the other limits stay as given.
    limits_.max_bytes = 4 * 1024 * 1024; // IANA's file is about 100 KB and grows slowly
}

BootstrapRefresher::~BootstrapRefresher() {
    {
        // Set under the mutex so that the change cannot fall between the thread's test of the flag
        // and its going to sleep, which would lose the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The thread uses the members, so it must end before they do; a fetch under way is waited for.
    // Without `start()` there is nothing to join.
    if (thread_.joinable())
        thread_.join();
}

bool BootstrapRefresher::refresh_once() {
    const auto reply = upstream_.get_now(url_, "application/json", limits_);
    if (reply.outcome != UpstreamReply::Outcome::ok || reply.status != 200) {
        log_.error("RDAP bootstrap refresh failed: no answer from " + url_);
        return false;
    }
    // Parsed before anything is written, so an unusable answer replaces neither the cache nor the
    // table in use.
    auto parsed = RdapBootstrap::parse(reply.body);
    if (!parsed) {
        log_.error("RDAP bootstrap refresh failed: the answer is not a bootstrap file");
        return false;
    }
    // Written beside and renamed, so a crash never leaves half a file to start from.
    const auto partial = std::filesystem::path(cache_file_.string() + ".partial");
    bool written = false;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << reply.body;
        // Flushed before the test, so that a write error still held in the buffer counts; the
        // block then closes the file ahead of the rename.
        written = static_cast<bool>(out.flush());
    }
    std::error_code error;
    if (written)
        std::filesystem::rename(partial, cache_file_, error);
    // A failed save is only logged: the new table is still handed over and the round counts as a
    // success, so the next fetch is a day away.
    if (!written || error)
        log_.error("RDAP bootstrap refresh: cannot keep a copy in the data folder");
    lookups_.replace_bootstrap(std::move(*parsed));
    return true;
}

void BootstrapRefresher::start() {
    thread_ = std::thread([this] { run(); });
}

void BootstrapRefresher::run() {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(cache_file_, error);
    // Zero means fetch at once, which holds when the cache's time cannot be read or is a day old
    // or more. A copy 5 hours old gives a first wait of 19 hours.
    auto wait = std::chrono::steady_clock::duration::zero();
    if (!error) {
        const auto age = std::filesystem::file_time_type::clock::now() - written;
        if (age < refresh_interval) {
            wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(refresh_interval - age);
        }
    }
    std::unique_lock lock(mutex_);
    // Returns false when the time runs out, which starts a round, and true once stopping, which
    // ends the loop. The flag is tested before sleeping, so even a zero wait notices a stop.
    while (!wake_.wait_for(lock, wait, [this] { return stopping_; })) {
        // Released during the fetch so that the destructor can set the flag without waiting for
        // the network.
        lock.unlock();
        const bool ok = refresh_once();
        lock.lock();
        wait = ok ? refresh_interval : retry_interval;
    }
}

} // namespace vade::server

#pragma once

#include "lookup_service.h"
#include "request_log.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace vade::server {

// The RDAP bootstrap to start with: the given file, else the copy cached in the data folder by an
// earlier refresh, else the shipped one. Throws std::runtime_error when the given file is unusable.
RdapBootstrap load_bootstrap(const std::string& given_file, const std::filesystem::path& cache_file);

// Fetches IANA's bootstrap once a day (an hour after a failure), keeps it in `cache_file` and hands
// it to the lookups.
class BootstrapRefresher {
public:
    BootstrapRefresher(std::string url, std::filesystem::path cache_file, LookupService& lookups,
                       UpstreamLimits limits, RequestLog& log, UpstreamClientOptions upstream = {});
    ~BootstrapRefresher();
    BootstrapRefresher(const BootstrapRefresher&) = delete;
    BootstrapRefresher& operator=(const BootstrapRefresher&) = delete;

    // Fetch, check, save and hand over; false when any step failed (the old table stays).
    bool refresh_once();
    // The daily loop on a thread of its own; the first fetch comes when the cached copy is a day old.
    void start();

private:
    void run();

    std::string url_;
    std::filesystem::path cache_file_;
    LookupService& lookups_;
    UpstreamLimits limits_;
    RequestLog& log_;

    UpstreamClient upstream_; // its own loop: one fetch a day, apart from the lookups

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace vade::server

#pragma once

#include "txt_resolver.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ub_ctx;

namespace vade::server {

struct ResolverOptions {
    // "recursive": asks the root and down itself; "system": the resolvers of /etc/resolv.conf, which
    // must pass DNSSEC records on; HOST or HOST:PORT: that server (a local authoritative one in tests).
    std::string resolver = "recursive";
    // Trust anchors in a zone-file form (DS or DNSKEY records). None: the root zone's key.
    std::vector<std::string> trust_anchor_files;
    // One query, whole: past it the answer counts as failed.
    std::chrono::milliseconds timeout{5000};
};

// A validating resolver on libunbound. Queries of several threads go out together: each waits for
// its own answer, which one thread of the resolver hands out as they come.
class UnboundResolver final : public TxtResolver {
public:
    // Throws std::runtime_error when the options cannot be applied.
    explicit UnboundResolver(const ResolverOptions& options);
    ~UnboundResolver() override;
    UnboundResolver(const UnboundResolver&) = delete;
    UnboundResolver& operator=(const UnboundResolver&) = delete;

    TxtAnswer txt(const std::string& name) override;

private:
    void hand_out_answers();

    ub_ctx* context_ = nullptr;
    std::chrono::milliseconds timeout_;
    std::mutex mutex_; // libunbound's calls on the context, one at a time
    std::atomic<bool> stopping_{false};
    std::thread answers_;
};

} // namespace vade::server

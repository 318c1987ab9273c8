#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace vade::server {

// How many lookup threads one registry may hold at once, waiting for its turn or for its answer:
// a registry that stalls then keeps its own share and no more, and lookups at the others still
// find threads. Past its share a lookup gives up on that registry at once.
class RegistryShare {
public:
    explicit RegistryShare(std::size_t per_host) : per_host_(per_host) {}

    class Hold {
    public:
        Hold(Hold&& other) noexcept : share_(other.share_), host_(std::move(other.host_)) {
            other.share_ = nullptr;
        }
        Hold& operator=(Hold&&) = delete;
        ~Hold();

    private:
        friend class RegistryShare;
        Hold(RegistryShare* share, std::string host) : share_(share), host_(std::move(host)) {}
        RegistryShare* share_;
        std::string host_;
    };

    // A thread of `host`'s share, held until the Hold ends; nothing when the share is taken.
    std::optional<Hold> try_hold(const std::string& host);

private:
    std::size_t per_host_; // 0: no limit
    std::mutex mutex_;
    std::unordered_map<std::string, std::size_t> held_;
};

} // namespace vade::server

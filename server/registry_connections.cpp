/*
 * Holds idle registry connections between queries, in one queue per key with the oldest at the
 * front. put() stamps a connection and appends it, take() hands out the newest that is still
 * usable, and close_idle() drops stale ones from the front. total_ counts the connections over all
 * queues, so it has to change with each push, pop or clear. While connections are held a timer
 * keeps calling close_idle(), and sweeping_ stops put() from starting a second round.
 */
#include "registry_connections.h"

#include <poll.h>

namespace vade::server {
namespace {

using upstream::Clock;

// An idle connection has nothing to read: readable means the registry closed it (or sent bytes
// nobody asked for), and it is not reused.
bool still_open(RegistryConnection& connection) {
    auto& socket = connection.tcp().socket();
    if (!socket.is_open())
        return false;
    pollfd poll_fd{socket.native_handle(), POLLIN, 0};
    // The zero timeout makes this a look without waiting. Hang-ups and socket errors are reported
    // though not asked for, and a failed poll gives -1, so just a quiet socket passes.
    return ::poll(&poll_fd, 1, 0) == 0;
}

} // namespace

RegistryConnections::RegistryConnections(boost::asio::any_io_executor loop,
                                         RegistryConnectionsOptions options)
    : options_(options), sweep_(std::move(loop)) {}

std::unique_ptr<RegistryConnection> RegistryConnections::take(const std::string& key) {
    const auto found = idle_.find(key);
    if (found == idle_.end())
        return nullptr;
    auto& connections = found->second;
    std::unique_ptr<RegistryConnection> taken;
    while (!connections.empty() && !taken) {
        auto newest = std::move(connections.back());
        connections.pop_back();
        --total_;
        if (Clock::now() - newest->idle_since < options_.idle_timeout && still_open(*newest))
            taken = std::move(newest);
    }
    if (connections.empty())
        idle_.erase(found);
    return taken;
}

void RegistryConnections::put(const std::string& key, std::unique_ptr<RegistryConnection> connection) {
    // With either limit at 0 nothing is kept: the connection is destroyed, and so closed, on
    // return.
    if (options_.per_registry == 0 || options_.total == 0)
        return;
    auto& connections = idle_[key];
    if (connections.size() >= options_.per_registry) {
        connections.pop_front();
        --total_;
    }
    // Full over all registries: the oldest of the longest queue makes room.
    if (total_ >= options_.total) {
        // With 16 held in all as queues of 8, 5 and 3, the queue of 8 loses its front. The total
        // limit is at least 1 here, so the longest queue has something to give.
        auto longest = idle_.begin();
        for (auto it = idle_.begin(); it != idle_.end(); ++it) {
            if (it->second.size() > longest->second.size())
                longest = it;
        }
        longest->second.pop_front();
        --total_;
    }
    connection->idle_since = Clock::now();
    connections.push_back(std::move(connection));
    ++total_;
    if (!sweeping_)
        close_idle();
}

void RegistryConnections::clear() {
    idle_.clear();
    total_ = 0;
    sweep_.cancel();
}

void RegistryConnections::close_idle() {
    const auto now = Clock::now();
    for (auto it = idle_.begin(); it != idle_.end();) {
        auto& connections = it->second;
        // idle_since rises from front to back, so the scan can stop at the first good one. A
        // closed connection behind it is caught by take().
        while (!connections.empty() && (now - connections.front()->idle_since >= options_.idle_timeout ||
                                        !still_open(*connections.front()))) {
            connections.pop_front();
            --total_;
        }
        it = connections.empty() ? idle_.erase(it) : std::next(it);
    }
    sweeping_ = total_ > 0;
    if (!sweeping_)
        return;
    // A registry's own idle limit is often a few seconds: look again well before ours runs out.
    sweep_.expires_after(std::min<Clock::duration>(options_.idle_timeout, std::chrono::seconds(1)));
    sweep_.async_wait([this](upstream::error_code ec) {
        if (!ec)
            close_idle();
        else
            sweeping_ = false;
    });
}

} // namespace vade::server

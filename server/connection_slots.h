#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace vade::server {

// A connection that can be asked to give up its slot; it does so only if it still has no request
// in progress when the request reaches it.
class Yielding {
public:
    virtual ~Yielding() = default;
    virtual void yield_slot() = 0;
};

// The server's connection slots. When they run out, a connection without a request in progress
// (idle between keep-alive requests, or still sending its first header) gives its slot to the
// newcomer, the one that has been so the longest first; only when every slot serves a request is
// the newcomer refused. One address (an IPv6 /64 counts as one) holds at most its share.
class ConnectionSlots {
public:
    // `shelves`: one per connection thread, so that marking a connection busy or idle only takes
    // a lock of its own thread's. `per_address` 0: no cap per address.
    ConnectionSlots(std::size_t max_connections, std::size_t per_address, std::size_t shelves);

    enum class Admission { admitted, address_full, full };

    // A connection's place on its thread's shelf of connections that may yield.
    class Place {
    public:
        Place() = default;
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;

    private:
        friend class ConnectionSlots;
        struct Node {
            std::weak_ptr<Yielding> who;
            std::chrono::steady_clock::time_point since;
            Place* owner = nullptr;
            bool listed = false;
        };
        std::list<Node> own_{Node{}}; // the node while it is not on the shelf
        std::size_t shelf_ = 0;
        std::list<Node>::iterator node_;
        std::string address_;
    };

    // Counts the connection from the address of `key` (see address_key()) in, making room if it
    // must. A connection admitted this way is set up with attach() and given back with release();
    // it may be asked to yield once it has said who it is with on_yield(), before its first idle().
    Admission admit(const std::string& key);
    void attach(Place& place, std::size_t shelf, const std::string& key);
    void on_yield(Place& place, std::weak_ptr<Yielding> who);
    void release(Place& place);

    // No request in progress from now on: the connection may yield its slot.
    void idle(Place& place);
    // A request has arrived whole: the slot is its own until the answer is sent.
    void busy(Place& place);

    std::size_t open() const { return open_.load(std::memory_order_relaxed); }
    // Over half the slots taken: the server is pressed, and slow senders get less time.
    bool pressed() const { return open() * 2 >= max_connections_; }

    // The key under which an address is counted: IPv4 as it is, IPv6 by its /64.
    static std::string address_key(const std::string& address);

private:
    struct alignas(64) Shelf {
        std::mutex mutex;
        std::list<Place::Node> waiting; // oldest first
    };
    // The connection that has been without a request the longest, taken off its shelf.
    std::shared_ptr<Yielding> take_oldest();

    std::size_t max_connections_;
    std::size_t per_address_;
    std::vector<Shelf> shelves_;
    std::atomic<std::size_t> open_{0};
    std::mutex addresses_mutex_;
    std::unordered_map<std::string, std::size_t> by_address_;
};

} // namespace vade::server

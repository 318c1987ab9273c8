#include "connection_slots.h"

#include <boost/asio/ip/address.hpp>

namespace vade::server {

ConnectionSlots::ConnectionSlots(std::size_t max_connections, std::size_t per_address, std::size_t shelves)
    : max_connections_(std::max<std::size_t>(max_connections, 1)), per_address_(per_address),
      shelves_(std::max<std::size_t>(shelves, 1)) {}

std::string ConnectionSlots::address_key(const std::string& address) {
    boost::system::error_code ec;
    const auto parsed = boost::asio::ip::make_address(address, ec);
    if (ec)
        return address;
    if (parsed.is_v6()) {
        const auto v6 = parsed.to_v6();
        if (v6.is_v4_mapped())
            return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
        // One subscriber gets a /64 and may use any address in it.
        auto bytes = v6.to_bytes();
        std::fill(bytes.begin() + 8, bytes.end(), 0);
        return boost::asio::ip::address_v6(bytes).to_string() + "/64";
    }
    return parsed.to_string();
}

ConnectionSlots::Admission ConnectionSlots::admit(const std::string& key) {
    std::shared_ptr<Yielding> yielding;
    {
        std::lock_guard lock(addresses_mutex_);
        if (per_address_ > 0) {
            const auto found = by_address_.find(key);
            if (found != by_address_.end() && found->second >= per_address_)
                return Admission::address_full;
        }
        if (open() >= max_connections_) {
            yielding = take_oldest();
            if (!yielding)
                return Admission::full;
        }
        if (per_address_ > 0)
            ++by_address_[key];
        open_.fetch_add(1, std::memory_order_relaxed);
    }
    // It closes on its own thread; until then the server holds one connection over the cap.
    if (yielding)
        yielding->yield_slot();
    return Admission::admitted;
}

void ConnectionSlots::attach(Place& place, std::size_t shelf, const std::string& key) {
    place.shelf_ = shelf % shelves_.size();
    place.node_ = place.own_.begin();
    place.node_->owner = &place;
    if (per_address_ > 0)
        place.address_ = key;
}

void ConnectionSlots::on_yield(Place& place, std::weak_ptr<Yielding> who) {
    place.node_->who = std::move(who); // not on the shelf yet: nobody else reads it
}

void ConnectionSlots::release(Place& place) {
    busy(place);
    if (!place.address_.empty()) {
        std::lock_guard lock(addresses_mutex_);
        const auto found = by_address_.find(place.address_);
        if (found != by_address_.end() && --found->second == 0)
            by_address_.erase(found);
    }
    open_.fetch_sub(1, std::memory_order_relaxed);
}

void ConnectionSlots::idle(Place& place) {
    Shelf& shelf = shelves_[place.shelf_];
    std::lock_guard lock(shelf.mutex);
    place.node_->since = std::chrono::steady_clock::now();
    // To the end, as the newest: a connection that was idle before starts its time anew.
    if (place.node_->listed)
        shelf.waiting.splice(shelf.waiting.end(), shelf.waiting, place.node_);
    else
        shelf.waiting.splice(shelf.waiting.end(), place.own_, place.node_);
    place.node_->listed = true;
}

void ConnectionSlots::busy(Place& place) {
    Shelf& shelf = shelves_[place.shelf_];
    std::lock_guard lock(shelf.mutex);
    if (!place.node_->listed)
        return;
    place.own_.splice(place.own_.begin(), shelf.waiting, place.node_);
    place.node_->listed = false;
}

std::shared_ptr<Yielding> ConnectionSlots::take_oldest() {
    while (true) {
        // The oldest of the shelves' oldest; a shelf may change meanwhile, which only makes the
        // choice a little less exact.
        Shelf* oldest = nullptr;
        auto oldest_since = std::chrono::steady_clock::time_point::max();
        for (Shelf& shelf : shelves_) {
            std::lock_guard lock(shelf.mutex);
            if (!shelf.waiting.empty() && shelf.waiting.front().since < oldest_since) {
                oldest = &shelf;
                oldest_since = shelf.waiting.front().since;
            }
        }
        if (oldest == nullptr)
            return nullptr;
        std::lock_guard lock(oldest->mutex);
        if (oldest->waiting.empty())
            continue;
        // Back to its connection's own list; the connection lives while its node is listed,
        // since it takes it off the shelf before it ends.
        auto node = oldest->waiting.begin();
        node->listed = false;
        auto who = node->who.lock();
        Place& owner = *node->owner;
        owner.own_.splice(owner.own_.begin(), oldest->waiting, node);
        if (who)
            return who;
    }
}

} // namespace vade::server

#pragma once

#include "upstream_exchange.h"

#include <string>
#include <vector>

struct ub_ctx;

namespace vade::server {

// Registry host names to addresses without holding a thread per name: libunbound answers on a
// descriptor that the upstream loop watches, so a name server that never answers costs a timer,
// and every other name is resolved meanwhile. Used on the loop's thread only.
class HostResolver {
public:
    // `name_server` ("ADDRESS" or "ADDRESS@PORT"): asked instead of the system's resolvers.
    HostResolver(boost::asio::any_io_executor loop, const std::string& name_server);
    ~HostResolver();
    HostResolver(const HostResolver&) = delete;
    HostResolver& operator=(const HostResolver&) = delete;

    using Endpoints = std::vector<boost::asio::ip::tcp::endpoint>;
    // The addresses of `host` (an address is taken as it is); empty when the name has none, or no
    // answer came before `deadline` or a cancel of `watch`. `timed_out` tells the last two apart.
    boost::asio::awaitable<Endpoints> resolve(const std::string& host, std::uint16_t port,
                                              upstream::Clock::time_point deadline, upstream::Watch& watch,
                                              bool& timed_out);

private:
    void wait_for_answers();

    ub_ctx* context_ = nullptr;
    boost::asio::posix::stream_descriptor answers_;
};

} // namespace vade::server

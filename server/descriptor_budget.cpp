#include "descriptor_budget.h"

#include <algorithm>

namespace vade::server {

std::size_t reserved_descriptors(std::size_t io_threads, std::size_t lookup_threads,
                                 std::size_t write_threads) {
    constexpr std::size_t fixed = 32;
    constexpr std::size_t database_pool = 8;
    constexpr std::size_t upstream_own = 16 + 12; // kept registry connections; the resolver's sockets
    return fixed + 3 * io_threads + lookup_threads + write_threads + database_pool + upstream_own;
}

std::size_t connection_cap(std::size_t requested, std::uint64_t descriptor_limit, std::size_t reserved) {
    if (descriptor_limit == 0)
        return std::max<std::size_t>(requested, 1);
    // A limit below what the server needs for itself: a quarter for connections, and the lookups
    // that find no descriptor answer "hata".
    const std::uint64_t room =
        descriptor_limit > reserved ? descriptor_limit - reserved : descriptor_limit / 4;
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(room, 1, std::max<std::size_t>(requested, 1)));
}

} // namespace vade::server

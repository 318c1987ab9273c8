#pragma once

#include <cstddef>
#include <cstdint>

namespace vade::server {

// Descriptors the server needs besides its connections: three for each event loop, one registry
// connection for each lookup in progress, the registry connections kept open and the resolver's,
// the database's for each write thread and its pool, and a few for the listening socket, the log,
// the list's memory files and the bootstrap refresh.
std::size_t reserved_descriptors(std::size_t io_threads, std::size_t lookup_threads,
                                 std::size_t write_threads);

// The connections that a descriptor limit leaves room for, at most `requested` and at least one;
// `descriptor_limit` 0 means there is none.
std::size_t connection_cap(std::size_t requested, std::uint64_t descriptor_limit, std::size_t reserved);

} // namespace vade::server

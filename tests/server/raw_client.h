#pragma once

#include <chrono>
#include <string>

namespace vade::server::testing {

// A plain TCP connection on loopback, for requests that an HTTP client library would not send:
// broken framing, trickled bytes, many idle connections.
class RawConnection {
public:
    // `from`: the loopback address to connect from (127.0.0.0/8 has many), the default one if empty.
    explicit RawConnection(int port, const std::string& from = {});
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False when the server has closed the connection.
    bool send(const std::string& bytes);
    // Everything until the server closes or `limit` passes (bounded either way).
    std::string read_until_closed(std::chrono::milliseconds limit);
    // True when the server closes the connection within `limit`; what it sent first is dropped.
    bool closed_within(std::chrono::milliseconds limit);
    // One HTTP response with a Content-Length body, or what arrived before `limit`.
    std::string read_response(std::chrono::milliseconds limit);

private:
    bool receive(std::string& into, std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    std::string pending_;
};

// "HTTP/1.1 413 ..." -> 413; 0 when there is no status line.
int status_of(const std::string& response);
// What follows the blank line.
std::string body_of(const std::string& response);

} // namespace vade::server::testing

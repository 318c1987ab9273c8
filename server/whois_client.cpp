#include "upstream.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vade::server {
namespace {

using Clock = std::chrono::steady_clock;

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0)
            close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

int millis_until(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Waits for `events` on the socket until the deadline; false on time-out or error.
bool wait_for(int fd, short events, Clock::time_point deadline) {
    pollfd entry{fd, events, 0};
    while (true) {
        const int rc = poll(&entry, 1, millis_until(deadline));
        if (rc > 0)
            return true;
        if (rc == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

UpstreamReply whois_query(const std::string& host, int port, const std::string& name,
                          const UpstreamLimits& limits) {
    UpstreamReply reply;
    const auto started = Clock::now();
    const auto deadline = started + limits.total;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return reply;
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);

    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        Socket socket(::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                               address->ai_protocol));
        if (socket.fd() < 0)
            continue;
        const auto connect_deadline = std::min(deadline, Clock::now() + limits.connect);
        if (connect(socket.fd(), address->ai_addr, address->ai_addrlen) != 0) {
            if (errno != EINPROGRESS)
                continue;
            if (!wait_for(socket.fd(), POLLOUT, connect_deadline)) {
                reply.outcome = UpstreamReply::Outcome::timed_out;
                continue;
            }
            int error = 0;
            socklen_t size = sizeof error;
            getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size);
            if (error != 0) {
                reply.outcome = UpstreamReply::Outcome::unreachable;
                continue;
            }
        }

        const std::string query = name + "\r\n";
        std::size_t sent = 0;
        while (sent < query.size()) {
            if (!wait_for(socket.fd(), POLLOUT, deadline))
                return {UpstreamReply::Outcome::timed_out, 0, {}};
            const ssize_t n = send(socket.fd(), query.data() + sent, query.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return {};
            if (n > 0)
                sent += static_cast<std::size_t>(n);
        }

        char buffer[4096];
        while (true) {
            if (!wait_for(socket.fd(), POLLIN, deadline))
                return {UpstreamReply::Outcome::timed_out, 0, {}};
            const ssize_t n = recv(socket.fd(), buffer, sizeof buffer, 0);
            if (n == 0)
                break;
            if (n < 0) {
                if (errno == EAGAIN || errno == EINTR)
                    continue;
                return {};
            }
            if (reply.body.size() + static_cast<std::size_t>(n) > limits.max_bytes) {
                return {UpstreamReply::Outcome::too_large, 0, {}};
            }
            reply.body.append(buffer, static_cast<std::size_t>(n));
        }
        reply.outcome = UpstreamReply::Outcome::ok;
        return reply;
    }
    return reply;
}

} // namespace vade::server

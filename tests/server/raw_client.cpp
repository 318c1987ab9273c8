/*
 * Talks to a server on loopback through a bare TCP socket, so that a test decides exactly which
 * bytes go out, and reads the answers under a time limit. The constructor ends with either a
 * connected descriptor in fd_ or -1, which the other methods take as closed. Bytes read past one
 * response stay in pending_, where the next read_response or read_until_closed starts;
 * closed_within looks only at the socket.
 */
#include "raw_client.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vade::server::testing {

RawConnection::RawConnection(int port, const std::string& from) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && !from.empty()) {
        // The port stays 0, so the kernel picks a free one; only the source address is fixed, and
        // that has to happen before connect.
        sockaddr_in source{};
        source.sin_family = AF_INET;
        if (::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
            ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool RawConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; without it SIGPIPE would end
        // the test process. The kernel may take only part of the bytes, hence the loop.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return fd_ >= 0;
}

// Appends what arrives before `deadline` to `into`; false when the time ran out or the peer closed.
bool RawConnection::receive(std::string& into, std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The cast drops fractions, so less than a millisecond left already counts as time out.
    if (fd_ < 0 || left.count() <= 0)
        return false;
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
        return false;
    char chunk[16384];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0)
        return false;
    into.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::string RawConnection::read_until_closed(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string out = std::move(pending_);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    pending_.clear();
    while (receive(out, deadline)) {
    }
    return out;
}

bool RawConnection::closed_within(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char chunk[4096];
    while (fd_ >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{fd_, POLLIN, 0};
        // poll waits without limit on a negative timeout, so time already past is raised to 0;
        // that last look still notices a close.
        if (::poll(&waiting, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0)
            return false;
        if (::recv(fd_, chunk, sizeof chunk, 0) <= 0)
            return true;
    }
    return true;
}

std::string RawConnection::read_response(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string& got = pending_;
    while (fd_ >= 0) {
        const std::size_t end = got.find("\r\n\r\n");
        if (end != std::string::npos) {
            const std::size_t field = got.find("Content-Length: ");
            // A Content-Length found after the blank line belongs to the body and is not used.
            if (field != std::string::npos && field < end) {
                const std::size_t length = std::stoul(got.substr(field + 16));
                // With the blank line at 60 and a length of 5, the response is whole at 60 + 4 + 5
                // = 69 bytes.
                if (got.size() >= end + 4 + length) {
                    std::string response = got.substr(0, end + 4 + length);
                    got.erase(0, response.size());
                    return response;
                }
            }
        }
        if (!receive(got, deadline))
            break;
    }
    std::string partial = std::move(got);
    got.clear();
    return partial;
}

int status_of(const std::string& response) {
    // "HTTP/1.1 " takes 9 characters and the code 3, so 12 is the least that substr(9, 3) needs.
    if (response.rfind("HTTP/1.", 0) != 0 || response.size() < 12)
        return 0;
    return std::stoi(response.substr(9, 3));
}

std::string body_of(const std::string& response) {
    const std::size_t end = response.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : response.substr(end + 4);
}

} // namespace vade::server::testing

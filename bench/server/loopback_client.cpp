/*
 * Opens loopback sockets and runs a small HTTP exchange over them, with helpers for form encoding,
 * percentiles and a process's memory. A FormClient connects on its first post, sends the form and
 * has read_some gather the response until its Content-Length is met or time runs out. The socket
 * stays open for the next post if the response was complete and did not announce a close;
 * otherwise it is dropped and the next post connects afresh.
 */
#include "loopback_client.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vade::bench {

int listen_loopback(int port, int backlog) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Allows the port to be bound again while connections of an earlier run are still in
    // TIME_WAIT.
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, backlog) != 0) {
        ::close(listener);
        return -1;
    }
    return listener;
}

int open_connection(int port, bool wait, const std::string& from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | (wait ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0)
        return -1;
    if (!from.empty()) {
        // The source port stays 0, so the kernel picks a free one and many connections can share
        // the address.
        sockaddr_in source{};
        source.sin_family = AF_INET;
        if (::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            ::close(fd);
            return -1;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Without `wait` a failing result is expected, as the connect is still in progress, so the
    // socket is handed back as it is.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && wait) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

std::string read_some(int fd, int ms) {
    std::string out;
    std::string buffer(65536, '\0');
    // Known once the header is in: the whole response's size, so that a long answer is not searched
    // again with every piece.
    std::size_t whole = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end && (whole == 0 || out.size() < whole)) {
        pollfd p{fd, POLLIN, 0};
        // The time left shrinks with each piece, so `ms` bounds the whole read. It is held at 0 or
        // more because a negative timeout makes poll wait forever.
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        if (::poll(&p, 1, std::max(left, 0)) <= 0)
            break;
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            break;
        out.append(buffer.data(), static_cast<std::size_t>(n));
        if (whole > 0)
            continue;
        // With the header ending at 80 and a length of 5, the whole is 80 + 4 + 5 = 89 bytes.
        // Without a length in the header, reading goes on until the peer closes or time is up.
        const std::size_t head = out.find("\r\n\r\n");
        const std::size_t length = out.find("Content-Length: ");
        if (head != std::string::npos && length != std::string::npos && length < head)
            whole = head + 4 + std::stoul(out.substr(length + 16, 20));
    }
    return out;
}

long rss_kib(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // From "VmRSS:   51200 kB" stol skips the blanks and stops at the unit, giving 51200.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

FormClient::FormClient(int port, std::string extra_headers, std::string from)
    : port_(port), extra_headers_(std::move(extra_headers)), from_(std::move(from)) {}

FormClient::~FormClient() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::string> FormClient::post(const std::string& form, int ms) {
    if (fd_ < 0)
        fd_ = open_connection(port_, true, from_);
    if (fd_ < 0)
        return std::nullopt;
    // The extra headers go in unchanged, so each must end with its own line break.
    const std::string request =
        "POST /selvario.php HTTP/1.1\r\nHost: vade\r\n" + extra_headers_ +
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(form.size()) +
        "\r\n\r\n" + form;
    const std::string answer =
        ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())
            ? read_some(fd_, ms)
            : std::string();
    const std::size_t head = answer.find("\r\n\r\n");
    const std::size_t length = answer.find("Content-Length: ");
    // The size must match exactly. After a partial answer the socket is closed, since its late
    // bytes would otherwise be read as the reply to the next form.
    const bool whole = head != std::string::npos && length != std::string::npos &&
                       answer.size() == head + 4 + std::stoul(answer.substr(length + 16));
    if (!whole || answer.find("Connection: close") != std::string::npos) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!whole)
        return std::nullopt;
    return answer.substr(head + 4);
}

std::string form_escape(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Unsigned, so that bytes from 0x80 up index the hex table correctly: 0xD0 gives "%D0". A
        // space becomes "%20", not a plus.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' ||
            c == '.') {
            out.push_back(c);
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

double percentile(std::vector<double>& values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank: for four values the median is 0.5 * 3 + 0.5 = 2, the third
    // smallest.
    const auto at = static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

} // namespace vade::bench

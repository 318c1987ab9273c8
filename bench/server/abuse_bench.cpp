// Abuse of a running vade-server on loopback, one row at a time, each bounded in time:
//   vade_server_abuse PORT PID slow N        N connections sending one header byte a second, then
//                                            the latency of honest "liste_oku" requests
//   vade_server_abuse PORT PID idle N        N idle keep-alive connections; the server's memory
//   vade_server_abuse PORT PID burst N       N connections at once; listen queue overflows
//   vade_server_abuse PORT PID chunked MIB   a chunked body of MIB MiB; how much was taken
//   vade_server_abuse PORT PID framing       lenient framing (two Content-Length, "15x", a folded
//                                            line, codings other than "chunked", no or two Host):
//                                            the status answered
#include "loopback_client.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vade::bench;

namespace {

int port = 0;

const std::string list_request =
    "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Length: 15\r\n\r\nkomut=liste_oku";

long listen_overflows() {
    std::ifstream netstat("/proc/net/netstat");
    std::string names, values;
    while (std::getline(netstat, names) && std::getline(netstat, values)) {
        if (names.rfind("TcpExt:", 0) != 0)
            continue;
        std::istringstream n(names), v(values);
        std::string name, value;
        while (n >> name && v >> value) {
            if (name == "ListenOverflows")
                return std::stol(value);
        }
    }
    return -1;
}

void honest_latency(int count) {
    std::vector<double> ms;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        const int fd = open_connection(port);
        std::string answer;
        if (fd >= 0) {
            ::send(fd, list_request.data(), list_request.size(), MSG_NOSIGNAL);
            answer = read_some(fd, 5000);
            ::close(fd);
        }
        if (answer.rfind("HTTP/1.1 200", 0) != 0)
            ++failed;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("honest liste_oku: %d requests, %d failed, median %.1f ms, max %.1f ms\n", count, failed,
                ms[ms.size() / 2], ms.back());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PORT PID slow|idle|burst|chunked|framing [N]\n", argv[0]);
        return 2;
    }
    port = std::atoi(argv[1]);
    const int pid = std::atoi(argv[2]);
    const std::string row = argv[3];
    const int n = argc > 4 ? std::atoi(argv[4]) : 0;
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    std::vector<int> held;
    if (row == "slow") {
        for (int i = 0; i < n; ++i) {
            const int fd = open_connection(port);
            if (fd >= 0)
                held.push_back(fd);
        }
        // Five seconds of one byte a second on every connection, honest requests in between.
        const std::string trickle = "POST /selvario.php HTTP/1.1\r\n";
        for (int second = 0; second < 5; ++second) {
            for (const int fd : held)
                ::send(fd, trickle.data() + second, 1, MSG_NOSIGNAL);
            if (second == 2)
                honest_latency(20);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        std::printf("slow connections opened: %zu\n", held.size());
    } else if (row == "idle") {
        const long before = rss_kib(pid);
        for (int i = 0; i < n; ++i) {
            const int fd = open_connection(port);
            if (fd < 0)
                continue;
            ::send(fd, list_request.data(), list_request.size(), MSG_NOSIGNAL);
            held.push_back(fd);
        }
        int answered = 0;
        // Ten seconds for all the answers together, whatever the server does.
        const auto end = Clock::now() + std::chrono::seconds(10);
        for (const int fd : held) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            answered +=
                read_some(fd, static_cast<int>(std::max<long long>(left, 1))).rfind("HTTP/1.1 200", 0) == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const long after = rss_kib(pid);
        std::printf(
            "idle keep-alive connections: %zu (%d answered), server RSS %ld KiB -> %ld KiB (%.1f MB)\n",
            held.size(), answered, before, after, after / 1024.0);
    } else if (row == "burst") {
        const long before = listen_overflows();
        for (int i = 0; i < n; ++i)
            held.push_back(open_connection(port, false));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::printf("burst of %d connections: listen overflows %ld\n", n, listen_overflows() - before);
    } else if (row == "chunked") {
        const int fd = open_connection(port);
        const std::string head =
            "POST /selvario.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n";
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        const std::string chunk = "10000\r\n" + std::string(65536, 'x') + "\r\n";
        long long sent = 0;
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (sent < static_cast<long long>(n) * 1024 * 1024 && Clock::now() < end) {
            const ssize_t w = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (w <= 0)
                break;
            sent += w;
        }
        const std::string answer = read_some(fd, 2000);
        std::printf(
            "chunked body of %d MiB: %lld bytes taken before the server stopped reading; answer \"%s\"\n", n,
            sent, answer.substr(0, answer.find("\r\n")).c_str());
    } else if (row == "framing") {
        const char* cases[][2] = {
            {"two Content-Length", "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Length: 15\r\n"
                                   "Content-Length: 16\r\n\r\nkomut=liste_oku"},
            {"Content-Length 15x",
             "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Length: 15x\r\n\r\nkomut=liste_oku"},
            {"a folded header line", "POST /selvario.php HTTP/1.1\r\nHost: a\r\nX-Note: one\r\n two\r\n"
                                     "Content-Length: 15\r\n\r\nkomut=liste_oku"},
            {"identity, chunked", "POST /selvario.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: identity, "
                                  "chunked\r\n\r\nf\r\nkomut=liste_oku\r\n0\r\n\r\n"},
            {"chunked;q=1", "POST /selvario.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked;q=1\r\n\r\n"
                            "f\r\nkomut=liste_oku\r\n0\r\n\r\n"},
            {"a leading comma",
             "POST /selvario.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: , chunked\r\n\r\n"
             "f\r\nkomut=liste_oku\r\n0\r\n\r\n"},
            {"no Host", "POST /selvario.php HTTP/1.1\r\nContent-Length: 15\r\n\r\nkomut=liste_oku"},
            {"two Host", "POST /selvario.php HTTP/1.1\r\nHost: a\r\nHost: b\r\nContent-Length: 15\r\n\r\n"
                         "komut=liste_oku"},
        };
        for (const auto& c : cases) {
            const int fd = open_connection(port);
            ::send(fd, c[1], std::strlen(c[1]), MSG_NOSIGNAL);
            const std::string answer = read_some(fd, 2000);
            std::printf("%s: \"%s\"\n", c[0], answer.substr(0, answer.find("\r\n")).c_str());
            ::close(fd);
        }
    }
    for (const int fd : held)
        ::close(fd);
    return 0;
}

// Attacks from many loopback addresses on a running server (vade-server, or nginx beside it),
// one row at a time, each bounded in time. TARGET=nginx in the environment makes the honest
// request a GET of nginx's static copy of the list.
//   vade_server_attack trickler PORT            a registry that sends each connection one header
//                                               byte every 1.5 s, for ever
//   vade_server_attack huge-registry PORT       a registry whose answers are 100 MB: one header line
//                                               for "satir-*", a body for the other names
//   vade_server_attack PORT PID hold A SECONDS  A addresses hold as many keep-alive connections as
//                                               they can (a tiny request every 4 s on each); honest
//                                               list reads from another address meanwhile
//   vade_server_attack PORT PID slow N A        N connections from A addresses send their header at
//                                               a byte a second (and come back when closed)
//   vade_server_attack PORT PID trickled N      N lookups at the trickling registry from 8 addresses;
//                                               honest lookups at another registry and writes
//   vade_server_attack PORT PID flood N         one address sends N lookups at the trickling
//                                               registry at once; then writes from another address
//   vade_server_attack PORT PID huge N          N answers of 100 MB of each kind; the server's memory
//   vade_server_attack PORT PID sigterm N       N lookups hang at the trickling registry, then
//                                               SIGTERM: how long until the process has ended
//   vade_server_attack PORT PID idle-then-honest N   N idle connections, then 20 honest reads
// The lookup rows need the server's bootstrap to send ".net" to the trickler, ".org" to the huge
// registry and ".com" to vade_server_load's registry.
#include "loopback_client.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vade::bench;

namespace {

int port = 0;
const std::string honest_address = "127.0.0.200";
const std::string writer_address = "127.0.0.201";

std::string post(const std::string& form) {
    return "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(form.size()) + "\r\n\r\n" + form;
}

std::string honest_request() {
    const char* target = std::getenv("TARGET");
    if (target != nullptr && std::strcmp(target, "nginx") == 0)
        return "GET /liste.json HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
    return "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Length: 15\r\nConnection: "
           "close\r\n\r\nkomut=liste_oku";
}

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// `count` list reads, each on a new connection from the honest address, `gap_ms` apart.
void honest_reads(int count, int gap_ms) {
    const std::string request = honest_request();
    std::vector<double> ms;
    int served = 0;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        const int fd = open_connection(port, true, honest_address);
        std::string answer;
        if (fd >= 0) {
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            answer = read_some(fd, 5000);
            ::close(fd);
        }
        if (answer.rfind("HTTP/1.1 200", 0) == 0) {
            ++served;
            ms.push_back(ms_since(start));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms));
    }
    std::printf("honest list reads: %d of %d served (%.1f%%), p50 %.1f ms, p99 %.1f ms\n", served, count,
                100.0 * served / count, percentile(ms, 50), percentile(ms, 99));
}

// Connections of one attacking address, reopened as the server closes them.
class Attacker {
public:
    Attacker(std::string from, std::size_t most) : from_(std::move(from)), most_(most) {}
    ~Attacker() {
        for (const int fd : fds_)
            ::close(fd);
    }
    // Opens what it can, up to its most, within `ms`.
    void fill(int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (fds_.size() < most_ && Clock::now() < end) {
            const int fd = open_connection(port, true, from_);
            if (fd < 0)
                break;
            fds_.push_back(fd);
        }
    }
    // Sends `bytes` on each connection and drops those the server has closed.
    void send_all(const std::string& bytes) {
        char sink[4096];
        std::erase_if(fds_, [&](int fd) {
            while (true) {
                const ssize_t n = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
                if (n > 0)
                    continue;
                if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    ::close(fd);
                    return true;
                }
                break;
            }
            if (!bytes.empty() && ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
                errno != EAGAIN) {
                ::close(fd);
                return true;
            }
            return false;
        });
    }
    std::size_t held() const { return fds_.size(); }

private:
    std::string from_;
    std::size_t most_;
    std::vector<int> fds_;
};

std::string address(int block, int n) {
    return "127.0." + std::to_string(block) + "." + std::to_string(n);
}

// Attackers on threads of their own until `stop`; `tick` is what each connection sends every `period`.
void attack(int addresses, std::size_t per_address, int block, const std::function<std::string(int)>& tick,
            std::chrono::milliseconds period, std::atomic<bool>& stop, std::atomic<std::size_t>& held) {
    std::vector<std::thread> threads;
    for (int a = 0; a < addresses; ++a) {
        threads.emplace_back([&, a] {
            Attacker attacker(address(block, a + 1), per_address);
            auto next = Clock::now();
            for (int round = 0; !stop; ++round) {
                attacker.fill(200);
                if (Clock::now() >= next) {
                    attacker.send_all(tick(round));
                    next += period;
                } else {
                    attacker.send_all({});
                }
                held += attacker.held();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                held -= attacker.held();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
}

void hold(int addresses, int seconds) {
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> held{0};
    const std::string tiny = "GET /x HTTP/1.1\r\nHost: a\r\n\r\n";
    std::thread attackers([&] {
        attack(
            addresses, 1024, 1, [&](int) { return tiny; }, std::chrono::seconds(4), stop, held);
    });
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::printf("attack: %zu connections held from %d addresses\n", held.load(), addresses);
    honest_reads(250, 20);
    std::printf("attack at the end: %zu connections held\n", held.load());
    stop = true;
    attackers.join();
}

void slow(int connections, int addresses) {
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> held{0};
    const std::string header = "POST /selvario.php HTTP/1.1\r\nHost: a\r\nX-Slow: " + std::string(8000, 'a');
    std::thread attackers([&] {
        attack(
            addresses, static_cast<std::size_t>(connections / addresses), 2,
            [&](int round) { return header.substr(static_cast<std::size_t>(round) % header.size(), 1); },
            std::chrono::seconds(1), stop, held);
    });
    std::this_thread::sleep_for(std::chrono::seconds(5));
    std::printf("attack: %zu slow connections from %d addresses\n", held.load(), addresses);
    honest_reads(200, 50);
    stop = true;
    attackers.join();
}

// `count` requests in a row, each given the app's 10 s; the row stops after 30 s, and what was not
// sent by then counts as not answered.
void timed(const char* what, int count, FormClient& client, const std::function<std::string(int)>& form,
           const std::function<bool(const std::string&)>& expected) {
    std::vector<double> ms;
    int as_expected = 0;
    const auto phase = Clock::now();
    for (int i = 0; i < count && ms_since(phase) < 30000; ++i) {
        const auto start = Clock::now();
        const auto answer = client.post(form(i), 10000);
        ms.push_back(ms_since(start));
        as_expected += answer && expected(*answer);
    }
    std::printf("%s: %d of %d as expected, p50 %.1f ms, p99 %.1f ms\n", what, as_expected, count,
                percentile(ms, 50), percentile(ms, 99));
}

// Honest lookups at the answering registry, cached and not, and writes, from addresses of their own.
void honest_lookups_and_writes(const std::string& tag) {
    // Each from an address of its own, so that none of them runs into its own client's rate.
    FormClient lookups(port, {}, honest_address);
    FormClient fresh(port, {}, "127.0.0.202");
    FormClient writes(port, {}, writer_address);
    const auto found = [](const std::string& answer) {
        return answer.find("Registry Expiry Date") != std::string::npos;
    };
    const std::string cached = "komut=domainkontrol&domain=kayitli-onbellek-" + tag + ".com";
    lookups.post(cached);
    timed(
        "honest cached lookups at another registry", 100, lookups, [&](int) { return cached; }, found);
    timed(
        "honest uncached lookups at another registry", 50, fresh,
        [&](int i) { return "komut=domainkontrol&domain=kayitli-" + tag + "-" + std::to_string(i) + ".com"; },
        found);
    timed(
        "writes stored", 20, writes,
        [&](int i) {
            return "komut=domain_kaydet&domain=yazi-" + tag + "-" + std::to_string(i) +
                   "&uzanti=com&kategori=3&fiyat=10&iletisim=x&anahtar=bench-owner-key-attack";
        },
        [](const std::string& answer) { return answer == "1"; });
}

// `count` connections from `addresses` addresses of block `block`, one lookup each at the trickler.
std::vector<int> hanging_lookups(int count, int addresses, int block, const std::string& tag) {
    std::vector<int> fds;
    for (int i = 0; i < count; ++i) {
        const int fd = open_connection(port, true, address(block, i % addresses + 1));
        if (fd < 0)
            continue;
        const std::string request =
            post("komut=domainkontrol&domain=yavas-" + tag + std::to_string(i) + ".net");
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        fds.push_back(fd);
    }
    return fds;
}

void trickled(int count) {
    const auto start = Clock::now();
    const auto fds = hanging_lookups(count, 8, 3, "t");
    std::printf("attack: %zu lookups sent to the trickling registry in %.0f ms\n", fds.size(),
                ms_since(start));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    honest_lookups_and_writes("t");
    for (const int fd : fds)
        ::close(fd);
}

void flood(int count) {
    const auto fds = hanging_lookups(count, 1, 4, "f");
    std::printf("attack: %zu lookups from one address\n", fds.size());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    honest_lookups_and_writes("f");
    for (const int fd : fds)
        ::close(fd);
}

void huge(int pid, int count) {
    const long before = rss_kib(pid);
    FormClient client(port, {}, honest_address);
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        for (const char* kind : {"satir-", "govde-"}) {
            const auto answer = client.post(
                "komut=domainkontrol&domain=" + std::string(kind) + std::to_string(i) + ".org", 30000);
            answered += answer && *answer == "hata";
        }
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::printf("%d answers of 100 MB: %d answered \"hata\"; server RSS %.1f MB before, %.1f MB after\n",
                2 * count, answered, before / 1024.0, rss_kib(pid) / 1024.0);
}

bool running(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return !text.empty() && close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

void sigterm(int pid, int count) {
    const auto fds = hanging_lookups(count, 8, 5, "s");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto start = Clock::now();
    ::kill(pid, SIGTERM);
    while (running(pid) && ms_since(start) < 40000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int hata = 0;
    for (const int fd : fds) {
        const std::string answer = read_some(fd, 10);
        hata += answer.size() >= 4 && answer.compare(answer.size() - 4, 4, "hata") == 0;
        ::close(fd);
    }
    std::printf("SIGTERM with %zu lookups hanging: %s after %.0f ms; %d answered \"hata\"\n", fds.size(),
                running(pid) ? "still running" : "ended", ms_since(start), hata);
}

void idle_then_honest(int count) {
    std::vector<int> fds;
    for (int i = 0; i < count; ++i) {
        const int fd = open_connection(port, true, address(6, i % 8 + 1));
        if (fd >= 0)
            fds.push_back(fd);
    }
    std::printf("%zu idle connections opened\n", fds.size());
    honest_reads(20, 100);
    for (const int fd : fds)
        ::close(fd);
}

// ---- the registries

int listen_on(int registry_port) {
    const int listener = listen_loopback(registry_port, 4096);
    if (listener < 0) {
        std::perror("registry");
        std::exit(1);
    }
    return listener;
}

int trickler(int registry_port) {
    const int listener = listen_on(registry_port);
    std::mutex mutex;
    std::vector<std::pair<int, std::size_t>> clients;
    std::thread([&] {
        while (true) {
            const int fd = ::accept(listener, nullptr, nullptr);
            std::lock_guard lock(mutex);
            if (fd >= 0)
                clients.emplace_back(fd, 0);
        }
    }).detach();
    const std::string head = "HTTP/1.1 200 OK\r\nX-Slow: ";
    while (true) {
        {
            std::lock_guard lock(mutex);
            std::erase_if(clients, [&](auto& client) {
                const char next = client.second < head.size() ? head[client.second] : 'a';
                if (::send(client.first, &next, 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN) {
                    ::close(client.first);
                    return true;
                }
                ++client.second;
                return false;
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
}

void answer_huge(int fd) {
    std::string request(4096, '\0');
    const ssize_t n = ::recv(fd, request.data(), request.size(), 0);
    request.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const bool header_line = request.find("/domain/satir-") != std::string::npos;
    constexpr std::size_t size = 100u * 1024 * 1024;
    const std::string head =
        header_line ? "HTTP/1.1 200 OK\r\nX-Long: "
                    : "HTTP/1.1 200 OK\r\nContent-Type: application/rdap+json\r\nContent-Length: " +
                          std::to_string(size) + "\r\n\r\n";
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    const std::string block(1 << 20, header_line ? 'a' : ' ');
    for (std::size_t sent = 0; sent < size; sent += block.size()) {
        if (::send(fd, block.data(), block.size(), MSG_NOSIGNAL) <= 0)
            break;
    }
    ::close(fd);
}

int huge_registry(int registry_port) {
    const int listener = listen_on(registry_port);
    while (true) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd >= 0)
            std::thread(answer_huge, fd).detach();
    }
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    if (argc >= 3 && std::strcmp(argv[1], "trickler") == 0)
        return trickler(std::atoi(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "huge-registry") == 0)
        return huge_registry(std::atoi(argv[2]));
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PORT PID ROW [N [A]] (see the source)\n", argv[0]);
        return 2;
    }
    port = std::atoi(argv[1]);
    const int pid = std::atoi(argv[2]);
    const std::string row = argv[3];
    const int n = argc > 4 ? std::atoi(argv[4]) : 0;
    const int m = argc > 5 ? std::atoi(argv[5]) : 0;
    if (row == "hold")
        hold(n, m);
    else if (row == "slow")
        slow(n, m);
    else if (row == "trickled")
        trickled(n);
    else if (row == "flood")
        flood(n);
    else if (row == "huge")
        huge(pid, n);
    else if (row == "sigterm")
        sigterm(pid, n);
    else if (row == "idle-then-honest")
        idle_then_honest(n);
    else
        return 2;
    return 0;
}

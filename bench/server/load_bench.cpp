// Load on a running vade-server on loopback, one row at a time, each bounded in time:
//   vade_server_load registry PORT               a registry's RDAP service on PORT for the rows below
//                                                 ("kayitli-*" and "yon.com" registered, the rest not)
//   vade_server_load PORT PID seed N             N offers written by 8 clients at once
//   vade_server_load PORT PID readers SECONDS    list readers alone, then while 4 writers write
//   vade_server_load PORT PID latency N          N list reads by 4 clients: percentiles
//   vade_server_load PORT PID rounds N           N rounds of the same load, the memory after each
//   vade_server_load PORT PID frozen SECONDS     lookups, reads and writes while the database is frozen
//   vade_server_load PORT PID after-restart N    N writes and reads after the database restarted
//   vade_server_load PORT PID fair               one registry's budget: a fast client and a user
//   vade_server_load PORT PID paste              a user's 60 names at the app's pace, alone
//   vade_server_load PORT PID names              spellings that imitate names, and direction controls
// The rows that look names up need the server's RDAP bootstrap to point at `registry`; "fair" needs
// it started with --client-address-header X-Client.
#include "loopback_client.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vade::bench;

namespace {

// Set once by main before a row starts its threads, which then just read it, so it needs no lock.
int port = 0;
// Offers and withdrawals carry the same key, so a withdrawal comes from the owner that made the
// offer.
const std::string owner_key = "bench-owner-key-load";

// The name goes into the form unescaped, so callers must pass plain letters, digits and hyphens,
// as the rows here do. The plus signs in the price and contact are form-encoded spaces. names()
// needs other bytes and builds its own form.
std::string offer_form(const std::string& name) {
    return "komut=domain_kaydet&domain=" + name +
           "&uzanti=com&kategori=7&fiyat=1500+TL&iletisim=0555+000+00+00" + "&anahtar=" + owner_key;
}
std::string withdrawal_form(const std::string& name) {
    return "komut=domain_sil&domain=" + name + "&uzanti=com&neden=0&anahtar=" + owner_key;
}
const std::string list_form = "komut=liste_oku";
// Escaped, unlike the offers, because names() looks up a name with bytes outside ASCII.
std::string lookup_form(const std::string& name) {
    return "komut=domainkontrol&domain=" + form_escape(name);
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}
double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs `work(thread)` on `threads` threads and waits for them all.
template <typename Work> void on_threads(int threads, Work work) {
    // The threads hold `work` by reference, which is valid because they are joined before this
    // returns. The number t is copied, since the loop goes on changing it.
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&work, t] { work(t); });
    for (auto& thread : running)
        thread.join();
}

// ---- the registry

std::string rdap_registered(const std::string& registrar) {
    // The registrar is pasted into a JSON string as it is, so the caller must pass text that is
    // already JSON-escaped.
    return R"({"objectClassName":"domain","events":[)"
           R"({"eventAction":"registration","eventDate":"2020-01-02T03:04:05Z"},)"
           R"({"eventAction":"expiration","eventDate":"2030-01-02T03:04:05Z"}],)"
           R"("entities":[{"objectClassName":"entity","roles":["registrar"],)"
           R"("vcardArray":["vcard",[["fn",{},"text",")" +
           registrar + R"("]]]}]})";
}

// A GET has no body: the request ends with its header.
std::string read_request(int fd) {
    std::string request;
    std::string buffer(4096, '\0');
    // Each wait for more data is limited to 5 seconds. On a timeout, a closed connection or the
    // size cap, the caller gets whatever arrived, possibly nothing.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 5000) <= 0)
            break;
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            break;
        request.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return request;
}

// Owns the socket: it answers one request and closes it, which is what the "Connection: close"
// header announces.
void answer_registry(int fd) {
    const std::string request = read_request(fd);
    const std::size_t start = request.find("/domain/");
    // For "GET /domain/yon.com HTTP/1.1" start is 4 and the next space is at 19, so 7 characters
    // are taken from position 12: "yon.com". Without a space the count becomes huge and substr
    // takes the rest.
    const std::string name = start == std::string::npos
                                 ? std::string()
                                 : request.substr(start + 8, request.find(' ', start) - start - 8);
    // The default for a name that neither test below matches, including the empty name of a
    // request without "/domain/".
    std::string status = "404 Not Found", body = "{}";
    if (name == "yon.com") {
        // The doubled backslashes keep the direction controls as JSON escapes in the body, so they
        // become real characters when the server parses the answer.
        status = "200 OK", body = rdap_registered("\\u202Etl rartsigeR\\u202C Ornek");
    } else if (name.rfind("kayitli-", 0) == 0) {
        status = "200 OK", body = rdap_registered("Ornek Registrar, Inc.");
    }
    const std::string answer =
        "HTTP/1.1 " + status +
        "\r\nContent-Type: application/rdap+json\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n\r\n" + body;
    ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    ::close(fd);
}

// Returns just when the port cannot be listened on; otherwise it serves until the process is
// killed.
int serve_registry(int registry_port) {
    const int listener = listen_loopback(registry_port, 1024);
    if (listener < 0) {
        std::perror("registry");
        return 1;
    }
    while (true) {
        // Each connection gets a detached thread, so a client that is slow to send its request
        // does not hold up the others. A failed accept is simply tried again.
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd >= 0)
            std::thread(answer_registry, fd).detach();
    }
}

// ---- the rows

void seed(int n) {
    std::atomic<int> next{0}, failed{0};
    const auto start = Clock::now();
    on_threads(8, [&](int) {
        FormClient client(port);
        // The shared counter hands each number to one client, so no name is offered twice. Each
        // client takes one number too many before it stops: for n = 100 the counter ends at 108. A
        // missing answer also differs from "1" and counts as not stored.
        for (int i; (i = next++) < n;)
            failed += client.post(offer_form("yuk-" + std::to_string(i))) != "1";
    });
    std::printf("seeded %d offers in %.1f s, %d not stored\n", n, seconds_since(start), failed.load());
}

// List reads by `readers` clients for `seconds`, with `writers` clients offering and withdrawing
// names meanwhile. Returns the reads a second.
double read_while_writing(int readers, int writers, double seconds, int* writes) {
    std::atomic<long> reads{0}, written{0}, failed{0};
    const auto start = Clock::now();
    // The lowest thread numbers read and the rest write. With 8 readers and 4 writers, threads 8
    // to 11 write, and their first names are "yazar-8-0" to "yazar-11-0".
    on_threads(readers + writers, [&](int t) {
        FormClient client(port);
        if (t < readers) {
            while (seconds_since(start) < seconds) {
                const auto answer = client.post(list_form);
                // A body of one character or none counts as a failed read, so a short error code
                // is not taken for a list.
                answer && answer->size() > 1 ? ++reads : ++failed;
            }
        } else {
            // The thread number in the name keeps writers off each other's offers. Each offer is
            // withdrawn at once, so the list stays about the same length, and a successful pair
            // adds 2 to `written`.
            for (int i = 0; seconds_since(start) < seconds; ++i) {
                const std::string name = "yazar-" + std::to_string(t) + "-" + std::to_string(i);
                written += client.post(offer_form(name)) == "1";
                written += client.post(withdrawal_form(name)) == "1";
            }
        }
    });
    if (writes != nullptr)
        *writes = static_cast<int>(written.load());
    if (failed > 0)
        std::printf("  (%ld reads failed)\n", failed.load());
    // Divides by the time asked for, not the time taken. A read begun just before the deadline
    // still counts when its answer comes after it.
    return static_cast<double>(reads.load()) / seconds;
}

void readers(double seconds) {
    // Both passes use 8 readers, so the writers are the one difference in load. With 1000 reads a
    // second alone and 900 with writers, the line reports 10.0% fewer.
    const double alone = read_while_writing(8, 0, seconds, nullptr);
    int writes = 0;
    const double with_writers = read_while_writing(8, 4, seconds, &writes);
    std::printf("list reads: %.0f/s alone, %.0f/s while 4 writers wrote %.0f/s: %.1f%% fewer\n", alone,
                with_writers, writes / seconds, 100.0 * (1.0 - with_writers / alone));
}

void latency(int n) {
    std::mutex mutex;
    std::vector<double> ms;
    std::atomic<int> next{0}, failed{0};
    std::atomic<std::size_t> bytes{0};
    on_threads(4, [&](int) {
        FormClient client(port);
        // Each client collects its own times and merges them once at the end, so the lock never
        // delays a request being measured.
        std::vector<double> mine;
        while (next++ < n) {
            const auto start = Clock::now();
            const auto answer = client.post(list_form);
            mine.push_back(ms_since(start));
            if (!answer || answer->size() < 2)
                ++failed;
            else
                bytes = answer->size();
        }
        std::lock_guard lock(mutex);
        ms.insert(ms.end(), mine.begin(), mine.end());
    });
    // percentile sorts `ms` in place, which is what makes ms.back() below the maximum. The byte
    // count printed is the size of the last good answer stored, not a sum.
    const double p50 = percentile(ms, 50), p99 = percentile(ms, 99);
    std::printf(
        "list of %zu bytes, %d reads by 4 clients, %d failed: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
        bytes.load(), n, failed.load(), p50, p99, ms.back());
}

// The same load each round: writes and withdrawals, list reads, lookups, and many connections
// opened and closed. The memory after each round should not grow.
void rounds(int pid, int n) {
    std::vector<long> after;
    for (int round = 0; round < n; ++round) {
        read_while_writing(8, 4, 5, nullptr);
        // Looks up 400 names, new in each round: the number is t * 100 + i with i below 50, so
        // thread 3 asks for 300 to 349 and no two threads overlap.
        on_threads(8, [&](int t) {
            FormClient client(port);
            for (int i = 0; i < 50; ++i)
                client.post(
                    lookup_form("tur-" + std::to_string(round) + "-" + std::to_string(t * 100 + i) + ".com"));
        });
        // Holding 2000 connections needs a descriptor limit above that in this process too. Past
        // the limit open_connection returns -1, and the round holds fewer.
        std::vector<int> held;
        for (int i = 0; i < 2000; ++i)
            held.push_back(open_connection(port));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (const int fd : held)
            ::close(fd);
        // Gives the server a second to notice the closed connections, so that the reading below
        // shows what it keeps rather than what it is still releasing.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        after.push_back(rss_kib(pid));
        std::printf("round %d: server RSS %.1f MB\n", round + 1, after.back() / 1024.0);
    }
    // The spread is relative to the lowest reading: 50 MB and 55 MB are 10.0% apart.
    const auto [low, high] = std::minmax_element(after.begin(), after.end());
    std::printf("memory over %d rounds: %.1f to %.1f MB, %.1f%% apart\n", n, *low / 1024.0, *high / 1024.0,
                100.0 * static_cast<double>(*high - *low) / static_cast<double>(*low));
}

// Collects the outcomes and times of one kind of request. The lock covers the counters and the
// times together, so threads may add to the same tally.
struct Tally {
    std::mutex mutex;
    int ok = 0, error = 0, none = 0;
    std::vector<double> ms;
    // Each request raises one counter. `success` matters just when there is an answer, and an
    // answer without it is printed as "hata" whatever its text. Requests without an answer add
    // their time as well, so timeouts show in the maximum.
    void add(const std::optional<std::string>& answer, double took, bool success) {
        std::lock_guard lock(mutex);
        (!answer ? none : success ? ok : error)++;
        ms.push_back(took);
    }
    void print(const char* what) {
        std::lock_guard lock(mutex);
        // Has to come before ms.back() is read, because the sorting done here puts the largest
        // time last.
        const double p50 = percentile(ms, 50);
        std::printf("  %-8s %3d answered, %3d \"hata\", %3d without an answer; median %.1f ms, max %.1f ms\n",
                    what, ok, error, none, p50, ms.empty() ? 0.0 : ms.back());
    }
};

// Runs lookups, reads and writes side by side, the writes on the calling thread. Nothing here
// freezes the database; that has to be done from outside while the row runs.
void frozen(double seconds) {
    Tally lookups, reads, writes;
    const auto start = Clock::now();
    std::thread lookup_thread([&] {
        FormClient client(port);
        for (int i = 0; seconds_since(start) < seconds; ++i) {
            const auto asked = Clock::now();
            // The prefix makes the registry report the name as registered, so an expiry date can
            // be expected. A new number each time keeps an earlier answer of this run from serving
            // the lookup.
            const auto answer = client.post(lookup_form("kayitli-donuk-" + std::to_string(i) + ".com"));
            lookups.add(answer, ms_since(asked),
                        answer && answer->find("Registry Expiry Date") != std::string::npos);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::thread read_thread([&] {
        FormClient client(port);
        while (seconds_since(start) < seconds) {
            const auto asked = Clock::now();
            const auto answer = client.post(list_form);
            reads.add(answer, ms_since(asked), answer && answer->size() > 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // One writer after another, each on its own connection, as apps would come.
    for (int i = 0; seconds_since(start) < seconds; ++i) {
        FormClient client(port);
        const auto asked = Clock::now();
        // A write may wait 30 seconds instead of the default 10, so the row can outlast `seconds`:
        // with 10 asked for, a write sent at 9.9 s may end near 40 s.
        const auto answer = client.post(offer_form("donuk-" + std::to_string(i)), 30000);
        writes.add(answer, ms_since(asked), answer == "1");
    }
    lookup_thread.join();
    read_thread.join();
    std::printf("while the database was frozen for %.0f s:\n", seconds);
    lookups.print("lookups");
    reads.print("reads");
    writes.print("writes");
}

void after_restart(int n) {
    Tally reads, writes;
    FormClient client(port);
    // Writes and reads alternate on one client, so the tallies show how both recover over the same
    // stretch. After a failed request the client reconnects by itself on the next post.
    for (int i = 0; i < n; ++i) {
        auto asked = Clock::now();
        auto answer = client.post(offer_form("sonra-" + std::to_string(i)));
        writes.add(answer, ms_since(asked), answer == "1");
        asked = Clock::now();
        answer = client.post(list_form);
        reads.add(answer, ms_since(asked), answer && answer->size() > 1);
    }
    std::printf("after the database restarted:\n");
    writes.print("writes");
    reads.print("reads");
}

// Names sent at the app's pace, each on its own connection as the app sends them (one request
// every 0.3 s, whatever the answers before): how many fail.
int paced_lookups(const std::string& client_header, const std::string& prefix, int count) {
    std::atomic<int> failed{0};
    std::vector<std::thread> sent;
    for (int i = 0; i < count; ++i) {
        // A thread for each name keeps a slow answer from delaying the next send, so 60 names are
        // always sent over about 18 seconds. The number is copied; the rest is referenced and
        // outlives the threads, which are joined below.
        sent.emplace_back([&, i] {
            FormClient client(port, client_header);
            const auto answer = client.post(lookup_form(prefix + std::to_string(i) + ".com"), 15000);
            // Just the body "0" is a success, so the prefix must be one the registry does not
            // report as registered.
            failed += !answer || *answer != "0";
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    for (auto& thread : sent)
        thread.join();
    return failed;
}

void fair() {
    std::atomic<bool> done{false};
    std::atomic<int> fast_answered{0}, fast_failed{0};
    std::vector<std::thread> fast;
    for (int t = 0; t < 8; ++t) {
        fast.emplace_back([&, t] {
            FormClient client(port, "X-Client: 10.0.0.1\r\n");
            // Asks for new names without a pause until the user's run is over, which keeps
            // pressure on the budget the two share.
            for (int i = 0; !done; ++i) {
                const auto answer =
                    client.post(lookup_form("hizli-" + std::to_string(t) + "-" + std::to_string(i) + ".com"));
                ++(answer == "0" ? fast_answered : fast_failed);
            }
        });
    }
    const int failed = paced_lookups("X-Client: 10.0.0.2\r\n", "kullanici-", 20);
    // Set after paced_lookups has joined its threads, so the fast client competes until the user's
    // last answer is in.
    done = true;
    for (auto& thread : fast)
        thread.join();
    std::printf(
        "a fast client (8 connections) and a user's 20 names at the app's pace: the user's %d failed; "
        "the fast client %d answered, %d \"hata\"\n",
        failed, fast_answered.load(), fast_failed.load());
}

// The empty header sends the requests without X-Client, and no other load from this program runs
// beside them.
void paste() {
    std::printf("a user's 60 names at the app's pace: %d failed\n", paced_lookups("", "liste-", 60));
}

void names() {
    struct Spelling {
        const char* what;
        std::string domain, uzanti, iletisim;
    };
    // The override's contact is split before "76 54" because a hex escape swallows every hex digit
    // after it: joined, \xAE76 would be read as one escape.
    const Spelling spellings[] = {
        {"fullwidth letters", "\xEF\xBD\x90\xEF\xBD\x81\xEF\xBD\x99\xEF\xBD\x90\xEF\xBD\x81\xEF\xBD\x8C",
         "com", "0555"},
        {"a soft hyphen",
         "pay\xC2\xAD"
         "pal",
         "com", "0555"},
        {"mixed scripts (Cyrillic a)", "p\xD0\xB0ypal", "com", "0555"},
        {"invalid punycode", "xn--zz", "com", "0555"},
        {"\"c\xD0\xBEm\" with a Cyrillic o", "ornek", "c\xD0\xBEm", "0555"},
        {"a right-to-left override in the contact", "ornek-yon", "com",
         "0555 \xE2\x80\xAE"
         "76 54"},
        {"an isolate in the contact", "ornek-izole", "com",
         "\xE2\x81\xA7"
         "satici\xE2\x81\xA9"},
    };
    FormClient client(port);
    int accepted = 0;
    for (const auto& s : spellings) {
        const auto answer = client.post(
            "komut=domain_kaydet&domain=" + form_escape(s.domain) + "&uzanti=" + form_escape(s.uzanti) +
            "&kategori=7&fiyat=10&iletisim=" + form_escape(s.iletisim) + "&anahtar=" + owner_key);
        std::printf("  offer with %-40s answered \"%s\"\n", s.what, answer.value_or("(none)").c_str());
        // Just the body "1" counts as accepted, so 0 of 7 means each offer was refused or left
        // unanswered.
        accepted += answer == "1";
    }
    std::printf("deceptive offers accepted: %d of %zu\n", accepted, std::size(spellings));
    const auto relayed = client.post(lookup_form("yon.com"));
    // Searches for the override as UTF-8 bytes, the form it has once the registry's JSON escape is
    // decoded.
    const bool turned = relayed && relayed->find("\xE2\x80\xAE") != std::string::npos;
    std::printf("a registrar with a right-to-left override: %s\n", !relayed ? "no answer"
                                                                   : turned ? "relayed with the override"
                                                                            : "relayed without it");
    const auto mapped = client.post(lookup_form(
        "\xEF\xBD\x8B\xEF\xBD\x81\xEF\xBD\x99\xEF\xBD\x89\xEF\xBD\x94\xEF\xBD\x8C\xEF\xBD\x89-1.com"));
    // The registry compares with the ASCII prefix "kayitli-", so an expiry date here means the
    // fullwidth letters became ASCII before the server asked it.
    std::printf("a lookup in fullwidth letters of a registered name: %s\n",
                mapped && mapped->find("Registry Expiry Date") != std::string::npos
                    ? "found as its ASCII name"
                    : "not found");
}

} // namespace

int main(int argc, char** argv) {
    // Tested before the count check below, because this form needs two arguments and the rows need
    // three.
    if (argc >= 3 && std::strcmp(argv[1], "registry") == 0)
        return serve_registry(std::atoi(argv[2]));
    if (argc < 4) {
        std::fprintf(
            stderr,
            "usage: %s PORT PID seed|readers|latency|rounds|frozen|after-restart|fair|paste|names [N]\n"
            "       %s registry PORT\n",
            argv[0], argv[0]);
        return 2;
    }
    port = std::atoi(argv[1]);
    // Used by "rounds" alone, but it must be given for each row, since the row's name is read from
    // the third argument.
    const int pid = std::atoi(argv[2]);
    const std::string row = argv[3];
    // Kept as a double so that rows timed in seconds accept fractions; rows that count drop them,
    // so 2.5 becomes 2.
    const double n = argc > 4 ? std::atof(argv[4]) : 0;
    if (row == "seed")
        seed(static_cast<int>(n));
    else if (row == "readers")
        readers(n);
    else if (row == "latency")
        latency(static_cast<int>(n));
    else if (row == "rounds")
        rounds(pid, static_cast<int>(n));
    else if (row == "frozen")
        frozen(n);
    else if (row == "after-restart")
        after_restart(static_cast<int>(n));
    else if (row == "fair")
        fair();
    else if (row == "paste")
        paste();
    else if (row == "names")
        names();
    else
        return 2;
    // Zero means the row ran, not that its requests succeeded; failures appear just in the printed
    // figures.
    return 0;
}

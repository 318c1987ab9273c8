/*
 * Checks the server mostly through raw loopback sockets, comparing the bytes that come back:
 * framing, deadlines, connection slots, client addresses, queues and stopping. post() and
 * chunked() build requests, the fixture runs a server with small limits, and exchange() sends
 * bytes and reads up to the close. A test that needs other limits calls start() again, which
 * replaces the server but keeps the market, so data written earlier in a test stays. Tests that
 * need busy lookups pass a function that blocks on a condition variable, and let it go before they
 * read the held answers. Two tests call the address functions directly, without a connection.
 */
#include "connection_slots.h"
#include "raw_client.h"
#include "server_fixture.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <list>
#include <mutex>
#include <thread>

namespace vade::server::testing {
namespace {

using namespace std::chrono_literals;

// Exactly 15 bytes, f in hex: the handwritten "Content-Length: 15" headers and "f" chunk sizes
// below count on it, so a change of this text must change them as well.
const std::string list_body = "komut=liste_oku";

// extra_headers goes in between two header lines as it is, so it must hold whole lines, each with
// its own CRLF. Without "Connection: close" an HTTP/1.1 connection stays open after the answer,
// and a caller that reads up to the close would sit out its whole time limit.
std::string post(const std::string& body, const std::string& extra_headers = {}) {
    return "POST /selvario.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\n" +
           extra_headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Cuts the body into chunks of at most `piece` bytes and ends with the empty chunk: list_body by 4
// gives chunks of 4, 4, 4 and 3, then 0. A piece of 0 would never move `at` forward, so it must be
// at least 1.
std::string chunked(const std::string& body, std::size_t piece) {
    std::string out = "POST /selvario.php HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (std::size_t at = 0; at < body.size(); at += piece) {
        const std::string part = body.substr(at, piece);
        char size[32];
        // Chunk sizes are hexadecimal on the wire: a piece of 1000 bytes is announced as 3e8.
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        out += size + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

class HttpTransport : public ::testing::Test {
protected:
    void start(HttpServerOptions options, RunningServer::BlockingLookup lookup = nullptr) {
        if (!lookup)
            lookup = [](const std::string&, const std::string&) { return std::string("hata"); };
        // The old server is destroyed before the new one is built. Assignment alone would build
        // the new one first, and two servers would for a while work on the same market_.
        server_.reset();
        server_ = std::make_unique<RunningServer>(options, market_, std::move(lookup));
    }
    void SetUp() override { start(small_limits()); }

    // Two threads of each kind, few enough that a handful of clients can occupy them all; what a
    // test does not set stays at the defaults of HttpServerOptions.
    static HttpServerOptions small_limits() {
        HttpServerOptions options;
        options.io_threads = 2;
        options.threads = 2;
        return options;
    }

    // Sends the bytes on a new connection and reads until the server closes it (bounded).
    std::string exchange(const std::string& bytes) const {
        RawConnection connection(server_->port());
        EXPECT_TRUE(connection.connected());
        connection.send(bytes);
        return connection.read_until_closed(5s);
    }

    // The order of these members matters: market_ is built from the store that place_ opens, and
    // server_, declared last, is destroyed first, before the market it was given.
    StorePlace place_{Backend::sqlite};
    MarketService market_{place_.open(), 200ms};
    std::unique_ptr<RunningServer> server_;
};

struct Refusal {
    const char* what;
    std::string request;
    int status;
};

// After a framing error nobody can tell where the next request would begin, so each refusal must
// also announce the close; reading on could take leftover body bytes for a request.
TEST_F(HttpTransport, MalformedOrOversizedRequestsAreRefusedAndTheConnectionClosed) {
    std::string many_fields;
    // X-F0 to X-F99 come to 990 bytes, far below 8 KiB, so the 431 for these can only be due to
    // the number of fields and not to their size.
    for (int i = 0; i < 100; ++i)
        many_fields += "X-F" + std::to_string(i) + ": 1\r\n";
    // The 29 in the identity case is the length of the request line with its CRLF, so the extra
    // line lands right behind it and before the chunked one. In the last case 9000 bytes go out as
    // 1285 chunks of 7 and one of 5: no single chunk comes near the cap, so the server has to add
    // them up.
    const Refusal cases[] = {
        {"two different Content-Length",
         "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Length: 15\r\nContent-Length: 16\r\n\r\n" +
             list_body,
         400},
        {"Content-Length 15x",
         "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Length: 15x\r\n\r\n" + list_body, 400},
        {"negative Content-Length", "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Length: -1\r\n\r\n",
         400},
        {"chunked and Content-Length",
         "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Length: 15\r\nTransfer-Encoding: "
         "chunked\r\n\r\nf\r\n" +
             list_body + "\r\n0\r\n\r\n",
         400},
        {"a transfer coding that is not chunked",
         "POST /selvario.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: gzip\r\n\r\n" + list_body, 400},
        {"a broken chunk size",
         "POST /selvario.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n", 400},
        {"not HTTP", "HELLO THERE\r\n\r\n", 400},
        // Accepted by lenient parsers, read otherwise by some proxy in front.
        {"a folded header line", post(list_body, "X-Note: one\r\n two\r\n"), 400},
        {"identity, chunked", chunked(list_body, 4).insert(29, "Transfer-Encoding: identity\r\n"), 400},
        {"chunked with a parameter",
         "POST /selvario.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked;q=1\r\n\r\nf\r\n" + list_body +
             "\r\n0\r\n\r\n",
         400},
        {"a leading comma in the coding",
         "POST /selvario.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: , chunked\r\n\r\nf\r\n" + list_body +
             "\r\n0\r\n\r\n",
         400},
        {"a leading comma in the length",
         "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Length: ,15\r\n\r\n" + list_body, 400},
        {"no Host in HTTP/1.1", "POST /selvario.php HTTP/1.1\r\nContent-Length: 15\r\n\r\n" + list_body, 400},
        {"two Host", post(list_body, "Host: b\r\n"), 400},
        {"header over 8 KiB", post(list_body, "X-Pad: " + std::string(9000, 'a') + "\r\n"), 431},
        {"100 header fields", post(list_body, many_fields), 431},
        {"Content-Length over the cap", post(std::string(9000, 'a')), 413},
        {"chunked body over the cap", chunked(list_body + "&dolgu=" + std::string(20000, 'x'), 1000), 413},
        {"chunked body over the cap in tiny chunks", chunked(std::string(9000, 'x'), 7), 413},
    };
    for (const auto& refusal : cases) {
        const std::string response = exchange(refusal.request);
        EXPECT_EQ(status_of(response), refusal.status) << refusal.what << ": " << response.substr(0, 80);
        EXPECT_EQ(body_of(response), "hata") << refusal.what;
        EXPECT_NE(response.find("Connection: close"), std::string::npos) << refusal.what;
    }
}

TEST_F(HttpTransport, WellFramedRequestsOfEveryKindAreServed) {
    const std::pair<const char*, std::string> cases[] = {
        {"Content-Length", post(list_body, "Connection: close\r\n")},
        {"chunked", chunked(list_body, 4)
                        .insert(std::strlen("POST /selvario.php HTTP/1.1\r\n"), "Connection: close\r\n")},
        {"HTTP/1.0", "POST /selvario.php HTTP/1.0\r\nContent-Length: 15\r\n\r\n" + list_body},
        {"two equal Content-Length",
         "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Length: 15\r\nContent-Length: "
         "15\r\nConnection: close\r\n\r\n" +
             list_body},
        {"a query string",
         "POST /selvario.php?x=1 HTTP/1.1\r\nHost: a\r\nContent-Length: 15\r\nConnection: close\r\n\r\n" +
             list_body},
    };
    for (const auto& [what, request] : cases) {
        const std::string response = exchange(request);
        EXPECT_EQ(status_of(response), 200) << what << ": " << response;
        EXPECT_EQ(body_of(response), "0") << what;
        EXPECT_NE(response.find("Content-Type: text/plain; charset=utf-8"), std::string::npos) << what;
    }
}

TEST_F(HttpTransport, KeepAliveServesPipelinedRequestsInOrderAndAnswersExpectContinue) {
    RawConnection connection(server_->port());
    // All three go out in one send, before any answer is read. The middle one has an answer of its
    // own, "hata", so answers in the wrong order would show.
    ASSERT_TRUE(connection.send(post(list_body) + post("komut=nosuch") + post(list_body)));
    EXPECT_EQ(body_of(connection.read_response(5s)), "0");
    EXPECT_EQ(body_of(connection.read_response(5s)), "hata");
    EXPECT_EQ(body_of(connection.read_response(5s)), "0");

    ASSERT_TRUE(connection.send(
        "POST /selvario.php HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\nContent-Length: 15\r\n\r\n"));
    // The server must keep the connection open here, so this read ends by its 1 s limit and
    // returns what has come so far: the interim answer and nothing else. The body is sent only
    // afterwards, as a client that expects 100 does.
    const std::string go_on = connection.read_until_closed(1s);
    EXPECT_EQ(go_on, "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(connection.send(list_body));
    EXPECT_EQ(body_of(connection.read_response(5s)), "0");

    // Wrong paths and methods answer the protocol's error and keep the connection.
    ASSERT_TRUE(connection.send("GET /selvario.php HTTP/1.1\r\nHost: a\r\n\r\n"));
    const std::string get = connection.read_response(5s);
    EXPECT_EQ(status_of(get), 404);
    EXPECT_EQ(body_of(get), "hata");
    ASSERT_TRUE(connection.send(post(list_body)));
    EXPECT_EQ(body_of(connection.read_response(5s)), "0");
}

TEST_F(HttpTransport, DeadlinesCoverTheWholeHeaderAndBodyNotEachByte) {
    HttpServerOptions options = small_limits();
    options.header_timeout = 300ms;
    options.body_timeout = 300ms;
    options.idle_timeout = 300ms;
    start(options);
    const std::string request = post(list_body);
    // The 4 steps over the blank line, so header_end is the index of the first body byte; sending
    // that many bytes at once leaves only the body to trickle.
    const std::size_t header_end = request.find("\r\n\r\n") + 4;
    struct Trickle {
        const char* what;
        std::size_t from; // bytes sent at once before the trickle
    };
    for (const Trickle trickle : {Trickle{"header", 0}, Trickle{"body", header_end}}) {
        RawConnection connection(server_->port());
        connection.send(request.substr(0, trickle.from));
        // One byte every 50 ms would restart a per-read limit for ever; 40 of them take 2 s.
        bool closed = false;
        // Stops one byte short of the full request, so it never becomes complete and only a
        // deadline can end the connection. In the body case 14 of the 15 bytes are sent, which
        // takes about 700 ms against a limit of 300 ms.
        for (std::size_t i = trickle.from; i < request.size() - 1 && i < trickle.from + 40 && !closed; ++i) {
            connection.send(request.substr(i, 1));
            closed = connection.closed_within(50ms);
        }
        EXPECT_TRUE(closed) << "a trickled " << trickle.what << " must run out of time";
    }
    RawConnection idle(server_->port());
    EXPECT_TRUE(idle.closed_within(3s)) << "an idle connection is closed after its time";
}

TEST_F(HttpTransport, SlowAndIdleClientsDoNotHoldUpOthers) {
    // Far more slow connections than threads: each would have taken a thread of its own before.
    std::list<RawConnection> slow;
    // Each header breaks off in the middle of a field name, so none of the 200 connections ever
    // has a request to answer, and the server's two I/O threads have to keep all of them while
    // they serve the list.
    for (int i = 0; i < 200; ++i) {
        slow.emplace_back(server_->port());
        slow.back().send("POST /selvario.php HTTP/1.1\r\nContent-Le");
    }
    const auto answer = server_->post({{"komut", "liste_oku"}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "0");
}

TEST_F(HttpTransport, LookupsWaitingOnARegistryDoNotHoldUpTheList) {
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    int waiting = 0;
    HttpServerOptions options = small_limits();
    // With a single thread the one held lookup takes up all there is for lookups, so the list can
    // only be answered if it does not need that thread.
    options.threads = 1;
    start(options, [&](const std::string&, const std::string&) {
        std::unique_lock lock(mutex);
        ++waiting;
        changed.notify_all();
        // The limit of 10 s lets the server's thread go on even if the release never comes, so
        // that a failed test ends instead of hanging.
        changed.wait_for(lock, 10s, [&] { return release; });
        return std::string("0");
    });
    RawConnection lookup(server_->port());
    lookup.send(post("komut=domainkontrol&domain=ornek.com"));
    {
        // Wait until the lookup is really running. Without this the list might be answered before
        // the lookup has taken the thread, and the test would prove nothing.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return waiting == 1; }));
    }
    EXPECT_EQ(server_->post({{"komut", "liste_oku"}})->body, "0");
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    EXPECT_EQ(body_of(lookup.read_response(5s)), "0");
}

// The list is sent from a copy the kernel hands to each socket; a reader slower than the socket's
// buffers still gets every byte of it, and a write is followed by the new list, not the old copy.
TEST_F(HttpTransport, ALongListReachesASlowReaderWholeAndFollowsWrites) {
    const std::string contact(200, 'c');
    for (int i = 0; i < 600; ++i) {
        const std::string name = "uzun-liste-" + std::to_string(i);
        ASSERT_EQ(
            market_.offer({name, "com", name, "com", 3, "10 TL", contact, "bench-owner-key-0001"}).answer,
            "1");
    }
    const auto expected = market_.list();
    // At more than 150,000 bytes a list, the 40 answers asked for below come to over 6 MB on one
    // connection.
    ASSERT_GT(expected->size(), 150'000u);

    RawConnection reader(server_->port());
    // More answers than the socket buffers of both ends hold together.
    constexpr int answers = 40;
    std::string requests;
    for (int i = 0; i < answers; ++i)
        requests += post(list_body);
    // Nothing is read until all the requests are out, so the server has to stop in the middle of
    // an answer when the socket takes no more, and later go on at the right byte.
    reader.send(requests);
    std::this_thread::sleep_for(300ms); // the answers pile up in the socket's buffers meanwhile
    for (int i = 0; i < answers; ++i) {
        const std::string response = reader.read_response(10s);
        EXPECT_EQ(status_of(response), 200);
        // Compared with == inside EXPECT_TRUE so that a failure prints the two sizes and not two
        // whole lists.
        EXPECT_TRUE(body_of(response) == *expected)
            << "answer " << i << ": " << body_of(response).size() << " bytes of " << expected->size();
    }

    ASSERT_EQ(
        market_.offer({"sonuncu", "com", "sonuncu", "com", 3, "10 TL", "x", "bench-owner-key-0001"}).answer,
        "1");
    // Sent on the same connection as before the write, so a copy of the old list kept for this
    // connection would show as well.
    reader.send(post(list_body));
    const std::string after = body_of(reader.read_response(10s));
    EXPECT_TRUE(after == *market_.list());
    EXPECT_NE(after.find("sonuncu"), std::string::npos);
}

// The list leaves from a file that starts with the usual head; other heads are written apart. The
// bytes are the same either way, and the same as for any other answer.
TEST_F(HttpTransport, EveryAnswerCarriesExactlyTheHeadOfItsRequest) {
    ASSERT_EQ(market_.offer({"ornek", "com", "ornek", "com", 3, "10 TL", "x", "bench-owner-key-0001"}).answer,
              "1");
    const std::string list = *market_.list();
    // Starts after the version, so that the same text serves the HTTP/1.1 and the HTTP/1.0
    // answers.
    const std::string ok = "200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: ";
    const std::string listed = ok + std::to_string(list.size());
    // Leaves the header open: a case adds either the blank line at once or first a Connection
    // line.
    const std::string old_list = "POST /selvario.php HTTP/1.0\r\nContent-Length: 15\r\n";
    // In these answers HTTP/1.1 names the connection only when it closes, since staying open is
    // its default, while HTTP/1.0 gets a Connection line either way. Whole answers are compared,
    // so an added, missing or reordered header fails the test.
    const std::pair<std::string, std::string> cases[] = {
        {post(list_body), "HTTP/1.1 " + listed + "\r\n\r\n" + list},
        {post(list_body, "Connection: close\r\n"),
         "HTTP/1.1 " + listed + "\r\nConnection: close\r\n\r\n" + list},
        {old_list + "\r\n" + list_body, "HTTP/1.0 " + listed + "\r\nConnection: close\r\n\r\n" + list},
        {old_list + "Connection: keep-alive\r\n\r\n" + list_body,
         "HTTP/1.0 " + listed + "\r\nConnection: keep-alive\r\n\r\n" + list},
        {post("komut=nosuch"), "HTTP/1.1 " + ok + "4\r\n\r\nhata"},
    };
    for (const auto& [request, response] : cases) {
        RawConnection connection(server_->port());
        // Two copies in one send: where the connection stays open, the second answer must be the
        // same to the byte, which also shows that nothing stray follows the first. Where it
        // closes, only the first is read.
        ASSERT_TRUE(connection.send(request + request));
        EXPECT_EQ(connection.read_response(5s), response) << request;
        if (response.find("Connection: close") == std::string::npos) {
            EXPECT_EQ(connection.read_response(5s), response) << "the second answer of " << request;
        }
    }
}

// Lookups that wait until the test lets them go, so that their connections stay busy.
class HeldLookups {
public:
    // The function keeps a pointer to this object, so the object must live as long as a lookup may
    // still run in the server.
    RunningServer::BlockingLookup function() {
        return [this](const std::string&, const std::string&) {
            std::unique_lock lock(mutex_);
            ++waiting_;
            changed_.notify_all();
            changed_.wait_for(lock, 10s, [&] { return released_; });
            return std::string("0");
        };
    }
    // waiting_ counts the lookups that have started and never goes down, so the number to pass is
    // the total since this object was made. The comparison is exact: a count already past it runs
    // into the 5 s limit and gives false.
    bool wait_for(int waiting) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return waiting_ == waiting; });
    }
    // Stays in force: a lookup that starts after the release returns "0" without waiting.
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    // Serves two kinds of waiters, the test waiting for a count and the lookups waiting for the
    // release, so it is signalled with notify_all; notify_one could wake the wrong one.
    std::condition_variable changed_;
    int waiting_ = 0;
    bool released_ = false;
};

// Polls every 10 ms, 200 times at most, so for about 2 s. It gives up without a failure of its
// own; the checks that follow in the caller have to notice.
void wait_for_open(const RunningServer& server, std::size_t open) {
    for (int i = 0; i < 200 && server.open_connections() != open; ++i)
        std::this_thread::sleep_for(10ms);
}

// When the slots run out, a connection without a request in progress makes room, the longest
// waiting first, whatever it waits for; only slots that all serve a request refuse a newcomer.
TEST_F(HttpTransport, AFullServerTakesTheSlotOfTheLongestWaitingConnectionAndRefusesOnlyWhenAllAreBusy) {
    const std::pair<const char*, std::string> waiters[] = {
        {"a connection that has sent nothing", ""},
        {"a keep-alive connection after its request", post(list_body)},
        {"a connection in the middle of its header", "POST /selvario.php HTTP/1.1\r\nHost: a\r\nContent-Le"},
    };
    for (const auto& [what, sent] : waiters) {
        HeldLookups lookups;
        HttpServerOptions options = small_limits();
        // Three slots for oldest, younger and busy, so the newcomer is one too many. The three
        // threads let three lookups run at the same time further down, which makes every slot
        // busy.
        options.max_connections = 3;
        options.threads = 3;
        start(options, lookups.function());
        RawConnection oldest(server_->port());
        oldest.send(sent);
        if (sent == post(list_body)) {
            // Reading the answer makes sure that the request is finished, so this connection
            // counts as waiting and not as serving when the newcomer arrives.
            EXPECT_EQ(body_of(oldest.read_response(5s)), "0") << what;
        }
        std::this_thread::sleep_for(20ms); // so that it is the oldest by the clock too
        RawConnection younger(server_->port());
        RawConnection busy(server_->port());
        busy.send(post("komut=domainkontrol&domain=ornek.com"));
        ASSERT_TRUE(lookups.wait_for(1)) << what;
        // All three slots must be taken before the newcomer connects; otherwise it would get a
        // free one and nobody would have to yield.
        wait_for_open(*server_, 3);

        RawConnection newcomer(server_->port());
        newcomer.send(post(list_body));
        EXPECT_EQ(body_of(newcomer.read_response(5s)), "0") << what;
        EXPECT_TRUE(oldest.closed_within(5s)) << what << " must give its slot up";

        // Now the younger one waits longest, then the newcomer; once both are busy, nothing yields.
        younger.send(post("komut=domainkontrol&domain=ornek.com"));
        newcomer.send(post("komut=domainkontrol&domain=ornek.com"));
        // Three lookups have started by now: busy, younger and newcomer. No connection is left
        // that waits for a request, so the next client is refused with 503.
        ASSERT_TRUE(lookups.wait_for(3)) << what;
        const std::string refused = exchange(post(list_body));
        EXPECT_EQ(status_of(refused), 503) << what;
        EXPECT_EQ(body_of(refused), "hata") << what;

        lookups.release();
        // The refused client must not have cost any of the busy connections its answer.
        for (RawConnection* connection : {&younger, &busy, &newcomer})
            EXPECT_EQ(body_of(connection->read_response(5s)), "0") << what;
    }
}

TEST_F(HttpTransport, OneAddressHoldsAtMostItsShareOfTheSlotsButNotBehindAProxy) {
    // Behind a proxy all clients arrive from the proxy's own address, so a share per peer address
    // would shut out everyone after the second connection; there the third one must be served.
    for (const bool behind_proxy : {false, true}) {
        HttpServerOptions options = small_limits();
        options.max_connections_per_address = 2;
        if (behind_proxy)
            options.client_address_header = "X-Forwarded-For";
        start(options);
        std::list<RawConnection> held;
        for (int i = 0; i < 2; ++i)
            held.emplace_back(server_->port(), "127.0.0.7");
        // Connecting does not mean that the server has counted the connection yet; without the
        // wait the third could slip in ahead of a held one.
        wait_for_open(*server_, 2);

        RawConnection third(server_->port(), "127.0.0.7");
        third.send(post(list_body, "Connection: close\r\n"));
        const std::string answer = third.read_until_closed(5s);
        EXPECT_EQ(status_of(answer), behind_proxy ? 200 : 503) << "behind a proxy: " << behind_proxy;
        RawConnection other(server_->port(), "127.0.0.8");
        other.send(post(list_body, "Connection: close\r\n"));
        EXPECT_EQ(body_of(other.read_until_closed(5s)), "0");

        // A slot given back is the address's again.
        held.pop_front();
        wait_for_open(*server_, 1);
        RawConnection again(server_->port(), "127.0.0.7");
        again.send(post(list_body, "Connection: close\r\n"));
        EXPECT_EQ(body_of(again.read_until_closed(5s)), "0");
    }
}

TEST(ConnectionSlotsKey, CountsIPv4AsItIsAndIPv6ByItsSlash64) {
    // A single IPv6 client commonly has a whole /64 to pick addresses from, so the interface half
    // is dropped: both addresses in 2001:db8:1:2 share a key, while 2001:db8:1:3 has another. An
    // IPv4 address in its mapped form must count together with the plain one.
    const std::pair<const char*, const char*> cases[] = {
        {"203.0.113.9", "203.0.113.9"},
        {"::ffff:203.0.113.9", "203.0.113.9"},
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
    };
    for (const auto& [address, key] : cases)
        EXPECT_EQ(ConnectionSlots::address_key(address), key) << address;
}

TEST_F(HttpTransport, WhileOverHalfTheSlotsAreTakenASlowHeaderGetsTheShortDeadline) {
    HttpServerOptions options = small_limits();
    options.max_connections = 4;
    options.header_timeout = 30s;
    options.header_timeout_under_pressure = 200ms;
    start(options);
    RawConnection calm(server_->port());
    wait_for_open(*server_, 1);
    calm.send("POST /selvario.php HTTP/1.1\r\n");
    // A second is five times the short deadline, so a connection that was wrongly given the 200 ms
    // would be closed by now.
    EXPECT_FALSE(calm.closed_within(1s)) << "one of four slots taken: the full header deadline";

    RawConnection second(server_->port());
    // Both connections must be counted before the second header begins. Two of four slots is
    // already enough for the short deadline, and 5 s is far below the full 30 s, so a close within
    // that time can only come from the short one.
    wait_for_open(*server_, 2);
    second.send("POST /selvario.php HTTP/1.1\r\n");
    EXPECT_TRUE(second.closed_within(5s)) << "half the slots taken: the short one";
}

TEST_F(HttpTransport, BehindAProxyTheClientAddressIsTheOneTheProxyAppended) {
    struct Chain {
        const char* what;
        std::size_t hops;
        std::string lines; // the header lines as they reach the server; the client wrote the first
    };
    const Chain chains[] = {
        {"the proxy appends a line", 1, "X-Forwarded-For: 203.0.113.$\r\nX-Forwarded-For: 198.51.100.7\r\n"},
        {"the proxy appends to the client's line", 1, "X-Forwarded-For: 203.0.113.$, 198.51.100.7\r\n"},
        {"two trusted proxies", 2, "X-Forwarded-For: 203.0.113.$, 198.51.100.7, 10.0.0.1\r\n"},
    };
    // Counts on across the chains because the market outlives each restart of the server: the
    // names run from alan0 to alan8, so no write is refused for a name that was offered before.
    int written = 0;
    for (const auto& chain : chains) {
        HttpServerOptions options = small_limits();
        options.client_address_header = "X-Forwarded-For";
        options.trusted_proxy_hops = chain.hops;
        // One write at once and one a minute: of three writes by one client only the first passes.
        // If the made-up addresses were believed, there would be three clients and three times
        // "1".
        options.client_writes_per_minute = 1;
        options.client_write_burst = 1;
        start(options);
        // Each write claims another address of its own; the server must see one client.
        std::vector<std::string> answers;
        for (int i = 0; i < 3; ++i) {
            std::string lines = chain.lines;
            lines.replace(lines.find('$'), 1, std::to_string(i + 1));
            const std::string body =
                "komut=domain_kaydet&domain=alan" + std::to_string(written++) +
                "&uzanti=com&kategori=3&fiyat=10&iletisim=x&anahtar=k3y-of-the-owner-0123456789";
            answers.push_back(body_of(exchange(post(body, lines + "Connection: close\r\n"))));
        }
        EXPECT_EQ(answers, (std::vector<std::string>{"1", "hata", "hata"})) << chain.what;
    }
}

TEST(ClientAddress, TakesTheTrustedHopFromTheRightOrThePeer) {
    StorePlace place(Backend::sqlite);
    MarketService market(place.open(), 200ms);
    RequestLog log(nullptr);
    struct Case {
        std::size_t hops;
        std::string header;
        std::string expected;
    };
    const Case cases[] = {
        {1, "", "127.0.0.1"},
        {1, "1.2.3.4", "1.2.3.4"},
        {1, "9.9.9.9, 1.2.3.4", "1.2.3.4"},
        {1, "9.9.9.9,1.2.3.4 ", "1.2.3.4"},
        {2, "9.9.9.9, 1.2.3.4, 10.0.0.1", "1.2.3.4"},
        {2, "10.0.0.1", "127.0.0.1"},
        {1, "9.9.9.9, ", "127.0.0.1"},
    };
    for (const auto& c : cases) {
        HttpServerOptions options;
        options.threads = 1;
        options.io_threads = 1;
        options.trusted_proxy_hops = c.hops;
        // Built only to ask for the address; it is never told to serve, so it needs no lookup
        // function.
        HttpServer server(options, market, nullptr, log);
        EXPECT_EQ(server.client_address(c.header, "127.0.0.1"), c.expected) << c.header << " hops " << c.hops;
    }
}

} // namespace
} // namespace vade::server::testing

namespace vade::server::testing {
namespace {

const std::string write_body = "komut=domain_kaydet&domain=yazilan&uzanti=com&kategori=3&fiyat=10&iletisim=x&"
                               "anahtar=k3y-of-the-owner-0123456789";

// Lookups fill their own queue; writes have one of their own and are answered as ever.
TEST_F(HttpTransport, AFullLookupQueueNeitherHoldsNorRefusesWrites) {
    HeldLookups lookups;
    HttpServerOptions options = small_limits();
    // One lookup runs and two wait, which fills both the thread and the queue; the fourth must be
    // refused at once.
    options.threads = 1;
    options.max_queued_requests = 2;
    // Zero lifts the rate per client. All the lookups here come from one address, and the "hata"
    // has to be due to the full queue and not to the rate.
    options.client_lookups_per_minute = 0;
    options.lookup_queue_limit = 30s;
    start(options, lookups.function());
    std::list<RawConnection> queued;
    for (int i = 0; i < 3; ++i) {
        queued.emplace_back(server_->port());
        queued.back().send(post("komut=domainkontrol&domain=ornek.com"));
        if (i == 0) { // running, so that the next two wait in the queue
            ASSERT_TRUE(lookups.wait_for(1));
        }
    }
    // A finished send does not mean that the server has read and queued the request, so poll for
    // up to about 2 s before relying on the queue being full.
    for (int i = 0; i < 200 && server_->queued_lookups() < 2; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(server_->queued_lookups(), 2u);
    EXPECT_EQ(body_of(exchange(post("komut=domainkontrol&domain=ornek.com", "Connection: close\r\n"))),
              "hata")
        << "the lookup queue is full";
    // Sent while the only lookup thread is held and the lookup queue is full, so a "1" shows that
    // writes depend on neither.
    EXPECT_EQ(body_of(exchange(post(write_body, "Connection: close\r\n"))), "1");
    lookups.release();
    for (auto& connection : queued)
        EXPECT_EQ(body_of(connection.read_response(5s)), "0");
}

// A client over its lookup rate is told so at once, even while every lookup thread is busy: its
// lookups never take a place in the queue.
TEST_F(HttpTransport, LookupsOverTheClientsRateAreRefusedBeforeTheyAreQueued) {
    HeldLookups lookups;
    HttpServerOptions options = small_limits();
    options.threads = 1;
    // The first lookup uses up the burst of one, and at one a minute no other is allowed within
    // the time of this test.
    options.client_lookup_burst = 1;
    options.client_lookups_per_minute = 1;
    start(options, lookups.function());
    RawConnection first(server_->port());
    first.send(post("komut=domainkontrol&domain=ornek.com"));
    ASSERT_TRUE(lookups.wait_for(1));
    for (int i = 0; i < 3; ++i) {
        RawConnection over(server_->port());
        over.send(post("komut=domainkontrol&domain=ornek.com"));
        // The 2 s limit is well below the 10 s that the held lookup may last, so the answer cannot
        // have waited for the thread to come free.
        EXPECT_EQ(body_of(over.read_response(2s)), "hata")
            << "over the rate, answered while the thread is busy";
    }
    lookups.release();
    EXPECT_EQ(body_of(first.read_response(5s)), "0");
}

// A stop answers what is in flight: writes finish, lookups still waiting on a registry after the
// grace time are cut short and answered "hata"; then serve() returns.
TEST_F(HttpTransport, AStopAnswersEveryRequestInFlightAndCutsHungLookupsShort) {
    std::mutex mutex;
    std::condition_variable changed;
    bool aborted = false;
    int waiting = 0;
    HttpServerOptions options = small_limits();
    options.stop_grace = 200ms;
    server_.reset();
    // Built here and not through start(), which has no parameter for the last function, the one
    // the server calls to cut hung lookups short.
    server_ = std::make_unique<RunningServer>(
        options, market_,
        [&](const std::string&, const std::string&) {
            std::unique_lock lock(mutex);
            ++waiting;
            changed.notify_all();
            changed.wait_for(lock, 20s, [&] { return aborted; });
            // If the wait ran out by itself the answer would be "0", so "hata" shows that the
            // lookup was cut short. The 20 s are longer than the 5 s the client reads for.
            return std::string(aborted ? "hata" : "0");
        },
        [&] {
            std::lock_guard lock(mutex);
            aborted = true;
            changed.notify_all();
        });
    RawConnection lookup(server_->port());
    lookup.send(post("komut=domainkontrol&domain=ornek.com"));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return waiting == 1; }));
    }
    // stop() runs on a thread of its own so that the client can read its answer while the stop is
    // still in progress.
    std::thread stopper([&] { server_->stop(); });
    EXPECT_EQ(body_of(lookup.read_response(5s)), "hata");
    stopper.join();
    EXPECT_TRUE(aborted);
}

} // namespace
} // namespace vade::server::testing

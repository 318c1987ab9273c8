#pragma once

#include <atomic>
#include <chrono>
#include <httplib.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace vade::server::testing {

// A registry's RDAP service on loopback: answers GET <path> with what the test put there.
class FakeRdap {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
    };

    FakeRdap();
    ~FakeRdap();

    void set(const std::string& path, Reply reply);
    std::string base_url() const; // "http://127.0.0.1:PORT/"
    int requests() const { return requests_; }
    // Connections the requests came on (told apart by the client's port).
    std::size_t connections() const;

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::set<int> client_ports_;
    std::atomic<int> requests_{0};
};

// A registry that answers every request with `body` in an HTTP/1.1 answer that says nothing of
// closing, and then closes the connection, as a registry does whose idle limit is very short.
class ClosingRegistry {
public:
    explicit ClosingRegistry(std::string body);
    ~ClosingRegistry();

    std::string base_url() const; // "http://127.0.0.1:PORT/"
    int connections() const { return connections_; }

private:
    void serve();

    std::string body_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// A DNS server on loopback (UDP) that answers the A question of each name given to it with that
// address, and the AAAA question with no address; of any other name it answers nothing, ever.
class FakeNameServer {
public:
    FakeNameServer();
    ~FakeNameServer();

    void set(const std::string& name, const std::string& ipv4);
    std::string address() const; // "127.0.0.1@PORT", the form unbound is given
    int questions() const { return questions_; }

private:
    void serve();

    int socket_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> questions_{0};
    std::mutex mutex_;
    std::map<std::string, std::string> names_;
    std::thread thread_;
};

// A WHOIS server on loopback: reads one query line and answers with the text given for that name
// (or the default), then closes.
class FakeWhois {
public:
    FakeWhois();
    ~FakeWhois();

    void set(const std::string& name, std::string answer, std::chrono::milliseconds delay = {});
    int port() const { return port_; }
    int queries() const { return queries_; }
    std::string last_query() const;

private:
    void serve();

    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, std::pair<std::string, std::chrono::milliseconds>> answers_;
    std::string last_query_;
    std::atomic<int> queries_{0};
};

// A registry that accepts every connection and trickles an answer that never ends: one byte of an
// endless header every 100 ms, to every connection at once, until it is destroyed.
class TricklingRegistry {
public:
    TricklingRegistry();
    ~TricklingRegistry();

    std::string base_url() const; // "http://127.0.0.1:PORT/"
    int port() const { return port_; }
    int connections() const { return connections_; }

private:
    void serve();

    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// The app's cutting of a lookup answer: registrar, creation date and expiry date at the labels'
// fixed distances. Empty when the answer lacks "Registry Expiry Date".
struct AppCut {
    std::string registrar, bas_tarih, bit_tarih;
};
std::optional<AppCut> cut_like_the_app(const std::string& answer);

} // namespace vade::server::testing

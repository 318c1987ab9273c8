#include "fake_registries.h"

#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace vade::server::testing {

FakeRdap::FakeRdap() {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        ++requests_;
        // A path without a set reply is answered as not found and without delay.
        Reply reply{404, R"({"errorCode":404,"title":"Not Found"})", {}};
        {
            std::lock_guard lock(mutex_);
            // A reused connection keeps its client port, so the size of this set tells how many
            // connections were opened, however many requests they carried.
            client_ports_.insert(request.remote_port);
            if (const auto hit = replies_.find(request.path); hit != replies_.end())
                reply = hit->second;
        }
        // Sleeps on a copy of the reply and outside the lock, so one slow answer holds up neither
        // other requests nor set().
        std::this_thread::sleep_for(reply.delay);
        response.status = reply.status;
        response.set_content(reply.body, "application/rdap+json");
    });
    // Binding happens here and not on the thread, so a failure throws from the constructor and
    // base_url() is valid once it returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("cannot bind the fake RDAP service");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
}

FakeRdap::~FakeRdap() {
    // stop() has no effect on a server that is not running yet, and join() would then wait for
    // ever. A very short-lived object could get here before its thread has started listening, so
    // this waits up to five seconds.
    for (int i = 0; i < 500 && !server_.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    server_.stop();
    thread_.join();
}

void FakeRdap::set(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::string FakeRdap::base_url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::size_t FakeRdap::connections() const {
    std::lock_guard lock(mutex_);
    return client_ports_.size();
}

namespace {

// A listening socket on a free loopback port.
int loopback_listener(int& port, const char* what) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which asks the system for a free one; getsockname then reads back the port
    // it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener, 512) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error(std::string("cannot bind the ") + what);
    }
    port = ntohs(address.sin_port);
    return listener;
}

} // namespace

FakeWhois::FakeWhois() {
    listener_ = loopback_listener(port_, "fake WHOIS server");
    thread_ = std::thread([this] { serve(); });
}

FakeWhois::~FakeWhois() {
    // The order matters: set the flag, join, then close. The thread sees the flag after its
    // current wait, and closing earlier would leave it polling a descriptor number that may
    // already belong to something else.
    stopping_ = true;
    thread_.join();
    close(listener_);
}

void FakeWhois::set(const std::string& name, std::string answer, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    answers_[name] = {std::move(answer), delay};
}

std::string FakeWhois::last_query() const {
    std::lock_guard lock(mutex_);
    return last_query_;
}

// Serves one client at a time, so a delayed answer also holds up the clients queued behind it.
void FakeWhois::serve() {
    while (!stopping_) {
        pollfd entry{listener_, POLLIN, 0};
        // The 50 ms timeout is there so that `stopping_` is looked at even when nobody connects.
        if (poll(&entry, 1, 50) <= 0)
            continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0)
            continue;
        std::string query;
        char buffer[512];
        // Bounded: a query line is short, and the client sends it at once.
        for (int i = 0; i < 20 && query.find("\r\n") == std::string::npos; ++i) {
            pollfd readable{connection, POLLIN, 0};
            if (poll(&readable, 1, 100) <= 0)
                continue;
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            query.append(buffer, static_cast<std::size_t>(n));
        }
        ++queries_;
        // Without a line end, find gives npos and the whole text is taken as the name.
        const std::string name = query.substr(0, query.find("\r\n"));
        // Names that were not set get a "No match" answer; a set answer replaces both the text and
        // the delay.
        std::pair<std::string, std::chrono::milliseconds> answer{"No match for \"" + name + "\".\r\n", {}};
        {
            std::lock_guard lock(mutex_);
            // Stored raw, with its line end, so a test can check exactly what was sent.
            last_query_ = query;
            if (const auto hit = answers_.find(name); hit != answers_.end())
                answer = hit->second;
        }
        // Sleep in short steps so that the destructor is never held up for long.
        for (auto slept = std::chrono::milliseconds(0); slept < answer.second && !stopping_;
             slept += std::chrono::milliseconds(10)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (std::size_t sent = 0; sent < answer.first.size();) {
            // send may accept only part of the data, so the loop goes on from `sent`. MSG_NOSIGNAL
            // turns a client that has hung up into an error instead of a SIGPIPE that would end
            // the test process.
            const ssize_t n =
                send(connection, answer.first.data() + sent, answer.first.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        // WHOIS has no length field; closing the connection is what marks the end of the answer.
        close(connection);
    }
}

TricklingRegistry::TricklingRegistry() {
    listener_ = loopback_listener(port_, "trickling registry");
    thread_ = std::thread([this] { serve(); });
}

TricklingRegistry::~TricklingRegistry() {
    stopping_ = true;
    thread_.join();
    close(listener_);
}

std::string TricklingRegistry::base_url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void TricklingRegistry::serve() {
    // The header value is never ended. After these 25 bytes, some 2.5 seconds at one byte per
    // round, the client receives "a" after "a" and never a complete header. A timeout on single
    // reads does not fire because data keeps coming; only a limit on the whole request ends it.
    const std::string head = "HTTP/1.1 200 OK\r\nX-Slow: ";
    std::vector<std::pair<int, std::size_t>> clients; // descriptor, bytes sent
    // Bounded: a minute at most, whatever the test does.
    for (int round = 0; round < 600 && !stopping_; ++round) {
        pollfd entry{listener_, POLLIN, 0};
        // A poll timeout of 0 takes every connection already waiting and never pauses the bytes
        // owed to the others.
        while (poll(&entry, 1, 0) > 0) {
            const int connection = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (connection < 0)
                break;
            clients.emplace_back(connection, 0);
            ++connections_;
        }
        for (auto& [fd, sent] : clients) {
            const char next = sent < head.size() ? head[sent] : 'a';
            // The sockets are non-blocking, so one full client cannot stall the rest. `sent` moves
            // only on success, which means a failed byte is tried again in the next round.
            if (send(fd, &next, 1, MSG_NOSIGNAL) == 1)
                ++sent;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Connections stay open until the loop ends, since closing one earlier would give its client a
    // quick failure instead of a slow answer.
    for (const auto& client : clients)
        close(client.first);
}

ClosingRegistry::ClosingRegistry(std::string body) : body_(std::move(body)) {
    listener_ = loopback_listener(port_, "closing registry");
    thread_ = std::thread([this] { serve(); });
}

ClosingRegistry::~ClosingRegistry() {
    stopping_ = true;
    thread_.join();
    close(listener_);
}

std::string ClosingRegistry::base_url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void ClosingRegistry::serve() {
    // The headers give a length and do not announce a close, so an HTTP/1.1 client may keep the
    // connection for its next request, only to find it closed.
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/rdap+json\r\nContent-Length: " +
                               std::to_string(body_.size()) + "\r\n\r\n" + body_;
    // Bounded: a minute at most, whatever the test does.
    for (int round = 0; round < 1200 && !stopping_; ++round) {
        pollfd entry{listener_, POLLIN, 0};
        if (poll(&entry, 1, 50) <= 0)
            continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        ++connections_;
        std::string request;
        char buffer[2048];
        pollfd readable{connection, POLLIN, 0};
        // Reads to the blank line that ends the request head, waiting up to two seconds for each
        // further piece.
        while (request.find("\r\n\r\n") == std::string::npos && poll(&readable, 1, 2000) > 0) {
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // A client that sent only part of a request gets no answer, just the close.
        if (request.find("\r\n\r\n") != std::string::npos)
            send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(connection);
    }
}

FakeNameServer::FakeNameServer() {
    // A datagram socket, so there is nothing to listen on or accept; each packet is one question.
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("cannot bind the fake name server");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

FakeNameServer::~FakeNameServer() {
    stopping_ = true;
    thread_.join();
    close(socket_);
}

// Names must be given in lower case and without a final dot, because serve() looks them up in that
// form.
void FakeNameServer::set(const std::string& name, const std::string& ipv4) {
    std::lock_guard lock(mutex_);
    names_[name] = ipv4;
}

// Joins address and port with "@", the notation Unbound uses for a server on another port.
std::string FakeNameServer::address() const {
    return "127.0.0.1@" + std::to_string(port_);
}

void FakeNameServer::serve() {
    // Bounded: a minute at most, whatever the test does.
    for (int round = 0; round < 1200 && !stopping_; ++round) {
        pollfd entry{socket_, POLLIN, 0};
        if (poll(&entry, 1, 50) <= 0)
            continue;
        unsigned char query[512];
        sockaddr_in from{};
        socklen_t from_size = sizeof from;
        const ssize_t n =
            recvfrom(socket_, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
        // A DNS header is 12 bytes long; anything shorter cannot hold a question.
        if (n < 12)
            continue;
        ++questions_;
        // The question's name, label by label, then its type and class.
        std::size_t at = 12;
        std::string name;
        // Each label is a length byte followed by its characters, and a zero byte ends the name.
        // The last condition keeps a length that points past the packet from being read.
        while (at < static_cast<std::size_t>(n) && query[at] != 0 &&
               at + query[at] < static_cast<std::size_t>(n)) {
            if (!name.empty())
                name += '.';
            name.append(reinterpret_cast<const char*>(query + at + 1), query[at]);
            at += query[at] + 1;
        }
        // `at` stands on the zero byte, followed by two bytes each for type and class. For
        // "ornek.com" the labels take 6 and 4 bytes, so `at` is 22 and the question ends at 27.
        const std::size_t question_end = at + 5;
        if (question_end > static_cast<std::size_t>(n))
            continue;
        // DNS names ignore case, and a resolver may mix it on purpose, so the lookup uses lower
        // case while the reply repeats the question as it was sent.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The type is sent high byte first; 1 is A, the only type answered with an address.
        const int type = query[at + 1] << 8 | query[at + 2];
        std::string ipv4;
        {
            std::lock_guard lock(mutex_);
            const auto found = names_.find(name);
            if (found == names_.end())
                continue; // silent, as a hung name server is
            ipv4 = found->second;
        }
        // Copying the header and question keeps the query's id and exact spelling, by which the
        // resolver matches a reply to its question.
        std::vector<unsigned char> answer(query, query + question_end);
        answer[2] = 0x81; // a response, recursion desired and available, no error
        answer[3] = 0x80;
        answer[6] = 0;
        answer[7] = type == 1 ? 1 : 0; // one answer to A, none to AAAA
        // The authority and additional counts are cleared because the copy stops after the
        // question; any extra record of the query is not repeated.
        answer[8] = answer[9] = answer[10] = answer[11] = 0;
        if (type == 1) {
            in_addr bytes{};
            inet_pton(AF_INET, ipv4.c_str(), &bytes);
            // 0xc0, 12 points back to the name at offset 12. Then come type A, class IN, a
            // lifetime of 60 seconds and a data length of 4.
            const unsigned char record[] = {0xc0, 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4};
            answer.insert(answer.end(), std::begin(record), std::end(record));
            // inet_pton has already stored the address in network order, so its four bytes are
            // appended as they are.
            const auto* address = reinterpret_cast<const unsigned char*>(&bytes);
            answer.insert(answer.end(), address, address + 4);
        }
        sendto(socket_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), from_size);
    }
}

// Returns a value only when all the labels are found. The offsets count the label and what
// separates it from its value, so the text must have exactly one character after each colon.
std::optional<AppCut> cut_like_the_app(const std::string& t) {
    const std::size_t e = t.find("Registry Expiry Date");
    if (e == std::string::npos)
        return std::nullopt;
    AppCut cut;
    // The label has 20 characters and ": " adds two, giving 22; the ten characters taken are a
    // date such as 2030-01-31.
    cut.bit_tarih = t.substr(e + 22, 10);
    const std::size_t r = t.find("Registrar:");
    const std::size_t i = t.find("Registrar IANA ID:");
    // The last condition keeps `i - r - 11` below from wrapping around: these are unsigned, so an
    // id label too close to or before the registrar would give a huge length.
    if (r == std::string::npos || i == std::string::npos || i < r + 11)
        return std::nullopt;
    cut.registrar = t.substr(r + 11, i - r - 11);
    // The cut runs up to the next label, so it still carries the line end, which is removed here.
    while (!cut.registrar.empty() && std::isspace(static_cast<unsigned char>(cut.registrar.back()))) {
        cut.registrar.pop_back();
    }
    const std::size_t k = t.find("Creation Date:");
    if (k == std::string::npos)
        return std::nullopt;
    // "Creation Date:" has 14 characters and one space follows, hence 15.
    cut.bas_tarih = t.substr(k + 15, 10);
    return cut;
}

} // namespace vade::server::testing

#include "http_server.h"

#include "connection_slots.h"
#include "domain_name.h"
#include "lookup_gate.h"
#include "request_framing.h"

#include <array>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <optional>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vade::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

// The rendered list in a memory file, sent with sendfile(): the kernel hands its pages to each
// socket instead of copying the whole list out of this process for every reader. The file starts
// with the response head of HTTP/1.1 keep-alive, the clients' usual request, so that one call sends
// the whole answer.
struct ListFile {
    std::shared_ptr<const std::string> source;
    int fd = -1;
    off_t body_offset = 0;
    off_t end = 0;
    std::string_view result; // what the log line says
    ~ListFile() {
        if (fd >= 0)
            ::close(fd);
    }
};

// A connection thread's hold on the list's file: it loads the shared list only after a render,
// and its sessions count their references on a block of this thread's own.
struct alignas(64) ListHold {
    std::uint64_t generation = ~std::uint64_t{0};
    std::shared_ptr<const ListFile> file;
};

// One io_context per I/O thread, each connection on one of them: no lock is shared between the
// threads on a request's path, and a connection's handlers never run concurrently.
struct HttpServer::State {
    State(MarketService& market, const HttpServerOptions& options, std::size_t io_threads,
          std::size_t threads, std::size_t write_threads)
        : market(market),
          // Behind a proxy every connection comes from the proxy's address.
          slots(options.max_connections,
                options.client_address_header.empty() ? options.max_connections_per_address : 0, io_threads),
          holds(io_threads), lookups(threads), checks(threads), writers(write_threads) {
        for (std::size_t i = 0; i < io_threads; ++i)
            contexts.push_back(std::make_unique<asio::io_context>(1));
    }

    MarketService& market;

    // First, so that they outlive the connections that the contexts destroy.
    ConnectionSlots slots;
    // Apart, so that a flood of lookups never keeps a write out of its queue.
    std::atomic<std::size_t> queued_lookups{0};
    std::atomic<std::size_t> queued_writes{0};
    std::atomic<std::size_t> in_flight{0}; // handed to a pool and not yet answered
    std::atomic<bool> stopping{false};
    std::atomic<bool> failed{false};
    std::atomic<std::shared_ptr<const ListFile>> list_file;
    std::vector<ListHold> holds; // one per connection thread
    LookupGate lookups;

    // Before the acceptor's: a pending accept holds a socket of one of these, which must outlive it.
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::size_t next_context = 0;
    asio::io_context io; // the acceptor's
    tcp::acceptor acceptor{io};
    asio::steady_timer accept_retry{io};
    asio::steady_timer drain{io}; // at a stop, until what is in flight is answered
    // Destroyed first: their jobs post back to the connections. Writes have a pool of their own, so
    // that a hung database never holds up the lookups.
    asio::thread_pool checks;
    asio::thread_pool writers;
};

namespace {

constexpr std::string_view content_type = "text/plain; charset=utf-8";

// A view of a constant, never of the answer itself, which is moved into the response.
std::string_view result_of(std::string_view answer) {
    for (const std::string_view known : {answer_ok, answer_refused, answer_error}) {
        if (answer == known)
            return known;
    }
    return "text";
}

bool is_known(std::string_view command) {
    return command == "liste_oku" || command == "domain_kaydet" || command == "domain_sil" ||
           command == "domainkontrol" || command == "kanit_kontrol";
}

std::string_view status_line(int status) {
    switch (status) {
    case 200:
        return "200 OK";
    case 400:
        return "400 Bad Request";
    case 404:
        return "404 Not Found";
    case 413:
        return "413 Payload Too Large";
    case 431:
        return "431 Request Header Fields Too Large";
    default:
        return "503 Service Unavailable";
    }
}

std::string response_head(int status, std::size_t length, bool keep_alive, unsigned version) {
    std::string head = version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
    head += status_line(status);
    head += "\r\nContent-Type: ";
    head += content_type;
    head += "\r\nContent-Length: ";
    head += std::to_string(length);
    if (!keep_alive)
        head += "\r\nConnection: close";
    else if (version == 10)
        head += "\r\nConnection: keep-alive";
    head += "\r\n\r\n";
    return head;
}

// A memory file of this list: the response head of HTTP/1.1 keep-alive, then the list. Empty when
// no memory file can be made, and the list is then written from memory.
std::shared_ptr<const ListFile> make_list_file(const std::shared_ptr<const std::string>& list) {
    auto made = std::make_shared<ListFile>();
    made->source = list;
    made->result = *list == answer_refused ? "0" : "json";
    const std::string head = response_head(200, list->size(), true, 11);
    made->body_offset = static_cast<off_t>(head.size());
    made->end = static_cast<off_t>(head.size() + list->size());
    made->fd = ::memfd_create("vade-list", MFD_CLOEXEC);
    for (const std::string_view part : {std::string_view(head), std::string_view(*list)}) {
        for (std::size_t written = 0; made->fd >= 0 && written < part.size();) {
            const ssize_t n = ::write(made->fd, part.data() + written, part.size() - written);
            if (n <= 0 && errno != EINTR)
                return nullptr;
            written += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
    }
    if (made->fd < 0)
        return nullptr;
    return made;
}

// The file of this list shared by every connection thread, made once per rendered list.
std::shared_ptr<const ListFile> file_of(HttpServer::State& state,
                                        const std::shared_ptr<const std::string>& list) {
    auto file = state.list_file.load();
    if (file && file->source == list)
        return file;
    auto made = make_list_file(list);
    if (made)
        state.list_file.store(made);
    return made;
}

// Up to this much in all, each connection thread sends the list from a memory file of its own: the
// kernel takes and drops a reference on every page it sends, and threads that send the same pages
// wait on each other for them. A longer list is shared, so that memory stays bounded.
constexpr std::size_t own_copies_limit = 16 * 1024 * 1024;

// The list's file for a connection of thread `slot`, without touching what the other threads share
// while the list stays the same.
std::shared_ptr<const ListFile> list_file_for(HttpServer::State& state, std::size_t slot) {
    ListHold& hold = state.holds[slot];
    // Read before the list: a render in between only makes the next request load it again.
    const std::uint64_t generation = state.market.list_generation();
    if (hold.file && hold.generation == generation)
        return hold.file;
    const auto list = state.market.list();
    if (list->size() * state.holds.size() <= own_copies_limit) {
        auto own = hold.file && hold.file->source == list ? hold.file : make_list_file(list);
        if (!own)
            return nullptr;
        hold.generation = generation;
        hold.file = std::move(own);
        return hold.file;
    }
    auto shared = file_of(state, list);
    if (!shared)
        return nullptr;
    hold.generation = generation;
    hold.file = std::shared_ptr<const ListFile>(shared.get(), [shared](const ListFile*) {});
    return hold.file;
}

class Session : public std::enable_shared_from_this<Session>, public Yielding {
public:
    // `peer`: the client's address; `key`: the one its slot was admitted for.
    Session(tcp::socket socket, std::string peer, const std::string& key, std::size_t slot,
            HttpServer& server, HttpServer::State& state, const HttpServerOptions& options)
        : socket_(std::move(socket)), timer_(socket_.get_executor()), server_(server), state_(state),
          options_(options), slot_(slot), buffer_(options.max_header_bytes + options.max_body_bytes + 4096),
          peer_(std::move(peer)) {
        error_code ignored;
        // Reads and writes are tried at once and only wait when the socket is not ready; sendfile()
        // must never block this thread either.
        socket_.non_blocking(true, ignored);
        socket_.native_non_blocking(true, ignored);
        state_.slots.attach(place_, slot_, key);
    }
    ~Session() override { state_.slots.release(place_); }

    // On the acceptor's thread: until it has a request, a new connection may yield its slot too.
    void enter() {
        state_.slots.on_yield(place_, weak_from_this());
        state_.slots.idle(place_);
    }
    void start() { wait_for_request(); }
    tcp::socket::executor_type executor() { return socket_.get_executor(); }

    // From the acceptor's thread: another connection needs the slot.
    void yield_slot() override {
        asio::post(socket_.get_executor(), [self = shared_from_this()] {
            if (!self->busy_)
                self->close();
        });
    }

private:
    using Parser = http::request_parser<http::string_body>;
    using Clock = std::chrono::steady_clock;

    // A deadline for the whole of the next phase, not for each byte of it.
    void arm(std::chrono::milliseconds limit) {
        const std::uint64_t phase = ++phase_;
        timer_.expires_after(limit);
        timer_.async_wait([self = shared_from_this(), phase](error_code ec) {
            if (!ec && phase == self->phase_) {
                error_code ignored;
                self->socket_.close(ignored);
            }
        });
    }

    void disarm() {
        ++phase_;
        timer_.cancel();
    }

    // Idle connections wait without a buffer, so that thousands of them cost little.
    void wait_for_request() {
        if (buffer_.size() > 0) {
            // The next request came with this one: read it on a later turn, so that a client that
            // sends many at once neither deepens this call stack nor holds the thread.
            return asio::post(socket_.get_executor(), [self = shared_from_this()] { self->read_header(); });
        }
        buffer_.shrink_to_fit();
        busy_ = false;
        state_.slots.idle(place_);
        arm(options_.idle_timeout);
        socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](error_code ec) {
            if (ec)
                return self->close();
            self->read_header();
        });
    }

    // From the first byte of a request; a sender too slow while the server is pressed loses its
    // slot sooner, and until its header is whole it may be made to yield it at any time.
    void read_header() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(options_.max_header_bytes));
        parser_->body_limit(options_.max_body_bytes);
        started_ = Clock::now();
        arm(state_.slots.pressed() ? std::min(options_.header_timeout, options_.header_timeout_under_pressure)
                                   : options_.header_timeout);
        gather_header();
    }

    // The header is gathered whole before the parser reads it, so that its framing is checked as it
    // was sent. What has arrived is read at once; only a request still on its way is waited for.
    void gather_header() {
        while (true) {
            const std::string_view received(static_cast<const char*>(buffer_.data().data()), buffer_.size());
            if (const auto end = header_end(received)) {
                if (framing_fault(received.substr(0, *end)))
                    return refuse(400, "hata:bad-request");
                error_code ec; // the header is in the buffer: this parses it without reading
                http::read_header(socket_, buffer_, *parser_, ec);
                return on_header(ec);
            }
            if (buffer_.size() >= options_.max_header_bytes)
                return refuse(431, "hata:header-too-large");
            error_code ec;
            const std::size_t n = socket_.read_some(buffer_.prepare(16 * 1024), ec);
            if (ec == asio::error::would_block) {
                return socket_.async_wait(tcp::socket::wait_read,
                                          [self = shared_from_this()](error_code wait_error) {
                                              if (wait_error)
                                                  return self->close();
                                              self->gather_header();
                                          });
            }
            if (ec)
                return close(); // the client left
            buffer_.commit(n);
        }
    }

    void on_header(error_code ec) {
        if (ec)
            return refuse_after(ec);
        busy_ = true;
        state_.slots.busy(place_);
        const auto& request = parser_->get();
        if (static_cast<std::size_t>(std::distance(request.begin(), request.end())) >
            options_.max_header_fields)
            return refuse(431, "hata:header-too-large");
        // A transfer coding other than chunked leaves the body's end unknown: it cannot be framed.
        if (request.count(http::field::transfer_encoding) > 0 && !parser_->chunked())
            return refuse(400, "hata:bad-request");
        if (beast::iequals(request[http::field::expect], "100-continue")) {
            static constexpr std::string_view go_on = "HTTP/1.1 100 Continue\r\n\r\n";
            arm(options_.write_timeout);
            return asio::async_write(socket_, asio::buffer(go_on.data(), go_on.size()),
                                     [self = shared_from_this()](error_code write_error, std::size_t) {
                                         if (write_error)
                                             return self->close();
                                         self->read_body();
                                     });
        }
        read_body();
    }

    void read_body() {
        arm(options_.body_timeout);
        error_code now;
        http::read(socket_, buffer_, *parser_, now);
        if (now != asio::error::would_block)
            return on_body(now);
        http::async_read(socket_, buffer_, *parser_,
                         [self = shared_from_this()](error_code ec, std::size_t) { self->on_body(ec); });
    }

    void on_body(error_code ec) {
        if (ec)
            return refuse_after(ec);
        disarm();
        auto& request = parser_->get();
        keep_alive_ = request.keep_alive();
        version_ = request.version();
        std::string_view target(request.target().data(), request.target().size());
        target = target.substr(0, target.find('?'));
        if (request.method() != http::verb::post || target != "/selvario.php")
            return refuse(404, "hata:no-such-request", keep_alive_);

        Form form = Form::parse(request.body());
        const std::string* komut = form.get("komut");
        std::string command = komut == nullptr ? std::string() : *komut;
        // The most frequent request: the rendered list's file, sent as it is.
        if (command == "liste_oku") {
            if (auto file = list_file_for(state_, slot_)) {
                parser_.reset();
                server_.log_request(command, file->result, started_);
                return send_list(std::move(file));
            }
        }

        std::string client;
        if (!options_.client_address_header.empty()) {
            // Every line of the header, in order: a proxy may append its own line after the client's.
            for (auto [it, end] = request.equal_range(options_.client_address_header); it != end; ++it) {
                if (!client.empty())
                    client += ',';
                client.append(it->value().data(), it->value().size());
            }
        }
        client = server_.client_address(client, peer_);
        parser_.reset();

        // The list is served from memory; lookups and writes wait on others and go to pools of their own.
        // A proof check waits on DNS as a lookup waits on a registry.
        const bool lookup = command == "domainkontrol" || command == "kanit_kontrol";
        if (!lookup && command != "domain_kaydet" && command != "domain_sil") {
            auto answer = server_.handle(command, form, client, started_);
            return respond(200, std::move(answer));
        }
        // Refused before anything is queued: a client over its rate takes no place in the queue.
        if (state_.stopping)
            return answer_at_once(command, "hata:stopping");
        if (!server_.within_rate(command, client))
            return answer_at_once(command, "hata:rate-limited");
        auto& queued = lookup ? state_.queued_lookups : state_.queued_writes;
        if (queued.fetch_add(1) >= options_.max_queued_requests) {
            --queued;
            return answer_at_once(command, "hata:busy");
        }
        ++state_.in_flight;
        if (lookup)
            return queue_lookup(std::move(command), std::move(form), std::move(client));
        asio::post(state_.writers, [self = shared_from_this(), command = std::move(command),
                                    form = std::move(form), client = std::move(client)]() mutable {
            --self->state_.queued_writes;
            auto answer = self->server_.handle(command, form, client, self->started_);
            asio::post(self->socket_.get_executor(), [self, answer = std::move(answer)]() mutable {
                self->respond(200, std::move(answer));
                --self->state_.in_flight;
            });
        });
    }

    // Its turn comes when fewer than `threads` lookups and proof checks are in progress; it may come
    // on another connection's thread, and the answer on the upstream loop's. A proof check waits on
    // DNS in the market's own resolver, on a thread of the checks' pool.
    void queue_lookup(std::string command, Form form, std::string client) {
        state_.lookups.enter([self = shared_from_this(), command = std::move(command), form = std::move(form),
                              client = std::move(client)] {
            --self->state_.queued_lookups;
            auto answered = [self](HttpServer::Answer answer) {
                asio::post(self->socket_.get_executor(), [self, answer = std::move(answer)]() mutable {
                    self->respond(200, std::move(answer));
                    --self->state_.in_flight;
                    self->state_.lookups.finish();
                });
            };
            if (Clock::now() - self->started_ > self->options_.lookup_queue_limit) {
                HttpServer::Answer busy{std::string(answer_error), nullptr, "hata:busy"};
                self->server_.log_request(command, busy.result, self->started_);
                return answered(std::move(busy));
            }
            if (command == "kanit_kontrol") {
                return asio::post(self->state_.checks,
                                  [self, command, form, client, answered = std::move(answered)] {
                                      answered(self->server_.handle(command, form, client, self->started_));
                                  });
            }
            self->server_.lookup(form, client, self->started_, std::move(answered));
        });
    }

    void answer_at_once(const std::string& command, std::string_view result) {
        HttpServer::Answer refused{std::string(answer_error), nullptr, result};
        server_.log_request(command, refused.result, started_);
        respond(200, std::move(refused));
    }

    // A request that could not be read whole: answered when the fault is the client's framing.
    void refuse_after(error_code ec) {
        if (ec == http::error::body_limit)
            return refuse(413, "hata:body-too-large");
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
            return refuse(431, "hata:header-too-large");
        if (ec.category() == make_error_code(http::error::bad_version).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message)
            return refuse(400, "hata:bad-request");
        close(); // the client left, or its time ran out
    }

    void refuse(int status, std::string_view result, bool keep_alive = false) {
        server_.log_request("-", result, started_);
        keep_alive_ = keep_alive;
        version_ = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
        parser_.reset();
        respond(status, HttpServer::Answer{std::string(answer_error), nullptr, result});
    }

    // Written at once as far as the socket takes it; the rest when it is ready for more.
    void respond(int status, HttpServer::Answer answer) {
        answer_ = std::move(answer);
        const std::string& body = answer_.shared ? *answer_.shared : answer_.text;
        head_ = response_head(status, body.size(), keep_alive_, version_);
        const std::array<asio::const_buffer, 2> buffers{asio::buffer(head_), asio::buffer(body)};
        error_code now;
        beast::buffers_suffix<std::array<asio::const_buffer, 2>> rest(buffers);
        rest.consume(socket_.write_some(buffers, now));
        if (now && now != asio::error::would_block)
            return close();
        if (beast::buffer_bytes(rest) == 0)
            return sent({});
        arm(options_.write_timeout);
        asio::async_write(socket_, rest,
                          [self = shared_from_this()](error_code ec, std::size_t) { self->sent(ec); });
    }

    void send_list(std::shared_ptr<const ListFile> file) {
        file_ = std::move(file);
        if (keep_alive_ && version_ == 11)
            return send_file(0, false); // the head is in the file
        head_ = response_head(200, file_->source->size(), keep_alive_, version_);
        arm(options_.write_timeout);
        asio::async_write(socket_, asio::buffer(head_),
                          [self = shared_from_this()](error_code ec, std::size_t) {
                              if (ec)
                                  return self->close();
                              self->send_file(self->file_->body_offset, true);
                          });
    }

    // `armed`: the answer's write deadline runs already; it is set once for the whole answer.
    void send_file(off_t offset, bool armed) {
        while (offset < file_->end) {
            const ssize_t n = ::sendfile(socket_.native_handle(), file_->fd, &offset,
                                         static_cast<std::size_t>(file_->end - offset));
            if (n > 0 || (n < 0 && errno == EINTR))
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!armed)
                    arm(options_.write_timeout);
                return socket_.async_wait(tcp::socket::wait_write,
                                          [self = shared_from_this(), offset](error_code ec) {
                                              if (ec)
                                                  return self->close();
                                              self->send_file(offset, true);
                                          });
            }
            return close();
        }
        sent({});
    }

    void sent(error_code ec) {
        answer_ = {};
        file_.reset();
        if (ec || !keep_alive_)
            return close();
        wait_for_request();
    }

    void close() {
        disarm();
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        socket_.close(ignored);
    }

    tcp::socket socket_;
    asio::steady_timer timer_;
    HttpServer& server_;
    HttpServer::State& state_;
    const HttpServerOptions& options_;
    std::size_t slot_; // the connection thread's
    beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    const std::string peer_;
    std::uint64_t phase_ = 0;
    bool keep_alive_ = false;
    unsigned version_ = 11;
    bool busy_ = false; // a request in progress: the slot is not given up for another connection
    ConnectionSlots::Place place_;
    Clock::time_point started_;
    std::string head_;
    HttpServer::Answer answer_;
    std::shared_ptr<const ListFile> file_;
};

// Past the cap, one short write on the non-blocking socket and it is closed: nothing is held.
void refuse_busy(tcp::socket& socket) {
    static constexpr std::string_view busy =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; "
        "charset=utf-8\r\nContent-Length: 4\r\nConnection: close\r\n\r\nhata";
    error_code ignored;
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(busy.data(), busy.size()), ignored);
    socket.shutdown(tcp::socket::shutdown_send, ignored);
    socket.close(ignored);
}

} // namespace

HttpServer::HttpServer(HttpServerOptions options, MarketService& market, LookupFunction lookup,
                       RequestLog& log)
    : options_(std::move(options)), market_(market), lookup_(std::move(lookup)), log_(log),
      lookup_limiter_(options_.client_lookups_per_minute, options_.client_lookup_burst),
      write_limiter_(options_.client_writes_per_minute, options_.client_write_burst),
      state_(std::make_unique<State>(
          market, options_,
          options_.io_threads == 0 ? std::max(1u, std::thread::hardware_concurrency()) : options_.io_threads,
          std::max<std::size_t>(options_.threads, 1), std::max<std::size_t>(options_.write_threads, 1))) {}

HttpServer::~HttpServer() {
    stop();
    // Nothing runs the drain once serve() has returned or if it never ran.
    state_->io.stop();
    for (auto& context : state_->contexts)
        context->stop();
    state_->checks.join();
    state_->writers.join();
}

int HttpServer::bind(const std::string& host, int port) {
    error_code ec;
    const auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec)
        return -1;
    tcp::acceptor& acceptor = state_->acceptor;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    if (!ec)
        acceptor.listen(std::max(options_.listen_backlog, 1024), ec);
    if (ec) {
        acceptor.close(ec);
        return -1;
    }
    return acceptor.local_endpoint(ec).port();
}

namespace {

void accept_next(HttpServer& server, HttpServer::State& state, const HttpServerOptions& options) {
    // Each connection goes to the next connection thread's io_context, so that all of them serve.
    const std::size_t slot = state.next_context;
    state.next_context = (state.next_context + 1) % state.contexts.size();
    state.acceptor.async_accept(
        *state.contexts[slot], [&server, &state, &options, slot](error_code ec, tcp::socket socket) {
            if (!state.acceptor.is_open())
                return;
            if (ec) {
                // Out of descriptors, most often: try again shortly instead of spinning.
                state.accept_retry.expires_after(std::chrono::milliseconds(50));
                state.accept_retry.async_wait([&server, &state, &options](error_code wait_error) {
                    if (!wait_error)
                        accept_next(server, state, options);
                });
                return;
            }
            error_code ignored;
            std::string peer = socket.remote_endpoint(ignored).address().to_string();
            const std::string key = ConnectionSlots::address_key(peer);
            const auto admission = state.slots.admit(key);
            if (admission != ConnectionSlots::Admission::admitted) {
                server.log_request(
                    "-", admission == ConnectionSlots::Admission::full ? "hata:busy" : "hata:address-busy",
                    std::chrono::steady_clock::now());
                refuse_busy(socket);
            } else {
                socket.set_option(tcp::no_delay(true), ignored);
                // Started on its own thread, which runs all of its handlers from then on.
                auto session = std::make_shared<Session>(std::move(socket), std::move(peer), key, slot,
                                                         server, state, options);
                session->enter();
                auto executor = session->executor();
                asio::post(executor, [session = std::move(session)] { session->start(); });
            }
            accept_next(server, state, options);
        });
}

} // namespace

bool HttpServer::serve() {
    if (!state_->acceptor.is_open())
        return false;
    accept_next(*this, *state_, options_);
    // Without work of their own the connection threads would return at once.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keep;
    std::vector<std::thread> threads;
    for (auto& context : state_->contexts) {
        keep.push_back(asio::make_work_guard(*context));
        threads.emplace_back([&context] { context->run(); });
    }
    state_->io.run();
    for (auto& context : state_->contexts)
        context->stop();
    for (auto& thread : threads)
        thread.join();
    return !state_->failed;
}

namespace {

// Every 10 ms until what is in flight is answered; past the grace time the lookups are cut short,
// and half a second after that the connection threads stop whatever is left.
void drain(HttpServer::State& state, const std::function<void()>& abort_lookups,
           std::chrono::steady_clock::time_point grace_over, bool aborted) {
    const auto now = std::chrono::steady_clock::now();
    if (state.in_flight.load() == 0 || (aborted && now >= grace_over)) {
        state.io.stop();
        for (auto& context : state.contexts)
            context->stop();
        return;
    }
    if (!aborted && now >= grace_over) {
        if (abort_lookups)
            abort_lookups();
        aborted = true;
        grace_over = now + std::chrono::milliseconds(500);
    }
    state.drain.expires_after(std::chrono::milliseconds(10));
    state.drain.async_wait([&state, &abort_lookups, grace_over, aborted](error_code ec) {
        if (!ec)
            drain(state, abort_lookups, grace_over, aborted);
    });
}

} // namespace

void HttpServer::stop() {
    if (state_->stopping.exchange(true))
        return;
    // Runs once serve() runs, so a stop before serve() holds too.
    asio::post(state_->io, [this] {
        error_code ignored;
        state_->acceptor.close(ignored);
        state_->accept_retry.cancel();
        drain(*state_, abort_lookups_, std::chrono::steady_clock::now() + options_.stop_grace, false);
    });
}

void HttpServer::on_stop_abort_lookups(std::function<void()> abort_lookups) {
    abort_lookups_ = std::move(abort_lookups);
}

std::size_t HttpServer::open_connections() const {
    return state_->slots.open();
}

std::size_t HttpServer::queued_lookups() const {
    return state_->queued_lookups.load();
}

std::string HttpServer::client_address(const std::string& header_value, const std::string& peer) const {
    std::string_view rest = header_value;
    std::string_view entry;
    for (std::size_t hop = 0; hop < std::max<std::size_t>(options_.trusted_proxy_hops, 1); ++hop) {
        if (rest.empty() && hop > 0)
            return peer; // fewer entries than trusted proxies: the chain is not the one configured
        const std::size_t comma = rest.rfind(',');
        entry = trim_blanks(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
    }
    return entry.empty() ? peer : std::string(entry);
}

void HttpServer::log_request(std::string_view command, std::string_view result,
                             std::chrono::steady_clock::time_point started) {
    log_.request(is_known(command) ? command : std::string_view(command == "-" ? "-" : "unknown"), result,
                 std::chrono::steady_clock::now() - started);
}

bool HttpServer::within_rate(const std::string& command, const std::string& client) {
    // A refused write must not read as stored: the app marks a record offered on any answer but
    // "hata" and the empty text, which is what a client over its rate gets.
    if (command == "domainkontrol" || command == "kanit_kontrol")
        return lookup_limiter_.allow(client);
    if (command == "domain_kaydet" || command == "domain_sil")
        return write_limiter_.allow(client);
    return true;
}

HttpServer::Answer HttpServer::handle(const std::string& command, const Form& form, const std::string& client,
                                      std::chrono::steady_clock::time_point started) {
    Answer answer;
    try {
        answer = dispatch(command, form, client);
    } catch (const std::exception& error) {
        log_.error(error.what());
        answer = {std::string(answer_error), nullptr, "hata:server-error"};
    }
    log_request(command, answer.result, started);
    return answer;
}

HttpServer::Answer HttpServer::dispatch(const std::string& command, const Form& form,
                                        const std::string& client) {
    auto whole = [](std::string text, std::string_view result) {
        return Answer{std::move(text), nullptr, result};
    };
    if (command == "liste_oku") {
        auto list = market_.list();
        const std::string_view result = *list == answer_refused ? "0" : "json";
        return Answer{{}, std::move(list), result};
    }
    if (command == "domain_kaydet" || command == "domain_sil") {
        if (command == "domain_kaydet") {
            OfferRefusal why = OfferRefusal::invalid;
            const auto offer = parse_new_offer(form, &why);
            if (!offer)
                return whole(std::string(answer_refused), refusal_result(why));
            auto outcome = market_.offer(*offer, client);
            return whole(std::move(outcome.answer), outcome.result);
        }
        const auto withdrawal = parse_withdrawal(form);
        if (!withdrawal)
            return whole(std::string(answer_refused), "0:invalid");
        auto text = market_.withdraw(*withdrawal);
        return whole(text, text == answer_ok ? "1" : "0:no-match");
    }
    if (command == "kanit_kontrol") {
        OfferRefusal why = OfferRefusal::invalid;
        const auto name = parse_offered_name(form, &why);
        const std::string* kanit = form.get("kanit");
        if (!name)
            return whole(std::string(refusal_word(why)), refusal_result(why));
        auto outcome = market_.check(*name, kanit == nullptr ? std::string() : *kanit);
        return whole(std::move(outcome.answer), outcome.result);
    }
    return whole(std::string(answer_error), "hata:unknown-command");
}

void HttpServer::lookup(const Form& form, const std::string& client,
                        std::chrono::steady_clock::time_point started, std::function<void(Answer)> done) {
    auto answered = [this, started, done](std::string text) {
        const std::string_view result =
            text.find("Registry Expiry Date") != std::string::npos ? "whois" : result_of(text);
        log_request("domainkontrol", result, started);
        done(Answer{std::move(text), nullptr, result});
    };
    const std::string* domain = form.get("domain");
    try {
        lookup_(domain == nullptr ? std::string() : *domain, client, std::move(answered));
    } catch (const std::exception& error) {
        log_.error(error.what());
        log_request("domainkontrol", "hata:server-error", started);
        done(Answer{std::string(answer_error), nullptr, "hata:server-error"});
    }
}

} // namespace vade::server

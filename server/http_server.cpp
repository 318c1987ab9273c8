#include "http_server.h"

#include "domain_name.h"

#include <chrono>
#include <httplib.h>
#include <thread>

namespace vade::server {
namespace {

constexpr const char* content_type = "text/plain; charset=utf-8";

// A view of a constant, never of the answer itself, which is moved into the response.
std::string_view result_of(std::string_view answer) {
    for (const std::string_view known : {answer_ok, answer_refused, answer_error}) {
        if (answer == known)
            return known;
    }
    return "text";
}

} // namespace

HttpServer::HttpServer(HttpServerOptions options, MarketService& market, LookupFunction lookup,
                       RequestLog& log)
    : options_(std::move(options)), market_(market), lookup_(std::move(lookup)), log_(log),
      lookup_limiter_(options_.client_lookups_per_minute, options_.client_lookup_burst),
      write_limiter_(options_.client_writes_per_minute, options_.client_write_burst),
      server_(std::make_unique<httplib::Server>()) {
    const std::size_t threads = options_.threads;
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_->set_payload_max_length(options_.max_body_bytes);
    // Headers and body leave in separate writes; with Nagle's algorithm the body would wait for the
    // client's delayed acknowledgement (40 ms on Linux) of the headers.
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_max_count(1000);
    server_->set_keep_alive_timeout(5);
    server_->set_read_timeout(10, 0);
    server_->set_write_timeout(10, 0);
    server_->Post("/selvario.php", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    });
    // Wrong paths, wrong methods and bodies over the cap all answer the protocol's error text.
    server_->set_error_handler([this](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(answer_error), content_type);
        log_.request("-", response.status == 413 ? "hata:body-too-large" : "hata:no-such-request",
                     std::chrono::steady_clock::duration::zero());
    });
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
    if (port == 0)
        return server_->bind_to_any_port(host);
    return server_->bind_to_port(host, port) ? port : -1;
}

bool HttpServer::serve() {
    return server_->listen_after_bind();
}

void HttpServer::stop() {
    // httplib ignores a stop that comes before its accept loop runs; wait for the loop (bounded).
    for (int i = 0; i < 500 && !server_->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    server_->stop();
}

std::string HttpServer::client_address(const httplib::Request& request) const {
    if (!options_.client_address_header.empty()) {
        const std::string forwarded = request.get_header_value(options_.client_address_header);
        if (!forwarded.empty()) {
            const std::size_t comma = forwarded.rfind(',');
            return std::string(trim_blanks(
                comma == std::string::npos ? forwarded : std::string_view(forwarded).substr(comma + 1)));
        }
    }
    return request.remote_addr;
}

void HttpServer::handle(const httplib::Request& request, httplib::Response& response) {
    const auto started = std::chrono::steady_clock::now();
    const Form form = Form::parse(request.body);
    const std::string* komut = form.get("komut");
    const std::string command = komut == nullptr ? std::string() : *komut;
    Answer answer;
    try {
        answer = dispatch(command, form, client_address(request));
    } catch (const std::exception& error) {
        log_.error(error.what());
        answer = {std::string(answer_error), nullptr, "hata:server-error"};
    }
    if (answer.shared) {
        auto body = answer.shared;
        response.set_content_provider(
            body->size(), content_type,
            [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                return sink.write(body->data() + offset, std::min(length, body->size() - offset));
            });
    } else {
        response.set_content(answer.text, content_type);
    }
    const bool known = command == "liste_oku" || command == "domain_kaydet" || command == "domain_sil" ||
                       command == "domainkontrol";
    log_.request(known ? std::string_view(command) : std::string_view("unknown"), answer.result,
                 std::chrono::steady_clock::now() - started);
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
        // A refused write must not read as stored: the app marks a record offered on any answer but
        // "hata" and the empty text.
        if (!write_limiter_.allow(client))
            return whole(std::string(answer_error), "hata:rate-limited");
        if (command == "domain_kaydet") {
            const auto offer = parse_new_offer(form);
            if (!offer)
                return whole(std::string(answer_refused), "0:invalid");
            auto text = market_.offer(*offer);
            return whole(text, text == answer_ok ? "1" : "0:duplicate");
        }
        const auto withdrawal = parse_withdrawal(form);
        if (!withdrawal)
            return whole(std::string(answer_refused), "0:invalid");
        auto text = market_.withdraw(*withdrawal);
        return whole(text, text == answer_ok ? "1" : "0:no-match");
    }
    if (command == "domainkontrol") {
        if (!lookup_limiter_.allow(client))
            return whole(std::string(answer_error), "hata:rate-limited");
        const std::string* domain = form.get("domain");
        auto text = lookup_(domain == nullptr ? std::string() : *domain);
        const std::string_view result =
            text.find("Registry Expiry Date") != std::string::npos ? "whois" : result_of(text);
        return whole(std::move(text), result);
    }
    return whole(std::string(answer_error), "hata:unknown-command");
}

} // namespace vade::server

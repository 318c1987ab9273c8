#pragma once

// What the lookup benchmarks share: a registry on loopback that answers one name
// ("ornekalan.com") over RDAP, and vade-server's HTTP front in this process relaying to it.
#include "http_server.h"
#include "lookup_service.h"
#include "sqlite_offer_store.h"

#include <filesystem>
#include <httplib.h>
#include <string>
#include <thread>

namespace vade::server::bench {

inline const char* rdap_answer = R"({"objectClassName":"domain","ldhName":"ORNEKALAN.COM",
  "entities":[{"objectClassName":"entity","roles":["registrar"],
    "publicIds":[{"type":"IANA Registrar ID","identifier":"1068"}],
    "vcardArray":["vcard",[["version",{},"text","4.0"],["fn",{},"text","Example Registrar, Inc."]]]}],
  "events":[{"eventAction":"registration","eventDate":"1997-09-15T04:00:00Z"},
            {"eventAction":"expiration","eventDate":"2028-09-14T04:00:00Z"}]})";

// Keeps its connections open, as registries do.
class OneNameRegistry {
public:
    OneNameRegistry() {
        server_.set_tcp_nodelay(true); // its head and body are two writes
        server_.set_keep_alive_max_count(1 << 30);
        server_.Get("/domain/ornekalan.com", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(rdap_answer, "application/rdap+json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~OneNameRegistry() {
        while (!server_.is_running())
            std::this_thread::yield();
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    std::string bootstrap() const {
        return R"({"services":[[["com"],["http://127.0.0.1:)" + std::to_string(port_) + R"(/"]]]})";
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// The whole server on a free loopback port, its lookups answered by `service`.
class InProcessServer {
public:
    explicit InProcessServer(LookupService& service)
        : data_(std::filesystem::temp_directory_path() / "vade-server-bench"),
          market_(std::make_unique<SqliteOfferStore>(data_), std::chrono::milliseconds(200)),
          server_(
              options(), market_,
              [&service](const std::string& d, const std::string& c, auto done) {
                  service.start_lookup(d, c, std::move(done));
              },
              log_) {
        port_ = server_.bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_.serve(); });
    }
    ~InProcessServer() {
        server_.stop();
        thread_.join();
        std::filesystem::remove_all(data_);
    }
    int port() const { return port_; }

private:
    static HttpServerOptions options() {
        HttpServerOptions http;
        http.client_lookups_per_minute = 0;
        return http;
    }

    std::filesystem::path data_;
    MarketService market_;
    RequestLog log_{nullptr};
    HttpServer server_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace vade::server::bench

#pragma once

#include "http_server.h"
#include "market_service.h"
#include "offer_store.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <filesystem>
#include <httplib.h>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vade::server::testing {

enum class Backend { sqlite, postgresql };

std::string backend_name(Backend backend);

// A store of the chosen backend in a place of its own: a temporary folder for SQLite, a schema of
// its own in the database named by VADE_TEST_POSTGRES_URL for PostgreSQL. Several stores made from
// one place share its data, as several server instances would.
class StorePlace {
public:
    explicit StorePlace(Backend backend);
    ~StorePlace();
    StorePlace(const StorePlace&) = delete;
    StorePlace& operator=(const StorePlace&) = delete;

    // Empty when the backend cannot be reached here (PostgreSQL without VADE_TEST_POSTGRES_URL).
    static std::string unavailable_reason(Backend backend);

    std::unique_ptr<OfferStore> open() const;
    // What vade-server's --data-dir and --storage take for this place.
    std::string data_dir() const { return dir_.string(); }
    std::string storage_argument() const;
    // PostgreSQL: the schema, which is also the application name of the store's connections.
    const std::string& schema() const { return schema_; }

private:
    Backend backend_;
    std::filesystem::path dir_;
    std::string postgres_url_; // with the search path set to the schema
    std::string schema_;
};

// A temporary folder removed at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// vade-server's HTTP front in this process, on a free loopback port.
class RunningServer {
public:
    // `abort_lookups`: what a stop calls when lookups are still in flight after its grace time.
    RunningServer(HttpServerOptions options, MarketService& market, LookupFunction lookup,
                  std::function<void()> abort_lookups = nullptr);
    // A lookup that answers when it returns, run on threads of the fixture's own (`options.threads`),
    // so that a test can hold it.
    using BlockingLookup = std::function<std::string(const std::string& domain, const std::string& client)>;
    RunningServer(HttpServerOptions options, MarketService& market, BlockingLookup lookup,
                  std::function<void()> abort_lookups = nullptr);
    ~RunningServer();
    // Stops the server as SIGTERM does and returns once serve() has returned.
    void stop();

    int port() const { return port_; }
    std::size_t open_connections() const { return server_.open_connections(); }
    std::size_t queued_lookups() const { return server_.queued_lookups(); }
    // Posts a form given as name/value pairs (URL-encoded here) and returns the response.
    httplib::Result post(const std::vector<std::pair<std::string, std::string>>& fields) const;
    httplib::Result post_raw(const std::string& body) const;

private:
    RequestLog log_{nullptr};
    // Joined after the server has stopped and before it is destroyed: their answers post to it.
    std::unique_ptr<boost::asio::thread_pool> blocking_;
    HttpServer server_;
    int port_ = -1;
    std::thread thread_;
};

// Runs SQL on a connection of its own, its rows unread; throws on failure.
void run_admin_sql(const std::string& url, const std::string& sql);

std::string url_encode_form(const std::vector<std::pair<std::string, std::string>>& fields);

} // namespace vade::server::testing

/*
 * Gives the server tests their surroundings: stores of either backend in a place of their own,
 * temporary folders, and an HTTP server inside the test process. A StorePlace creates a folder
 * and, for PostgreSQL, a schema; open() hands out stores on it, which should be gone before the
 * place, since its destructor deletes their data. RunningServer binds its port in the constructor
 * and serves on its own thread, so a test can post as soon as it is built; stop() ends serving and
 * joins that thread.
 */
#include "server_fixture.h"

#include "postgres_offer_store.h"
#include "sqlite_offer_store.h"

#include <atomic>
#include <cstdlib>
#include <libpq-fe.h>
#include <random>
#include <stdexcept>

namespace vade::server::testing {
namespace {} // namespace

// libpq reports a failure through status values, not exceptions, so connecting and executing run
// straight through and are judged together afterwards. A statement that returns rows counts as
// success too.
void run_admin_sql(const std::string& url, const std::string& sql) {
    PGconn* connection = PQconnectdb(url.c_str());
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQstatus(connection) == CONNECTION_OK && result != nullptr &&
                    (PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK);
    // Copied before PQfinish, which frees the text that PQerrorMessage points to. Throwing waits
    // until both handles are released.
    const std::string message = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!ok)
        throw std::runtime_error("PostgreSQL test setup: " + message);
}

std::string backend_name(Backend backend) {
    return backend == Backend::sqlite ? "sqlite" : "postgresql";
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device random;
    // The random number keeps apart programs that run at once, the counter keeps apart the folders
    // of one program.
    path_ = std::filesystem::temp_directory_path() /
            ("vade-server-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error_code a failed removal does not throw; an exception leaving a destructor would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Looks at whether the variable is set and opens no connection; a URL that does not work shows
// when the constructor throws. Ask this before building a PostgreSQL place, because the
// constructor makes a std::string of the variable, which must not be null.
std::string StorePlace::unavailable_reason(Backend backend) {
    if (backend == Backend::postgresql && std::getenv("VADE_TEST_POSTGRES_URL") == nullptr) {
        return "VADE_TEST_POSTGRES_URL is not set; start a cluster with scripts/server-postgres start "
               "DIR and export the URL it prints to run the PostgreSQL cases";
    }
    return {};
}

StorePlace::StorePlace(Backend backend) : backend_(backend) {
    static std::atomic<int> counter{0};
    std::random_device random;
    dir_ = std::filesystem::temp_directory_path() /
           ("vade-server-store-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    if (backend_ == Backend::postgresql) {
        // A schema of its own, so that test cases and test programs can run side by side.
        const std::string base = std::getenv("VADE_TEST_POSTGRES_URL");
        // Lower-case letters, digits and underscores make up the whole name, so it can stand
        // unquoted in the SQL and unencoded in the URL.
        schema_ = "vade_test_" + std::to_string(random()) + "_" + std::to_string(counter++);
        run_admin_sql(base, "CREATE SCHEMA " + schema_);
        // The parameters start with "?" or, if the base has some already, go on with "&". %3D is
        // an encoded "=", so that the value of `options` arrives as -csearch_path=SCHEMA.
        postgres_url_ = base + (base.find('?') == std::string::npos ? "?" : "&") +
                        "options=-csearch_path%3D" + schema_ + "&application_name=" + schema_;
    }
}

StorePlace::~StorePlace() {
    if (backend_ == Backend::postgresql) {
        try {
            run_admin_sql(std::getenv("VADE_TEST_POSTGRES_URL"), "DROP SCHEMA " + schema_ + " CASCADE");
        } catch (const std::exception&) {
            // Leaves a schema behind in a throwaway cluster; nothing to do about it here.
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::unique_ptr<OfferStore> StorePlace::open() const {
    if (backend_ == Backend::postgresql)
        return std::make_unique<PostgresOfferStore>(postgres_url_);
    return std::make_unique<SqliteOfferStore>(dir_);
}

std::string StorePlace::storage_argument() const {
    return backend_ == Backend::sqlite ? "sqlite" : postgres_url_;
}

std::string url_encode_form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    // Fields keep their order, and a name given twice is sent twice. The body is still empty
    // before the first field, so "&" stands between fields only.
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        body += httplib::detail::encode_query_param(name) + "=" + httplib::detail::encode_query_param(value);
    }
    return body;
}

RunningServer::RunningServer(HttpServerOptions options, MarketService& market, LookupFunction lookup,
                             std::function<void()> abort_lookups)
    : server_(std::move(options), market, std::move(lookup), log_) {
    server_.on_stop_abort_lookups(std::move(abort_lookups));
    // Port 0 lets the system pick a free one, which bind returns. The check has to come before the
    // thread starts: a throwing constructor destroys its members, and destroying a joinable
    // std::thread ends the program.
    port_ = server_.bind("127.0.0.1", 0);
    if (port_ <= 0)
        throw std::runtime_error("cannot bind a loopback port");
    thread_ = std::thread([this] { server_.serve(); });
}

namespace {

// Turns a lookup that blocks into one that calls back: the call itself returns at once, and `done`
// runs on a pool thread with the answer. The pool is held by reference and must outlive the
// returned function's use.
LookupFunction on_pool(boost::asio::thread_pool& pool, RunningServer::BlockingLookup lookup) {
    return [&pool, lookup = std::move(lookup)](const std::string& domain, const std::string& client,
                                               std::function<void(std::string)> done) {
        // [=] copies the strings that the two references name; the caller's own may be gone by the
        // time a pool thread gets here.
        boost::asio::post(pool, [=] { done(lookup(domain, client)); });
    };
}

} // namespace

// blocking_ is declared before server_ and so is built first, which on_pool(*blocking_, ...)
// depends on. With no thread in the pool a posted lookup would never run, hence at least one.
RunningServer::RunningServer(HttpServerOptions options, MarketService& market, BlockingLookup lookup,
                             std::function<void()> abort_lookups)
    : blocking_(std::make_unique<boost::asio::thread_pool>(std::max<std::size_t>(options.threads, 1))),
      server_(options, market, on_pool(*blocking_, std::move(lookup)), log_) {
    server_.on_stop_abort_lookups(std::move(abort_lookups));
    port_ = server_.bind("127.0.0.1", 0);
    if (port_ <= 0)
        throw std::runtime_error("cannot bind a loopback port");
    thread_ = std::thread([this] { server_.serve(); });
}

// join() waits for lookups still running, so a test that holds one must let it go first. The other
// constructor leaves blocking_ null.
RunningServer::~RunningServer() {
    stop();
    if (blocking_)
        blocking_->join();
}

// A test may call this and the destructor calls it again; joinable() is false after the first
// join.
void RunningServer::stop() {
    server_.stop();
    if (thread_.joinable())
        thread_.join();
}

httplib::Result RunningServer::post(const std::vector<std::pair<std::string, std::string>>& fields) const {
    return post_raw(url_encode_form(fields));
}

httplib::Result RunningServer::post_raw(const std::string& body) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(20, 0);
    return client.Post("/selvario.php", body, "application/x-www-form-urlencoded");
}

} // namespace vade::server::testing

/*
 * Runs a MarketService over a PostgresOfferStore against a live PostgreSQL server and puts it
 * through two failures: pooled connections ended by the server, and tables locked by another
 * session. The fixture makes a StorePlace for the running test, and its schema name aims the
 * administrative SQL at that test's own connections and tables. Without an available backend the
 * tests are skipped, not failed.
 */
#include "postgres_offer_store.h"
#include "server_fixture.h"

#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace vade::server::testing {
namespace {

using namespace std::chrono_literals;

const std::string owner_key = "k3y-of-the-first-owner-0123456789";

NewOffer offer_named(const std::string& name) {
    return {name, "com", name, "com", 3, "10", "iletisim", owner_key};
}

class PostgresStore : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so place_ stays null; gtest then leaves out the test body
        // that would dereference it.
        if (const auto reason = StorePlace::unavailable_reason(Backend::postgresql); !reason.empty())
            GTEST_SKIP() << reason;
        place_ = std::make_unique<StorePlace>(Backend::postgresql);
        admin_url_ = std::getenv("VADE_TEST_POSTGRES_URL");
    }

    std::unique_ptr<StorePlace> place_;
    std::string admin_url_;
};

TEST_F(PostgresStore, StalePooledConnectionsAreRetriedOnFreshOnes) {
    MarketService market(std::make_unique<PostgresOfferStore>(place_->storage_argument(), 4), 200ms);
    ASSERT_EQ(market.offer(offer_named("birinci")).answer, "1");
    ASSERT_EQ(market.offer(offer_named("ikinci")).answer, "1");
    // What a restart of the server does to every pooled connection (and to the listener's).
    run_admin_sql(admin_url_,
                  "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" +
                      place_->schema() + "' AND pid <> pg_backend_pid()");
    EXPECT_EQ(market.offer(offer_named("ucuncu")).answer, "1");
    // This row was stored before the connections were ended, so withdrawing it also shows that
    // earlier writes survived.
    EXPECT_EQ(market.withdraw({"birinci", "com", 0, owner_key}), "1");
    EXPECT_EQ(market.offer(offer_named("ikinci")).answer, "0") << "still a duplicate";
    const std::string list = *market.list();
    EXPECT_EQ(list.find("birinci"), std::string::npos);
    EXPECT_NE(list.find("ucuncu"), std::string::npos);
}

TEST_F(PostgresStore, AHungDatabaseFailsWithinTheLimitAndTheListIsStillServed) {
    PostgresLimits limits;
    limits.statement = 500ms;
    limits.pool_wait = 500ms;
    MarketService market(std::make_unique<PostgresOfferStore>(place_->storage_argument(), 2, limits), 200ms);
    ASSERT_EQ(market.offer(offer_named("birinci")).answer, "1");
    const auto before = market.list();

    // Another session holds every table of the market: each statement of ours waits on it.
    PGconn* holder = PQconnectdb(admin_url_.c_str());
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK);
    // ACCESS EXCLUSIVE conflicts even with plain SELECT, and the lock lasts until the transaction
    // ends, so `holder` stays open until the ROLLBACK.
    PQclear(PQexec(holder, ("BEGIN; LOCK TABLE " + place_->schema() + ".offers, " + place_->schema() +
                            ".market_version IN ACCESS EXCLUSIVE MODE")
                               .c_str()));
    auto write = std::async(std::launch::async, [&] { return market.offer(offer_named("ikinci")).answer; });
    // Ten seconds is far above the two 500 ms limits, which leaves room for a slow machine.
    EXPECT_EQ(write.wait_for(10s), std::future_status::ready) << "the write must give up on its own";
    EXPECT_THROW(write.get(), StoreError);
    EXPECT_EQ(*market.list(), *before) << "readers keep the last list";
    PQclear(PQexec(holder, "ROLLBACK"));
    PQfinish(holder);

    // "1" rather than the duplicate's "0" shows that the failed write left no row behind.
    EXPECT_EQ(market.offer(offer_named("ikinci")).answer, "1");
    EXPECT_NE(market.list()->find("ikinci"), std::string::npos);
}

} // namespace
} // namespace vade::server::testing

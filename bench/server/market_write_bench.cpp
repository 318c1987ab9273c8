// One writer's offer and withdrawal on a market of 30,000 offers (SQLite), each answered once the
// writer's own list shows it; the 50th and 99th percentiles of the single writes.
#include "market_service.h"
#include "sqlite_offer_store.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace {

using namespace vade::server;

// The fill, the size check and the benchmark's name all rest on this figure; at 30,000 offers the
// 3,000,000 floor below asks for an average of 100 per offer.
constexpr int kOffers = 30000;

// The offers go in with one transaction of the bench's own: through the store, each would wait for
// its own sync to disk.
void fill(const std::filesystem::path& data) {
    { SqliteOfferStore schema(data); }
    sqlite3* db = nullptr;
    sqlite3_open((data / "market.db").string().c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // One prepared statement serves every row. ?1 stands in both domain and domain_key, so a
    // single bind fills the two columns and the names differ only by their number.
    sqlite3_prepare_v2(
        db,
        "INSERT INTO offers (domain, uzanti, domain_key, uzanti_key, kategori, fiyat, iletisim, "
        "owner_salt, owner_hash) VALUES (?1, 'com', ?1, 'com', 7, '1500 TL', "
        "'satis@ornek-alan-adi.com.tr 0555 123 45 67', 's', 'h')",
        -1, &insert, nullptr);
    for (int i = 0; i < kOffers; ++i) {
        const std::string name = "kayitli-alan-adi-" + std::to_string(i);
        // A binding outlives sqlite3_reset, while name dies at the end of each pass;
        // SQLITE_TRANSIENT has SQLite take its own copy.
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // A stepped statement must be reset before it can be bound again for the next row.
        sqlite3_reset(insert);
    }
    // sqlite3_close refuses to close a connection that still has an unfinalized statement, so this
    // comes first.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Sorts the caller's vector in place and picks by index: of 200 values, p 50 takes index 100 and p
// 99 index 198, the second largest. The clamp matters at p 100, whose index would be one past the
// end.
double percentile(std::vector<double>& values, int p) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * p / 100)];
}

void OfferAndWithdrawAt30000Offers(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "vade-market-write-bench";
    // Offers left by a run that stopped early would otherwise be counted in with the new ones.
    std::filesystem::remove_all(data);
    fill(data);
    MarketService market(std::make_unique<SqliteOfferStore>(data), std::chrono::milliseconds(200));
    if (market.list()->size() < 3'000'000) {
        state.SkipWithError("the market was not filled");
        return;
    }
    std::vector<double> offers, withdrawals;
    const std::string key = "bench-owner-key-0001";
    for (auto _ : state) {
        // offers grows by one each pass, so the names run yeni-teklif-0, yeni-teklif-1 and on,
        // without repeating.
        const std::string name = "yeni-teklif-" + std::to_string(offers.size());
        auto started = std::chrono::steady_clock::now();
        if (market.offer({name, "com", name, "com", 3, "10 TL", "iletisim", key}).answer != "1")
            state.SkipWithError("an offer was refused");
        offers.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        started = std::chrono::steady_clock::now();
        // Withdrawing under the same key takes back the offer just made, so each pass starts from
        // the filled market again.
        if (market.withdraw({name, "com", 1, key}) != "1")
            state.SkipWithError("a withdrawal was refused");
        withdrawals.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    state.counters["offer_p50_ms"] = percentile(offers, 50);
    state.counters["offer_p99_ms"] = percentile(offers, 99);
    state.counters["withdraw_p50_ms"] = percentile(withdrawals, 50);
    state.counters["withdraw_p99_ms"] = percentile(withdrawals, 99);
    std::filesystem::remove_all(data);
}
// The fixed count gives both percentiles 200 samples, and spares the trial runs the library would
// otherwise make to choose a count, each with its own fill.
BENCHMARK(OfferAndWithdrawAt30000Offers)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

// A market of 10,000 offers in the in-process app: the list answer read, converted into market
// records and its rows built; and each sort button's press with the rebuild it asks for.
#include "app_driver.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kOffers = 10'000;
// The rows a window shows at once, made as the renderer would make them.
constexpr int kVisibleRows = 12;

QString market_answer(int count) {
    static const QString extensions[] = {u"com"_s, u"net"_s, u"org"_s, u"com.tr"_s, u"co.uk"_s};
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Prices mostly whole numbers, some free text, as sellers type them.
        const QString price =
            i % 10 == 0 ? u"%1 TL"_s.arg(i * 7 % 5000) : QString::number(i * 7919 % 100'000);
        rows.append(
            uR"({"id":%1,"domain":"alan%2","uzanti":"%3","kategori":"%4","fiyat":"%5","iletisim":"satici%1@ornek.com","neden":"%6"})"_s
                .arg(i)
                .arg((i * 2654435761u) % 1'000'000)
                .arg(extensions[i % 5])
                .arg(1 + i % 20)
                .arg(price)
                .arg(i % 13 == 0 ? 1 : 0));
    }
    return u"["_s + rows.join(u","_s) + u"]"_s;
}

void make_visible_rows(AppDriver& app) {
    ui::Element& list = app.element(u"domainlistesi");
    for (int i = 0; i < kVisibleRows && i < list.row_count(); ++i)
        benchmark::DoNotOptimize(list.row(i).find(u"domain")->text());
}

void hand_over(AppDriver& app, const QString& answer) {
    app.shared().server_cevap = answer;
    app.shared().server_fonk_no = 1;
    app.shared().server_cevap_durum = true;
}

void BM_MarketListAnswer(benchmark::State& state) {
    AppDriver app;
    app.seed_language(static_cast<int>(state.range(0)));
    app.http.answer_always(u"liste_oku"_s, u"0"_s);
    app.start();
    app.frames(2);
    const QString answer = market_answer(kOffers);
    for (auto _ : state) {
        hand_over(app, answer);
        app.frames(1); // the reaction reads and converts; the list view builds its rows
        make_visible_rows(app);
    }
    if (app.element(u"domainlistesi").row_count() != kOffers)
        state.SkipWithError("the market rows were not built");
}
BENCHMARK(BM_MarketListAnswer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MarketSort(benchmark::State& state) {
    static const QStringView buttons[] = {u"domainegore_sirala", u"uzantiyagore_sirala",
                                          u"kategoriyegore_sirala", u"fiyatagore_sirala"};
    AppDriver app;
    app.seed_language(static_cast<int>(state.range(1)));
    app.http.answer_always(u"liste_oku"_s, market_answer(kOffers));
    app.start();
    app.frames(2);
    const QStringView button = buttons[state.range(0)];
    for (auto _ : state) {
        app.press(button); // ascending and descending in turn
        app.frames(1);
        make_visible_rows(app);
    }
    state.SetLabel(button.toString().toStdString());
}
BENCHMARK(BM_MarketSort)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

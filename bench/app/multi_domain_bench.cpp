// The WHOIS cutter on a long registry text, and a multi-domain run of 100 names whose answers come at
// once: the app's CPU time per name (the run's 0.3 s pacing is fake-clock time here, not waited for).
#include "app_driver.h"
#include "lookup/whois_answer.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

const QString kValues = u"   Domain Name: EXAMPLE.COM\r\n"
                        u"   Creation Date: 1995-08-14T04:00:00Z\r\n"
                        u"   Registry Expiry Date: 2025-08-13T04:00:00Z\r\n"
                        u"   Registrar: Example Registrar, Inc.\r\n"
                        u"   Registrar IANA ID: 376\r\n"_s;

// About 20 KB: a registry's notices first, as some registries send them, so every label is searched
// for through most of the text; the usual fields last.
QString long_whois() {
    QString text;
    const QString notice =
        u">>> NOTICE: The data in this record is provided for information purposes only, and to assist "
        u"persons in obtaining information about or related to a domain name registration record. <<<\r\n"_s;
    while (text.size() + kValues.size() < 20 * 1024)
        text += notice;
    return text + kValues;
}

void BM_CutWhoisAnswer(benchmark::State& state) {
    const QString answer = long_whois();
    for (auto _ : state) {
        auto values = cut_whois_answer(answer);
        benchmark::DoNotOptimize(values);
    }
    // The text as the server sends it: UTF-8, one byte per character here.
    state.SetBytesProcessed(state.iterations() * answer.toUtf8().size());
    state.counters["text_bytes"] = static_cast<double>(answer.toUtf8().size());
}
BENCHMARK(BM_CutWhoisAnswer);

QString whois_60_days_after(QDate today) {
    return u"Creation Date: 2001-02-03T04:00:00Z\r\nRegistry Expiry Date: "_s +
           today.addDays(60).toString(Qt::ISODate) +
           u"T04:00:00Z\r\nRegistrar: Example Registrar, Inc.\r\nRegistrar IANA ID: 292\r\n"_s;
}

// Runs frames as the front end does: the clock jumps to the next moment a task waits for.
void run_until_done(AppDriver& app) {
    while (app.shown(u"islemdevamediyor_paneli")) {
        if (const auto due = app.app().due_in_ms())
            app.clock.advance_ms(*due);
        app.frames(1);
    }
}

void BM_MultiDomainRun(benchmark::State& state) {
    const int names = static_cast<int>(state.range(0));
    AppDriver app;
    app.seed_language(1);
    app.http.answer_always(u"domainkontrol"_s, whois_60_days_after(app.clock.now().date()));
    app.start();
    app.frames(2);
    app.press(u"secim_paneligoster");
    app.press(u"secimpaneli_domainbuton");
    app.press(u"coklu_domain_ekle_buton");
    app.element(u"toggle_ce_7gun").set_on(true);
    app.element(u"toggle_ce_30gun").set_on(true);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QStringList list;
        for (int i = 0; i < names; ++i)
            list.append(u"run%1-name%2.com"_s.arg(run).arg(i));
        ++run;
        app.element(u"cokluliste").set_text(list.join(u','));
        state.ResumeTiming();

        app.press(u"coklu_domain_kaydet_buton");
        run_until_done(app);

        // Closing the alert evaluates every record: that is the list's work, not the run's.
        state.PauseTiming();
        app.press(u"uyaripaneli_kapat");
        app.frames(1);
        app.press(u"secim_paneligoster");
        app.press(u"secimpaneli_domainbuton");
        app.press(u"coklu_domain_ekle_buton");
        state.ResumeTiming();
    }
    // CPU time per name: the rate counter uses the benchmark's CPU time, inverted.
    state.counters["cpu_per_name"] =
        benchmark::Counter(static_cast<double>(names),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["records"] = static_cast<double>(app.row_count());
}
BENCHMARK(BM_MultiDomainRun)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();

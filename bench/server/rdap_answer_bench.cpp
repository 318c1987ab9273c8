// Reading a registry's RDAP answer into a registration: the time and the heap allocations of one
// reading, for an answer shaped as a large registry's for a .com name, and for one near the
// relay's 256 KiB limit (many contacts with full vCards, long notices). Also a bootstrap file the
// size of IANA's (about 1,200 suffixes), read once a day. Its own program: it counts every
// allocation through operator new.
#include "rdap_bootstrap.h"
#include "registration.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Both counters are constant-initialized, so they are ready for allocations made before main, and
// atomic because any thread may allocate. They only ever grow; a measurement is the difference
// between two readings.
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> allocated_bytes{0};

} // namespace

// Replaces the global operator new for the whole program, the standard library's containers
// included; the default array form ends up here too. Relaxed order is enough, since the counters
// are plain totals and order no other memory.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocated_bytes.fetch_add(size, std::memory_order_relaxed);
    // malloc may return null for a size of zero, which would be taken for a failure here, while
    // operator new must return a non-null pointer. One byte is asked for instead, though the byte
    // counter keeps the zero that was requested.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so it has to go back through free. Nothing
// is subtracted from the counters: they measure how much was asked for, not how much is still
// held.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call this sized form where it knows the type; it has to be replaced together
// with the plain one, and free needs no size.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace vade::server;

// One contact entity as a JSON object, with i worked into its handle, name, street, telephone,
// email and links so that no two contacts are alike. Its role is technical, which leaves the
// registrar entity in answer() the only one with that role. It carries no comma of its own; the
// caller puts one in front.
std::string contact(int i) {
    const std::string n = std::to_string(i);
    return R"({"objectClassName":"entity","handle":"C)" + n +
           R"(-ORNEK","roles":["technical"],)"
           R"("vcardArray":["vcard",[["version",{},"text","4.0"],["fn",{},"text","Contact )" +
           n +
           R"("],)"
           R"(["org",{},"text","Ornek Hosting Ltd."],)"
           R"(["adr",{"cc":"TR"},"text",["","","Ornek Caddesi )" +
           n +
           R"(","Istanbul","","34000","Turkey"]],)"
           R"(["tel",{"type":"voice"},"uri","tel:+90.2120000)" +
           n +
           R"("],)"
           R"(["email",{},"text","contact)" +
           n +
           R"(@ornek.example"]]],)"
           R"("events":[{"eventAction":"last changed","eventDate":"2024-05-06T07:08:09Z"}],)"
           R"("links":[{"value":"https://rdap.ornek.example/entity/C)" +
           n + R"(","rel":"self","href":"https://rdap.ornek.example/entity/C)" + n +
           R"(","type":"application/rdap+json"}],)"
           R"("remarks":[{"title":"REDACTED FOR PRIVACY","description":["Some of the data in this )"
           R"(object has been removed."],"type":"object redacted due to authorization"}]})";
}

// The answer's members around its entities: as a large gTLD registry writes them, dates,
// statuses, name servers, signing and the notices every answer carries.
std::string answer(const std::string& extra_entities, const std::string& extra_notices) {
    // The extras are pasted in directly after the last element of the entities and notices arrays,
    // so each must be empty or start with a comma and hold complete objects. Anything else breaks
    // the JSON, and read_answer() would then skip the benchmark.
    return R"({"objectClassName":"domain","handle":"2138514_DOMAIN_COM-VRSN","ldhName":"ORNEKALAN.COM",)"
           R"("links":[{"value":"https://rdap.registry.example/com/v1/domain/ORNEKALAN.COM","rel":"self",)"
           R"("href":"https://rdap.registry.example/com/v1/domain/ORNEKALAN.COM","type":"application/rdap+json"},)"
           R"({"value":"https://rdap.registrar.example/domain/ORNEKALAN.COM","rel":"related",)"
           R"("href":"https://rdap.registrar.example/domain/ORNEKALAN.COM","type":"application/rdap+json"}],)"
           R"("status":["client delete prohibited","client transfer prohibited","client update prohibited",)"
           R"("server delete prohibited","server transfer prohibited","server update prohibited"],)"
           R"("entities":[{"objectClassName":"entity","handle":"292","roles":["registrar"],)"
           R"("publicIds":[{"type":"IANA Registrar ID","identifier":"292"}],)"
           R"("vcardArray":["vcard",[["version",{},"text","4.0"],["fn",{},"text","Ornek Registrar, Inc."]]],)"
           R"("entities":[{"objectClassName":"entity","roles":["abuse"],"vcardArray":["vcard",[["version",{},)"
           R"("text","4.0"],["fn",{},"text",""],["tel",{"type":"voice"},"uri","tel:+1.2083895740"],)"
           R"(["email",{},"text","abusecomplaints@registrar.example"]]]}]})" +
           extra_entities +
           R"(],"events":[{"eventAction":"registration","eventDate":"1997-09-15T04:00:00Z"},)"
           R"({"eventAction":"expiration","eventDate":"2028-09-14T04:00:00Z"},)"
           R"({"eventAction":"last changed","eventDate":"2019-09-09T15:39:04Z"},)"
           R"({"eventAction":"last update of RDAP database","eventDate":"2026-12-24T05:00:00Z"}],)"
           R"("secureDNS":{"delegationSigned":false},)"
           R"("nameservers":[{"objectClassName":"nameserver","ldhName":"NS1.ORNEKALAN.COM"},)"
           R"({"objectClassName":"nameserver","ldhName":"NS2.ORNEKALAN.COM"},)"
           R"({"objectClassName":"nameserver","ldhName":"NS3.ORNEKALAN.COM"},)"
           R"({"objectClassName":"nameserver","ldhName":"NS4.ORNEKALAN.COM"}],)"
           R"("rdapConformance":["rdap_level_0","icann_rdap_technical_implementation_guide_0",)"
           R"("icann_rdap_response_profile_0"],)"
           R"("notices":[{"title":"Terms of Use","description":["Service subject to Terms of Use."],)"
           R"("links":[{"href":"https://www.registry.example/domain-names/registration-data-access-)"
           R"(protocol/terms-service/index.xhtml","type":"text/html"}]},)"
           R"({"title":"Status Codes","description":["For more information on domain status codes, )"
           R"(please visit https://icann.org/epp"],"links":[{"href":"https://icann.org/epp","type":"text/html"}]},)"
           R"({"title":"RDDS Inaccuracy Complaint Form","description":["URL of the ICANN RDDS Inaccuracy )"
           R"(Complaint Form: https://icann.org/wicf"],"links":[{"href":"https://icann.org/wicf",)"
           R"("type":"text/html"}]})" +
           extra_notices + R"(]})";
}

// With no extras, the answer keeps its registrar entity, the abuse contact nested inside it, and
// three notices.
std::string typical_answer() {
    return answer("", "");
}

std::string large_answer() {
    std::string entities, notices;
    // Adds contacts until their text reaches 204,800 characters, so it overshoots by less than one
    // contact. The leading comma joins the first of them to the registrar entity already in the
    // array.
    for (int i = 0; entities.size() < 200 * 1024; ++i)
        entities += "," + contact(i);
    const std::string words(1000, 'x');
    // Thirty notices of a little over 1,000 characters add about 31,000. With the contacts and the
    // fixed members the whole comes to roughly 240,000 characters, under the 262,144 of 256 KiB.
    for (int i = 0; i < 30; ++i)
        notices += R"(,{"title":"Notice )" + std::to_string(i) + R"(","description":[")" + words + R"("]})";
    return answer(entities, notices);
}

// Shared by both answer benchmarks: checks that the text can be read at all, times repeated
// readings, then divides the growth of the counters by the number of readings.
void read_answer(benchmark::State& state, const std::string& text) {
    // An answer that is rejected early would look very fast, so the reading must yield a
    // registration with an expiry date. These trial readings come before the counters are sampled
    // and stay out of the result.
    if (!registration_from_rdap(text) || registration_from_rdap(text)->expires.empty()) {
        state.SkipWithError("the answer was not read");
        return;
    }
    // Sampled right before the loop, because the counters cover the whole process, including the
    // building of the text and the trial readings.
    const std::size_t allocations_before = allocations.load();
    const std::size_t bytes_before = allocated_bytes.load();
    // DoNotOptimize keeps the compiler from dropping a result nobody uses. The registration is a
    // temporary, so destroying it falls within the measured time as well.
    for (auto _ : state)
        benchmark::DoNotOptimize(registration_from_rdap(text));
    // Called only after the loop, when state.iterations() holds the final count. For example,
    // 5,000 allocations over 100 iterations are reported as 50.
    const auto per_reading = [&](std::size_t total) {
        return static_cast<double>(total) / static_cast<double>(state.iterations());
    };
    state.counters["allocations"] = per_reading(allocations.load() - allocations_before);
    state.counters["allocated_kib"] = per_reading(allocated_bytes.load() - bytes_before) / 1024;
    state.counters["answer_kib"] = static_cast<double>(text.size()) / 1024;
    // Lets the library report throughput in bytes per second, which makes the small and the large
    // answer comparable.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void RdapTypicalAnswer(benchmark::State& state) {
    // The text is complete before read_answer() samples the counters, and the temporary lives
    // until that call returns.
    read_answer(state, typical_answer());
}
BENCHMARK(RdapTypicalAnswer)->Unit(benchmark::kMicrosecond);

void RdapLargeAnswer(benchmark::State& state) {
    read_answer(state, large_answer());
}
BENCHMARK(RdapLargeAnswer)->Unit(benchmark::kMicrosecond);

// Most services of IANA's file list one or two suffixes under one registry's URL.
std::string bootstrap_file() {
    std::string services;
    // Odd services list two suffixes and even ones a single suffix: 400 times 2 plus 400 makes
    // 1,200 suffixes in 800 services.
    for (int i = 0; i < 800; ++i) {
        const std::string n = std::to_string(i);
        // Service 0 starts without a comma and lists "suffix0"; service 1 starts with one and
        // lists "suffix1" and "xn--suffix1". The parentheses around the second choice are needed
        // because ?: binds more loosely than +.
        services += std::string(i ? "," : "") + R"([["suffix)" + n + R"(")" +
                    (i % 2 ? R"(,"xn--suffix)" + n + '"' : "") + R"(],["https://rdap.registry)" + n +
                    R"(.example/rdap/"]])";
    }
    return R"({"description":"RDAP bootstrap file for Domain Name System registrations",)"
           R"("publication":"2026-12-01T00:00:00Z","version":"1.0","services":[)" +
           services + "]}";
}

void RdapBootstrapFile(benchmark::State& state) {
    const std::string file = bootstrap_file();
    // Taken after the file is built, so that the many string allocations of bootstrap_file() are
    // not charged to the parser.
    const std::size_t allocations_before = allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(RdapBootstrap::parse(file));
    state.counters["allocations"] = static_cast<double>(allocations.load() - allocations_before) /
                                    static_cast<double>(state.iterations());
    state.counters["file_kib"] = static_cast<double>(file.size()) / 1024;
}
BENCHMARK(RdapBootstrapFile)->Unit(benchmark::kMillisecond);

} // namespace

// The BENCHMARK lines above register their functions during static initialization, so the replaced
// operator new is already counting before this main starts; the differences taken around each loop
// leave that out.
BENCHMARK_MAIN();

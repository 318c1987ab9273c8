/*
 * Drives the offer market over loopback HTTP and compares whole response bodies, since the text
 * itself is the protocol: "1" for done, "0" for refused or an empty list, "hata" for an error,
 * otherwise a JSON array. The fixture builds a store, a service on it and a server in front, and
 * the tests post form fields through that chain. Where HTTP would get in the way, as with a second
 * instance or many concurrent writers, they call the service directly. The suite runs once per
 * store backend, so an expectation has to hold for both.
 */
#include "server_fixture.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vade::server::testing {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Two different keys that both pass the length check, so a "0" for the second one comes from
// ownership or a duplicate name and not from a malformed key.
const std::string owner_key = "k3y-of-the-first-owner-0123456789";
const std::string other_key = "k3y-of-somebody-else-9876543210";

// A complete, valid offer that tests spoil one field at a time. The key stays last because tests
// drop it with pop_back(); a field added after it would make them remove the wrong one.
Fields offer_fields(std::string domain, std::string uzanti, std::string key = owner_key) {
    return {{"komut", "domain_kaydet"}, {"domain", std::move(domain)}, {"uzanti", std::move(uzanti)},
            {"kategori", "7"},          {"fiyat", "1500 TL"},          {"iletisim", "0555 123 45 67"},
            {"anahtar", std::move(key)}};
}

// Position matters here too: "neden" is element 3, which the reason test overwrites by index, and
// the key is last so that pop_back() removes it.
Fields withdrawal_fields(std::string domain, std::string uzanti, std::string key = owner_key) {
    return {{"komut", "domain_sil"},
            {"domain", std::move(domain)},
            {"uzanti", std::move(uzanti)},
            {"neden", "0"},
            {"anahtar", std::move(key)}};
}

// Gives a test its own store, service and running server, so offers don't leak from one test to
// another. The parameter picks the backend.
class MarketProtocol : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // A backend that can't be used on this machine skips the test instead of failing it.
        // GTEST_SKIP returns from SetUp and the test body is not run, so the null server_ is not
        // touched.
        if (const auto reason = StorePlace::unavailable_reason(GetParam()); !reason.empty()) {
            GTEST_SKIP() << reason;
        }
        place_ = std::make_unique<StorePlace>(GetParam());
        // 200 ms is the interval at which the service rechecks the store for writes made
        // elsewhere. It is short so that the test with a second instance needn't wait long.
        market_ = std::make_unique<MarketService>(place_->open(), std::chrono::milliseconds(200));
        HttpServerOptions options;
        // Zero means no write limit. Tests post many writes in a row from the one loopback
        // address, and a limit would turn their expected "0" or "1" into "hata".
        options.client_writes_per_minute = 0;
        // The lookup callback stands in for real domain lookups: it records the name asked for and
        // answers an error, so a test can prove that a request did not end up there.
        server_ = std::make_unique<RunningServer>(options, *market_,
                                                  [this](const std::string& d, const std::string&) {
                                                      looked_up_.push_back(d);
                                                      return std::string("hata");
                                                  });
    }

    // Posts the fields and returns the bare body. A failed request is recorded with EXPECT,
    // because ASSERT can't be used in a function that returns a value, and the placeholder then
    // fails the caller's comparison instead of dereferencing an empty result.
    std::string answer(const Fields& fields) const {
        const auto result = server_->post(fields);
        EXPECT_TRUE(result) << "no answer over loopback";
        return result ? result->body : std::string("<no answer>");
    }

    // Turns the list answer into an array that can be counted. "0" needs its own branch: it is
    // valid JSON, but parses to a number, whose size() is 1, so an empty market would count as one
    // offer.
    nlohmann::json listed() const {
        const std::string body = answer({{"komut", "liste_oku"}});
        if (body == "0")
            return nlohmann::json::array();
        return nlohmann::json::parse(body);
    }

    // Members are destroyed in reverse order: first the server, then the service it was given,
    // then the place that holds the store. Keep this order when adding members.
    std::unique_ptr<StorePlace> place_;
    std::unique_ptr<MarketService> market_;
    std::unique_ptr<RunningServer> server_;
    std::vector<std::string> looked_up_;
};

TEST_P(MarketProtocol, EmptyMarketAnswersZeroNotAnEmptyArray) {
    // Posts without the helper because the content type is checked as well, and answer() returns
    // the body alone.
    const auto result = server_->post({{"komut", "liste_oku"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "0");
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/plain; charset=utf-8");
}

TEST_P(MarketProtocol, StoredOfferIsListedWithTheAppsKeysAndTypes) {
    EXPECT_EQ(answer(offer_fields("ornekalan", "com")), "1");
    const std::string body = answer({{"komut", "liste_oku"}});
    ASSERT_NE(body, "0");
    EXPECT_NE(body.back(), '\n');
    const auto rows = nlohmann::json::parse(body);
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows[0];
    // The types are part of the contract: "id" is a JSON number, while the category is the string
    // "7". A comparison with "7" fails if the server starts to send the number 7.
    EXPECT_TRUE(row["id"].is_number_integer());
    EXPECT_EQ(row["domain"], "ornekalan");
    EXPECT_EQ(row["uzanti"], "com");
    EXPECT_EQ(row["kategori"], "7");
    EXPECT_EQ(row["fiyat"], "1500 TL");
    EXPECT_EQ(row["iletisim"], "0555 123 45 67");
    // The offer sent no "neden", yet the row carries it with "0".
    EXPECT_EQ(row["neden"], "0");
    // The key must not leak under its own field name, nor anywhere else in the raw text, which the
    // search over the whole body covers.
    EXPECT_FALSE(row.contains("anahtar"));
    EXPECT_EQ(body.find(owner_key), std::string::npos);
}

// A name under a country's second-level suffix keeps its whole extension, and the two-label
// extension is one offer name with the one-label one of the same name only when they are equal.
TEST_P(MarketProtocol, AnExtensionOfSeveralLabelsIsStoredAndListedWhole) {
    EXPECT_EQ(answer(offer_fields("ornek", "com.tr")), "1");
    EXPECT_EQ(answer(offer_fields("ornek", "CO.UK")), "1");
    EXPECT_EQ(answer(offer_fields("ornek", "com")), "1") << "ornek.com is another name";
    EXPECT_EQ(answer(offer_fields("Ornek", "Com.Tr")), "0") << "offered already";
    // Split at the public suffix, the name is a registrable domain, not one under someone's.
    EXPECT_EQ(answer(offer_fields("magaza", "ornek.com.tr")), "0");
    // "tr.com.tr" is refused because a label stands in front of the suffix "com.tr". Of the six
    // offers above, three are stored: com.tr, CO.UK and com.
    EXPECT_EQ(answer(offer_fields("ornek", "tr.com.tr")), "0");
    const auto rows = listed();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["uzanti"], "com.tr");
    EXPECT_EQ(rows[1]["uzanti"], "CO.UK") << "listed as sent";
    // Withdrawal ignores case as well: the offer stored as "CO.UK" is found by "co.uk".
    EXPECT_EQ(answer(withdrawal_fields("ornek", "co.uk")), "1");
    EXPECT_EQ(listed().size(), 2u);
}

TEST_P(MarketProtocol, AnswersCarryNoLineBreak) {
    // The same offer twice and an unknown command bring out all three short answers: "1", then "0"
    // for the duplicate, then "hata". Comparing the whole body makes a trailing line break fail.
    for (const auto& fields :
         {offer_fields("satilik", "net"), offer_fields("satilik", "net"), Fields{{"komut", "nosuch"}}}) {
        const std::string body = answer(fields);
        EXPECT_TRUE(body == "1" || body == "0" || body == "hata") << body;
    }
}

TEST_P(MarketProtocol, DuplicateNameAndExtensionIsRefusedWhateverTheCase) {
    EXPECT_EQ(answer(offer_fields("ornekalan", "com")), "1");
    // Another key doesn't help: a name and extension can be on offer once, whoever asks. The same
    // name under "net" is a different offer and goes through.
    EXPECT_EQ(answer(offer_fields("ornekalan", "com", other_key)), "0");
    EXPECT_EQ(answer(offer_fields("OrnekAlan", "COM", other_key)), "0");
    EXPECT_EQ(answer(offer_fields("ornekalan", "net")), "1");
    EXPECT_EQ(listed().size(), 2u);
}

TEST_P(MarketProtocol, InternationalNameCountsAsItsPunycodeForm) {
    // "müller" encodes to "xn--mller-kva", so the Unicode, punycode and capital spellings all name
    // one domain and the last two are refused as duplicates.
    EXPECT_EQ(answer(offer_fields("müller", "de")), "1");
    EXPECT_EQ(answer(offer_fields("xn--mller-kva", "de", other_key)), "0");
    EXPECT_EQ(answer(offer_fields("MÜLLER", "de", other_key)), "0");
    EXPECT_EQ(answer(offer_fields("пример", "рф")), "1");
    EXPECT_EQ(answer(offer_fields("çiçek", "com.tr")), "1");
    // Equality is judged on the encoded form, but the list shows the name as its owner typed it.
    EXPECT_EQ(listed()[0]["domain"], "müller");
}

TEST_P(MarketProtocol, OwnerWithdrawsOwnOffer) {
    ASSERT_EQ(answer(offer_fields("ornekalan", "com")), "1");
    EXPECT_EQ(answer(withdrawal_fields("ornekalan", "com")), "1");
    EXPECT_EQ(answer({{"komut", "liste_oku"}}), "0");
    // A repeated withdrawal gets the same "0" as one for a name that was never offered.
    EXPECT_EQ(answer(withdrawal_fields("ornekalan", "com")), "0") << "already withdrawn";
}

TEST_P(MarketProtocol, WithdrawalOfAnUnknownOfferIsRefused) {
    ASSERT_EQ(answer(offer_fields("ornekalan", "com")), "1");
    // Both halves have to match: one attempt has the wrong name, the other the right name with the
    // wrong extension.
    EXPECT_EQ(answer(withdrawal_fields("baskasi", "com")), "0");
    EXPECT_EQ(answer(withdrawal_fields("ornekalan", "org")), "0");
    EXPECT_EQ(listed().size(), 1u);
}

TEST_P(MarketProtocol, WrongOwnerKeyCannotWithdraw) {
    ASSERT_EQ(answer(offer_fields("ornekalan", "com")), "1");
    EXPECT_EQ(answer(withdrawal_fields("ornekalan", "com", other_key)), "0");
    Fields without_key = withdrawal_fields("ornekalan", "com");
    // Removes "anahtar", the last field, so this request has no key at all, as opposed to a wrong
    // one.
    without_key.pop_back();
    EXPECT_EQ(answer(without_key), "0");
    EXPECT_EQ(listed().size(), 1u);
}

TEST_P(MarketProtocol, OfferWithoutOwnerKeyIsRefused) {
    Fields without_key = offer_fields("ornekalan", "com");
    without_key.pop_back();
    EXPECT_EQ(answer(without_key), "0");
    EXPECT_EQ(answer({{"komut", "liste_oku"}}), "0");
}

// One way to spoil a valid offer: the field to replace and its new value, with a label for the
// failure message. The value is a std::string because some cases are built at run time, such as 33
// nines.
struct BadField {
    const char* what;
    const char* field;
    std::string value;
};

TEST_P(MarketProtocol, InvalidOrOversizedFieldsAreRefusedAndNothingIsStored) {
    // Several cases sit one past a limit: category 21, price 33, contact 257, name 64. The control
    // character is joined from two literals because "\x01b" would be read as the single escape
    // 0x1b. In the broken UTF-8 case, 0xC3 announces a second byte that 0x28 can't be.
    const BadField cases[] = {
        {"category 0", "kategori", "0"},
        {"category 21", "kategori", "21"},
        {"category not a number", "kategori", "yedi"},
        {"category with a blank", "kategori", " 7"},
        {"empty price", "fiyat", ""},
        {"price of 33 characters", "fiyat", std::string(33, '9')},
        {"empty contact", "iletisim", ""},
        {"contact of 257 characters", "iletisim", std::string(257, 'x')},
        {"contact with a control character", "iletisim", std::string("a\x01") + "b"},
        {"contact that is not UTF-8", "iletisim", "\xC3\x28 bozuk"},
        {"contact with a right-to-left override", "iletisim", "0555 \u202E76 54 321"},
        {"contact with a directional isolate", "iletisim", "\u2067ornek@ornek.com\u2069"},
        {"price with a right-to-left mark", "fiyat", "1500\u200F TL"},
        {"owner key with a left-to-right embedding", "anahtar", "\u202Aanahtar-anahtar-anahtar"},
        {"name in fullwidth letters", "domain", "\uFF4F\uFF52\uFF4E\uFF45\uFF4B"},
        {"name with a soft hyphen", "domain", "ornek\u00ADalan"},
        {"name mixing Latin and Cyrillic", "domain", "p\u0430ypal"},
        {"name of invalid punycode", "domain", "xn--zz"},
        {"extension with a Cyrillic letter", "uzanti", "c\u043Em"},
        {"name with a dot", "domain", "ornek.alan"},
        {"name with a blank", "domain", "ornek alan"},
        {"name of 64 characters", "domain", std::string(64, 'a')},
        {"name starting with a hyphen", "domain", "-ornek"},
        {"empty extension", "uzanti", ""},
        {"extension with a slash", "uzanti", "com/x"},
        {"extension with an empty label", "uzanti", "com..tr"},
        {"extension ending in a dot", "uzanti", "com."},
        {"extension starting with a dot", "uzanti", ".com"},
        {"owner key too short", "anahtar", "short"},
    };
    for (const auto& bad : cases) {
        // Starts from a fresh valid offer, so the replaced field is the only reason for a refusal.
        // The name mostly stays the same, so if one case were stored, later ones would be refused
        // as duplicates: look at the first failure first.
        Fields fields = offer_fields("ornekalan", "com");
        for (auto& [name, value] : fields) {
            if (name == bad.field)
                value = bad.value;
        }
        EXPECT_EQ(answer(fields), "0") << bad.what;
    }
    EXPECT_EQ(answer({{"komut", "liste_oku"}}), "0");
}

// The counterpart of the cases just past the limits: name of 63, price of 32, contact of 256 and
// category 20, all in one offer.
TEST_P(MarketProtocol, FieldsAtTheirLimitsAreAccepted) {
    Fields fields = offer_fields(std::string(63, 'a'), "com");
    for (auto& [name, value] : fields) {
        if (name == "fiyat")
            value = std::string(32, '9');
        if (name == "kategori")
            value = "20";
        // 256 characters of two bytes each: the limit counts characters, not bytes.
        if (name == "iletisim") {
            // The default contact has 14 characters; left in place, it would bring the total to
            // 270 and the offer would be refused.
            value.clear();
            for (int i = 0; i < 256; ++i)
                value += "ж";
        }
    }
    EXPECT_EQ(answer(fields), "1");
    const auto rows = listed();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["kategori"], "20");
}

TEST_P(MarketProtocol, InvalidWithdrawalReasonIsRefused) {
    ASSERT_EQ(answer(offer_fields("ornekalan", "com")), "1");
    for (const char* neden : {"2", "-1", "", "x"}) {
        Fields fields = withdrawal_fields("ornekalan", "com");
        // Index 3 is "neden" in withdrawal_fields. The refused attempts must leave the offer in
        // place, or the valid withdrawal at the end would find nothing and answer "0".
        fields[3].second = neden;
        EXPECT_EQ(answer(fields), "0") << "neden=" << neden;
    }
    Fields gave_up = withdrawal_fields("ornekalan", "com");
    gave_up[3].second = "1";
    EXPECT_EQ(answer(gave_up), "1");
}

TEST_P(MarketProtocol, BodyOverTheCapAnswersErrorAndStoresNothing) {
    Fields fields = offer_fields("ornekalan", "com");
    // The rest of the offer is valid, so only the size of the body can stop it. The answer is
    // "hata" and not "0": the request failed as a whole, it was not an offer turned down.
    fields.emplace_back("dolgu", std::string(20000, 'x'));
    EXPECT_EQ(answer(fields), "hata");
    EXPECT_EQ(answer({{"komut", "liste_oku"}}), "0");
}

TEST_P(MarketProtocol, UnknownOrMissingCommandAnswersError) {
    EXPECT_EQ(answer({{"komut", "hepsini_sil"}}), "hata");
    EXPECT_EQ(answer({{"komut", ""}}), "hata");
    // A domain without a command must not be taken for a lookup. The check on looked_up_ at the
    // end confirms that none of these requests reached the callback.
    EXPECT_EQ(answer({{"domain", "ornek"}}), "hata");
    EXPECT_EQ(server_->post_raw("")->body, "hata");
    httplib::Client client("127.0.0.1", server_->port());
    const auto get = client.Get("/selvario.php");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->body, "hata");
    EXPECT_TRUE(looked_up_.empty());
}

TEST_P(MarketProtocol, ListFollowsInsertsAndWithdrawalsInOrder) {
    for (const char* name : {"birinci", "ikinci", "ucuncu", "dorduncu"}) {
        ASSERT_EQ(answer(offer_fields(name, "com")), "1") << name;
    }
    // Withdrawing from the middle shows that the rest keep their order and that a later offer goes
    // to the end instead of filling the gap.
    ASSERT_EQ(answer(withdrawal_fields("ikinci", "com")), "1");
    ASSERT_EQ(answer(offer_fields("besinci", "org")), "1");
    const auto rows = listed();
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(row["domain"]);
    EXPECT_EQ(names, (std::vector<std::string>{"birinci", "ucuncu", "dorduncu", "besinci"}));
    // Ids only have to rise from row to row. They needn't be consecutive, as the withdrawn offer
    // may leave a hole.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LT(rows[i - 1]["id"].get<int>(), rows[i]["id"].get<int>());
    }
}

TEST_P(MarketProtocol, WritesOfAnotherInstanceAppearAfterTheRecheck) {
    ASSERT_EQ(answer(offer_fields("birinci", "com")), "1");
    // Reads the list once before the other instance writes, so the service already has a one-offer
    // list that the recheck must replace.
    ASSERT_EQ(listed().size(), 1u);
    MarketService other(place_->open(), std::chrono::milliseconds(200));
    // Goes straight to the second service, so the write passes neither the server nor market_,
    // which can learn of it only from the shared store.
    NewOffer offer{"ikinci", "com", "ikinci", "com", 3, "10", "iletisim", owner_key};
    ASSERT_EQ(other.offer(offer).answer, "1");
    // Bounded: the recheck is 200 ms, so this gives it ten times that.
    std::size_t seen = 0;
    for (int i = 0; i < 100 && seen != 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        seen = listed().size();
    }
    EXPECT_EQ(seen, 2u);
}

TEST_P(MarketProtocol, WritesOverTheClientRateAnswerError) {
    HttpServerOptions options;
    options.client_writes_per_minute = 1;
    // A burst of two lets the first two offers through at once. At one write a minute the third
    // finds no room yet and gets "hata".
    options.client_write_burst = 2;
    RunningServer limited(options, *market_,
                          [](const std::string&, const std::string&) { return std::string("hata"); });
    EXPECT_EQ(limited.post(offer_fields("birinci", "com"))->body, "1");
    EXPECT_EQ(limited.post(offer_fields("ikinci", "com"))->body, "1");
    EXPECT_EQ(limited.post(offer_fields("ucuncu", "com"))->body, "hata");
    // Both servers share market_, so the unlimited one can show what the limited one stored: two
    // offers, not the third.
    EXPECT_EQ(listed().size(), 2u);
}

TEST_P(MarketProtocol, ConcurrentWritersAreAllListedAndReadersAlwaysGetAWholeList) {
    constexpr int writers = 4;
    constexpr int offers_each = 25;
    std::atomic<bool> writing{true};
    std::atomic<int> bad_reads{0};
    // Reads without pause while the writers run. accept() tests the syntax without throwing, so a
    // half-written list is counted as a bad read instead of ending the thread.
    std::thread reader([&] {
        while (writing) {
            const auto list = market_->list();
            if (*list != "0" && !nlohmann::json::accept(*list))
                ++bad_reads;
        }
    });
    std::vector<std::thread> threads;
    std::atomic<int> stored{0};
    for (int w = 0; w < writers; ++w) {
        // The writer's number is captured by value, because the loop changes w while the thread
        // may not have started yet.
        threads.emplace_back([&, w] {
            for (int i = 0; i < offers_each; ++i) {
                // Names such as "yazar2-17" differ between writers, so no offer is refused as a
                // duplicate. The search below includes the quotes so that "yazar1-1" is not found
                // inside "yazar1-10".
                const std::string name = "yazar" + std::to_string(w) + "-" + std::to_string(i);
                NewOffer offer{name, "com", name, "com", 3, "10", "iletisim", owner_key};
                if (market_->offer(offer).answer == "1") {
                    ++stored;
                    // The writer's own write is in the very next list it reads.
                    if (market_->list()->find("\"" + name + "\"") == std::string::npos)
                        ++bad_reads;
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Cleared only after the writers are done, so reads overlap all the writing, and before the
    // join, which would otherwise wait forever.
    writing = false;
    reader.join();
    // 4 writers with 25 offers each make 100, and all of them must be stored and listed.
    EXPECT_EQ(stored, writers * offers_each);
    EXPECT_EQ(bad_reads, 0);
    EXPECT_EQ(listed().size(), static_cast<std::size_t>(writers * offers_each));
}

// Runs the suite on both backends and ends the test names with the backend's name instead of
// gtest's index. Such a suffix may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, MarketProtocol, ::testing::Values(Backend::sqlite, Backend::postgresql),
                         [](const auto& test) { return backend_name(test.param); });

} // namespace
} // namespace vade::server::testing

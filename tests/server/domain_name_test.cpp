/*
 * Checks how domain names are normalized, refused and split, and how UTF-8 and direction controls
 * are handled. Tables of inputs run through normalize_domain and normalize_label, which return
 * either the ASCII form or no value. A data file then drives registrable_domain on names that have
 * been normalized first, because the split works on that form. Refusals are turned into
 * placeholder texts so that a mismatch shows both sides.
 */
#include "domain_name.h"

#include <fstream>
#include <gtest/gtest.h>

namespace vade::server {
namespace {

struct NameCase {
    const char* input;
    const char* expected; // nullptr: refused
};

TEST(DomainName, NormalizesOrRefuses) {
    // Spaces and line ends around a name are trimmed and one final dot is dropped, but the same
    // characters inside a name refuse it. "example.com\r\nquit" must fail, since it would add a
    // second line to a line-based query such as WHOIS.
    const NameCase cases[] = {
        {"example.com", "example.com"},
        {"  Example.COM \r\n", "example.com"},
        {" ornek.com.tr", "ornek.com.tr"},
        {"example.com.", "example.com"},
        {"my-site2.io", "my-site2.io"},
        {"bücher.de", "xn--bcher-kva.de"},
        {"MÜNCHEN.de", "xn--mnchen-3ya.de"},
        {"ÇAĞDAŞ.com.tr", "xn--ada-1la5zjn.com.tr"},
        {"ПРИМЕР.РФ", "xn--e1afmkfd.xn--p1ai"},
        {"İstanbul.com", nullptr},
        {"münchen.de", "xn--mnchen-3ya.de"},
        {"xn--bcher-kva.de", "xn--bcher-kva.de"},
        {"пример.рф", "xn--e1afmkfd.xn--p1ai"},
        {"", nullptr},
        {"   ", nullptr},
        {"com", nullptr},
        {"example..com", nullptr},
        {".example.com", nullptr},
        {"-example.com", nullptr},
        {"example-.com", nullptr},
        {"exa mple.com", nullptr},
        {"example.com/whois", nullptr},
        {"example.com\r\nquit", nullptr},
        {"ex_ample.com", nullptr},
        {"1.2.3.4", nullptr},
        {"example.c\xC3", nullptr}, // cut UTF-8
        {"a\xE3\x80\x82"
         "example.com",
         nullptr}, // an ideographic full stop
    };
    for (const auto& c : cases) {
        const auto got = normalize_domain(c.input);
        if (c.expected == nullptr) {
            // Prints the unexpected result beside the input, because the table index alone would
            // not tell which row failed.
            EXPECT_FALSE(got.has_value()) << "'" << c.input << "' gave " << got.value_or("");
        } else {
            EXPECT_EQ(got.value_or("<refused>"), c.expected) << c.input;
        }
    }
}

TEST(DomainName, LengthLimits) {
    // 63 characters is the longest label DNS allows; the second check adds one more "a" to make
    // 64.
    const std::string label63(63, 'a');
    EXPECT_TRUE(normalize_domain(label63 + ".com"));
    EXPECT_FALSE(normalize_domain(label63 + "a.com"));
    // 4 labels of 63 and "com": 4 * 64 + 3 = 259 characters, over 253.
    EXPECT_FALSE(normalize_domain(label63 + "." + label63 + "." + label63 + "." + label63 + ".com"));
    // Three labels with their dots take 3 * 64 = 192 characters, 59 more make 251, and ".c" makes
    // exactly 253.
    std::string at_limit = label63 + "." + label63 + "." + label63 + "." + std::string(59, 'b') + ".c";
    ASSERT_EQ(at_limit.size(), 253u);
    EXPECT_TRUE(normalize_domain(at_limit));
}

// Spellings a registry maps to another name, and spellings that imitate one. A lookup asks about
// the name the registry answers for; an offer is listed as it was sent, so it must read as its name.
TEST(DomainName, MappedAndDeceptiveSpellings) {
    struct Case {
        const char* what;
        const char* input;
        const char* looked_up;   // normalize_domain; nullptr: refused
        const char* offer_label; // normalize_label of the first label; nullptr: refused
    };
    // The two result columns differ where mapping is involved. Fullwidth letters may be looked up
    // as "example.com" but are refused as an offer label. With a Cyrillic letter in the top-level
    // label, the whole name is refused while its first label alone is fine.
    const Case cases[] = {
        {"fullwidth letters", "\uFF45\uFF58\uFF41\uFF4D\uFF50\uFF4C\uFF45.com", "example.com", nullptr},
        {"a soft hyphen", "ex\u00ADample.com", "example.com", nullptr},
        {"decomposed letters", "bu\u0308cher.de", "xn--bcher-kva.de", "xn--bcher-kva"},
        {"capitals", "B\u00DCCHER.de", "xn--bcher-kva.de", "xn--bcher-kva"},
        {"a sharp s, kept as registries of IDNA 2008 keep it", "stra\u00DFe.de", "xn--strae-oqa.de",
         "xn--strae-oqa"},
        {"a Cyrillic o in a Latin name", "c\u043Em.com", nullptr, nullptr},
        {"Cyrillic a in paypal", "p\u0430ypal.com", nullptr, nullptr},
        {"a Cyrillic top-level label among Latin letters", "ornek.c\u043Em", nullptr, "ornek"},
        {"Latin and Greek", "\u03B1lpha.com", nullptr, nullptr},
        {"digits of two systems", "a1\u0661.com", nullptr, nullptr},
        {"all Cyrillic", "\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444", "xn--e1afmkfd.xn--p1ai",
         "xn--e1afmkfd"},
        {"all Turkish", "\u00E7i\u00E7ek.com.tr", "xn--iek-1lab.com.tr", "xn--iek-1lab"},
        {"valid punycode", "xn--bcher-kva.de", "xn--bcher-kva.de", "xn--bcher-kva"},
        {"punycode in capitals", "XN--BCHER-KVA.de", "xn--bcher-kva.de", "xn--bcher-kva"},
        {"punycode that does not decode", "xn--zz.com", nullptr, nullptr},
        {"an empty punycode label", "xn--.com", nullptr, nullptr},
        {"punycode of a disallowed character", "xn--ls8h.com", nullptr, nullptr},
        {"punycode of a mixed-script label", "xn--cm-fmc.com", nullptr, nullptr},
        {"a zero-width joiner", "\u200Dornek.com", nullptr, nullptr},
        {"a right-to-left override", "ornek\u202Ecom.tr", nullptr, nullptr},
        {"a left-to-right mark", "ornek\u200E.com", nullptr, nullptr},
        {"an emoji", "\U0001F600.com", nullptr, nullptr},
        {"ASCII with two hyphens stays as it is", "ab--cd.com", "ab--cd.com", "ab--cd"},
    };
    for (const auto& c : cases) {
        const auto looked_up = normalize_domain(c.input);
        // The null pointer is replaced before the comparison, since a string cannot be compared
        // with a null C string.
        EXPECT_EQ(looked_up.value_or("<refused>"), c.looked_up ? c.looked_up : "<refused>") << c.what;
        const std::string_view input = c.input;
        // Cuts at the first ASCII dot, so the label is tested in its raw spelling and not after
        // normalization.
        const auto label = normalize_label(input.substr(0, input.find('.')));
        EXPECT_EQ(label.value_or("<refused>"), c.offer_label ? c.offer_label : "<refused>") << c.what;
    }
}

// The table the app's tests read too: the registrable domain of a name, and an offer's split of it.
TEST(DomainName, RegistrableDomainAndTheOfferSplitByThePublicSuffixList) {
    std::ifstream file(VADE_TEST_DATA "/registrable_names.tsv");
    // An unreadable file must stop the test here, because the loop would simply find no lines.
    ASSERT_TRUE(file);
    int rows = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.starts_with('#'))
            continue;
        std::vector<std::string> c;
        // Splits at tabs and keeps empty fields. At the last field `tab` is npos, which substr
        // takes as "to the end of the line".
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            c.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        // The columns are the input, its registrable domain, and the label and suffix of an offer;
        // "-" stands for no value. Stopping on a wrong count protects the indexing below.
        ASSERT_EQ(c.size(), 4u) << line;
        SCOPED_TRACE(c[0]);
        ++rows;
        // The server is sent names, not addresses: a URL form is refused before any split.
        const auto name = normalize_domain(c[0]);
        const auto registrable = name ? registrable_domain(*name) : std::nullopt;
        // For inputs with ":" or "/" the second column is not compared, as the server refuses
        // them. Their label and suffix are still checked below.
        if (name && c[0].find_first_of(":/") == std::string::npos) {
            EXPECT_EQ(registrable.value_or("-"), c[1]);
        }
        std::string label = "-", suffix = "-";
        if (registrable && registrable == name) {
            label = name->substr(0, name->find('.'));
            suffix = name->substr(name->find('.') + 1);
        }
        EXPECT_EQ(label, c[2]);
        EXPECT_EQ(suffix, c[3]);
    }
    // Guards against a file that opens but holds few or no rows, with which the loop would pass
    // without testing much.
    EXPECT_GT(rows, 20);
}

TEST(DirectionControl, TheEmbeddingsOverridesIsolatesAndMarksAreFound) {
    for (const char32_t control : {U'\u202A', U'\u202B', U'\u202C', U'\u202D', U'\u202E', U'\u2066',
                                   U'\u2067', U'\u2068', U'\u2069', U'\u200E', U'\u200F', U'\u061C'}) {
        // The control sits between ordinary digits, as it could in a contact text, so it has to be
        // found at an inner position.
        EXPECT_TRUE(has_direction_control(std::u32string(U"0555 ") + control + U"123")) << int(control);
    }
    // Right-to-left text itself is fine; only the characters that turn the direction are not.
    EXPECT_FALSE(has_direction_control(U"\u05E9\u05DC\u05D5\u05DD 0555 \u0645\u0631\u062D\u0628\u0627"));
}

TEST(Utf8, DecodesCharactersAndRejectsBrokenText) {
    // The fallback U"?" differs from the expected text, so a refused decode fails the comparison.
    EXPECT_EQ(decode_utf8("abc").value_or(U"?"), U"abc");
    EXPECT_EQ(decode_utf8("çğü").value_or(U"?"), U"çğü");
    // These bytes would decode to U+002F, a slash, which has a one-byte form; accepting them would
    // give one character two spellings.
    EXPECT_FALSE(decode_utf8("\xC0\xAF"));         // overlong
    // Decodes to U+D800, which UTF-16 reserves for surrogate pairs.
    EXPECT_FALSE(decode_utf8("\xED\xA0\x80"));     // a surrogate
    // Decodes to U+110000, one past the last code point.
    EXPECT_FALSE(decode_utf8("\xF4\x90\x80\x80")); // above U+10FFFF
    // The lead byte E2 announces three bytes, and only two are there.
    EXPECT_FALSE(decode_utf8("\xE2\x82"));         // cut short
}

} // namespace
} // namespace vade::server

#include "domain_name.h"

#include <gtest/gtest.h>

namespace vade::server {
namespace {

struct NameCase {
    const char* input;
    const char* expected; // nullptr: refused
};

TEST(DomainName, NormalizesOrRefuses) {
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
            EXPECT_FALSE(got.has_value()) << "'" << c.input << "' gave " << got.value_or("");
        } else {
            EXPECT_EQ(got.value_or("<refused>"), c.expected) << c.input;
        }
    }
}

TEST(DomainName, LengthLimits) {
    const std::string label63(63, 'a');
    EXPECT_TRUE(normalize_domain(label63 + ".com"));
    EXPECT_FALSE(normalize_domain(label63 + "a.com"));
    // 4 labels of 63 and "com": 4 * 64 + 3 = 259 characters, over 253.
    EXPECT_FALSE(normalize_domain(label63 + "." + label63 + "." + label63 + "." + label63 + ".com"));
    std::string at_limit = label63 + "." + label63 + "." + label63 + "." + std::string(59, 'b') + ".c";
    ASSERT_EQ(at_limit.size(), 253u);
    EXPECT_TRUE(normalize_domain(at_limit));
}

TEST(Punycode, EncodesTheKnownSamples) {
    struct Sample {
        std::u32string input;
        const char* encoded;
    };
    const Sample samples[] = {
        {U"bücher", "bcher-kva"},
        {U"münchen", "mnchen-3ya"},
        {U"пример", "e1afmkfd"},
        // From RFC 3492, section 7.1 (B): Chinese, simplified.
        {U"\u4ed6\u4eec\u4e3a\u4ec0\u4e48\u4e0d\u8bf4\u4e2d\u6587", "ihqwcrb4cv8a8dqg056pqjye"},
        // From RFC 3492, section 7.1 (L): mixed with ASCII.
        {U"3\u5e74B\u7d44\u91d1\u516b\u5148\u751f", "3B-ww4c5e180e575a65lsy2b"},
    };
    for (const auto& sample : samples) {
        EXPECT_EQ(punycode_encode(sample.input).value_or("<failed>"), sample.encoded);
    }
}

TEST(Utf8, CountsCharactersAndRejectsBrokenText) {
    EXPECT_EQ(utf8_length("abc").value_or(99), 3u);
    EXPECT_EQ(utf8_length("çğü").value_or(99), 3u);
    EXPECT_FALSE(utf8_length("\xC0\xAF"));         // overlong
    EXPECT_FALSE(utf8_length("\xED\xA0\x80"));     // a surrogate
    EXPECT_FALSE(utf8_length("\xF4\x90\x80\x80")); // above U+10FFFF
    EXPECT_FALSE(utf8_length("\xE2\x82"));         // cut short
}

} // namespace
} // namespace vade::server

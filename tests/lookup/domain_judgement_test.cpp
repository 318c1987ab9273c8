/*
 * Runs a table of registry answers through domain_karari against one fixed date and checks the
 * refusal reason, whether the domain may be saved, and the day count.
 */
#include "lookup/domain_judgement.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDate kToday(2025, 3, 14);

QString whois(const QString& expiry) {
    // The "no registrar" case swaps "Registrar:" for another label; the IANA line survives that,
    // as its colon does not directly follow the word.
    return u"Creation Date: 2001-02-03T00:00:00Z\r\nRegistry Expiry Date: "_s + expiry +
           u"T00:00:00Z\r\nRegistrar: Example Registrar\r\nRegistrar IANA ID: 9\r\n"_s;
}

// Saved from 4 days on; 3 days or less, lapsed included, has too little time; what cannot be cut has
// no record.
TEST(DomainJudgement, SavesWhatHasTimeLeftAndGivesTheReasonOtherwise) {
    const struct {
        const char* what;
        QString answer;
        std::optional<EklenmemeSebebi> sebep;
        // Not always the plain date difference: 2025-03-18 gives 4, but an expiry of today gives 1
        // rather than 0, and ten days past gives -9 rather than -10.
        int days;
    } cases[] = {
        {"30 days", whois(u"2025-04-13"_s), std::nullopt, 30},
        {"4 days", whois(u"2025-03-18"_s), std::nullopt, 4},
        {"3 days", whois(u"2025-03-17"_s), EklenmemeSebebi::SureYetersiz, 3},
        {"today", whois(u"2025-03-14"_s), EklenmemeSebebi::SureYetersiz, 1},
        {"lapsed ten days ago", whois(u"2025-03-04"_s), EklenmemeSebebi::SureYetersiz, -9},
        {"no connection", u""_s, EklenmemeSebebi::KayitYok, 0},
        {"the server's error", u"hata"_s, EklenmemeSebebi::KayitYok, 0},
        {"cut short after the expiry label", u"Registry Expiry Date: 2025-0"_s, EklenmemeSebebi::KayitYok, 0},
        {"no registrar", QString(whois(u"2025-04-13"_s)).replace(u"Registrar:"_s, u"Sponsor:"_s),
         EklenmemeSebebi::KayitYok, 0},
    };
    for (const auto& c : cases) {
        const DomainKarari karar = domain_karari(c.answer, kToday);
        EXPECT_EQ(karar.sebep, c.sebep) << c.what;
        EXPECT_EQ(karar.kaydedilir(), !c.sebep) << c.what;
        EXPECT_EQ(karar.values.has_value(), c.sebep != EklenmemeSebebi::KayitYok) << c.what;
        // A refusal for too little time still carries values, so its days are compared; the 0 in
        // the KayitYok rows is never checked.
        if (karar.values) {
            EXPECT_EQ(karar.kalangunsayisi, c.days) << c.what;
        }
    }
}

} // namespace

/*
 * Builds the TXT record that ties a domain name to a key, the request that has the server check
 * it, and the reading of the server's answer word. The calls form a chain: the name from dns_name
 * goes into token, and both results go into record, so one normalized name must be used
 * throughout.
 */
#include "proof/proof_record.h"

#include "names/domain_forms.h"
#include "shell/server_script.h"

#include <QMessageAuthenticationCode>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace proof {
namespace {

// Half of the 64 hex digits a SHA-256 HMAC gives: the first 16 of its 32 bytes.
constexpr qsizetype kTokenDigits = 32;

// The server's words, in the order of the texts from proof_lines::kFirstAnswer on.
const QStringList& answer_words() {
    // The position is what answer_text returns ("imzali" 0, "hata" 9, "uygun" 10), so reordering
    // the words would show the wrong texts.
    static const QStringList words = {
        u"imzali"_s, u"imzasiz"_s, u"kayit_yok"_s, u"baska_anahtar"_s, u"imza_gecersiz"_s, u"satista"_s,
        u"benzer"_s, u"sonek"_s,   u"gecersiz"_s,  u"hata"_s,          u"uygun"_s,
    };
    return words;
}

} // namespace

QString dns_name(const OfferName& name) {
    // Lowered because the HMAC covers exact bytes: "Ornek" and "ornek" must give one token.
    return ascii_form(name.domain + u'.' + name.uzanti).toLower();
}

QString token(const QString& anahtar, const QString& dns_name) {
    const QByteArray mac = QMessageAuthenticationCode::hash((u"_vade."_s + dns_name).toUtf8(),
                                                            anahtar.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(mac.toHex().left(kTokenDigits));
}

QString record(const QString& dns_name, const QString& token) {
    // The dot after the name makes it absolute in a zone file; the token's own message has no such
    // dot.
    return u"_vade.%1. TXT \"vade-owner=%2\""_s.arg(dns_name, token);
}

platform::HttpRequest kanit_kontrol_request(const QString& base_url, const OfferName& name,
                                            const QString& token) {
    return {server_script_url(base_url),
            {{u"komut"_s, u"kanit_kontrol"_s},
             {u"domain"_s, name.domain},
             {u"uzanti"_s, name.uzanti},
             {u"kanit"_s, token}}};
}

std::optional<int> answer_text(const QString& answer) {
    const qsizetype at = answer_words().indexOf(answer);
    if (at < 0)
        return std::nullopt;
    return static_cast<int>(at);
}

bool is_proven(const QString& answer) {
    return answer == u"imzali" || answer == u"imzasiz" || answer == u"uygun";
}

} // namespace proof

/*
 * Derives the token an owner publishes for a name, and judges what DNS holds for that name. Both
 * functions put the same label before the name: proof_token in the HMAC message, check_proof in
 * the DNS query. check_proof compares records with the token it is given, so it needs no owner
 * key.
 */
#include "proof_of_control.h"

#include <algorithm>
#include <array>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <stdexcept>

namespace vade::server {
namespace {

constexpr std::size_t token_bytes = 16;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

std::string proof_token(std::string_view owner_key, std::string_view name) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    const std::string message = std::string(proof_label) + std::string(name);
    if (HMAC(EVP_sha256(), owner_key.data(), static_cast<int>(owner_key.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(),
             &length) == nullptr ||
        length < token_bytes)
        throw std::runtime_error("HMAC-SHA256 failed");
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    // Half of the 32-byte digest is kept, which gives 32 hex digits. Another length would no
    // longer match records already published.
    for (std::size_t i = 0; i < token_bytes; ++i) {
        token.push_back(digits[digest[i] >> 4]);
        token.push_back(digits[digest[i] & 0x0F]);
    }
    return token;
}

Proof check_proof(TxtResolver& resolver, std::string_view name, std::string_view token) {
    const TxtAnswer answer = resolver.txt(std::string(proof_label) + std::string(name));
    switch (answer.status) {
    // Kept apart from missing, so that recheck_proofs_of can leave an offer as it is when DNS
    // gives no answer.
    case TxtAnswer::Status::failed:
        return Proof::failed;
    case TxtAnswer::Status::bogus:
        return Proof::bogus;
    case TxtAnswer::Status::none:
        return Proof::missing;
    case TxtAnswer::Status::found:
        break;
    }
    bool some_token = false;
    for (const auto& text : answer.texts) {
        const std::string_view record = trimmed(text);
        if (!record.starts_with(proof_prefix))
            continue;
        // Another token does not end the search, as a later record may hold the right one:
        // other_owner is the answer when tokens were seen and none matched.
        some_token = true;
        if (same_ignoring_case(trimmed(record.substr(proof_prefix.size())), token))
            return answer.secure ? Proof::signed_zone : Proof::unsigned_zone;
    }
    return some_token ? Proof::other_owner : Proof::missing;
}

} // namespace vade::server

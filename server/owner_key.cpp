/*
 * Turns an owner key into a freshly salted SHA-256 hash, and checks a key given later by hashing
 * it again under the stored salt and comparing the two texts.
 */
#include "owner_key.h"

#include <array>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace vade::server {
namespace {

constexpr std::size_t salt_bytes = 16;

std::string to_hex(const unsigned char* data, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0F]);
    }
    return out;
}

std::string salted_sha256(std::string_view salt, std::string_view key) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(ctx, salt.data(), salt.size()) == 1 &&
                    EVP_DigestUpdate(ctx, key.data(), key.size()) == 1 &&
                    EVP_DigestFinal_ex(ctx, digest.data(), &length) == 1;
    // Freed before the result is looked at, so a failed step throws without leaking the context; a
    // null one is accepted.
    EVP_MD_CTX_free(ctx);
    if (!ok)
        throw std::runtime_error("SHA-256 failed");
    return to_hex(digest.data(), length);
}

} // namespace

OwnerKeyHash hash_owner_key(std::string_view key) {
    std::array<unsigned char, salt_bytes> raw{};
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) {
        throw std::runtime_error("no random bytes for a salt");
    }
    OwnerKeyHash result;
    result.salt = to_hex(raw.data(), raw.size());
    // The salt enters the hash as its 32 hex characters, not as the 16 raw bytes.
    // owner_key_matches feeds in the stored text the same way; changing one side alone would leave
    // stored hashes unmatched.
    result.hash = salted_sha256(result.salt, key);
    return result;
}

bool owner_key_matches(std::string_view key, const OwnerKeyHash& stored) {
    const std::string computed = salted_sha256(stored.salt, key);
    // CRYPTO_memcmp reads the same length from both sides, so the sizes must agree first.
    return computed.size() == stored.hash.size() &&
           CRYPTO_memcmp(computed.data(), stored.hash.data(), computed.size()) == 0;
}

} // namespace vade::server

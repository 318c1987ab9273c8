#pragma once

#include <string>
#include <string_view>

namespace vade::server {

// What the market keeps of an offer's owner key: a random salt and SHA-256(salt + key), both in
// lower-case hex. The key itself is never stored or logged.
struct OwnerKeyHash {
    std::string salt;
    std::string hash;
};

OwnerKeyHash hash_owner_key(std::string_view key);

// Constant-time comparison of the key's hash under the stored salt with the stored hash.
bool owner_key_matches(std::string_view key, const OwnerKeyHash& stored);

} // namespace vade::server

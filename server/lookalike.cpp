/*
 * Compares names by how they look. A look key is made by taking ICU's skeleton, folding the case
 * and taking the skeleton again; the check of a single name and the index of listed offers both
 * rest on it. The index keeps two maps under one mutex, from offer id to key and from key to
 * folded name, and ICU's work is done while that mutex is free.
 */
#include "lookalike.h"

#include <memory>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

namespace vade::server {
namespace {

// Made once and only read afterwards, which ICU allows from any number of threads.
const USpoofChecker* skeleton_maker() {
    // Built on the first call; if that throws, the static stays unset and the next call tries
    // again.
    static const auto checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> made(uspoof_open(&status), uspoof_close);
        if (U_FAILURE(status))
            throw std::runtime_error("ICU's spoof checker could not be made");
        return made;
    }();
    return checker.get();
}

std::optional<std::string> skeleton(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out;
    uspoof_getSkeletonUnicodeString(skeleton_maker(), 0, icu::UnicodeString::fromUTF8(text), out, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

std::string folded(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .foldCase()
        .toUTF8String(out);
    return out;
}

bool is_ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

// Folding can yield a letter with a skeleton of its own, as M becomes m, so the folded text goes
// through ICU a second time.
std::optional<std::string> look_key(std::string_view name) {
    const auto first = skeleton(std::string(name));
    if (!first)
        return std::nullopt;
    return skeleton(folded(*first));
}

// A name ICU cannot read gives true, so a failure counts against the name.
bool reads_as_another_name(std::string_view name) {
    const auto shown = look_key(name);
    const auto meant = look_key(folded(name));
    if (!shown || !meant || *shown != *meant)
        return true;
    return !is_ascii(name) && is_ascii(*shown);
}

void LookalikeIndex::rebuild(const std::vector<Offer>& offers) {
    std::unordered_map<std::int32_t, std::string> keys;
    std::unordered_map<std::string, std::string> names;
    {
        std::lock_guard lock(mutex_);
        keys.reserve(offers.size());
        for (const auto& offer : offers) {
            // The old strings are moved out before the swap; taken does not notice, since it reads
            // the other map.
            if (auto kept = key_by_id_.find(offer.id); kept != key_by_id_.end())
                keys.emplace(offer.id, std::move(kept->second));
        }
    }
    // ICU's work outside the lock: a check waits only for the swap.
    names.reserve(offers.size());
    for (const auto& offer : offers) {
        const std::string name = offer.domain + "." + offer.uzanti;
        // An id with a kept key skips ICU. An unreadable name gets an empty key, which marks it as
        // tried and keeps it out of the names.
        auto [at, added] = keys.try_emplace(offer.id);
        if (added)
            at->second = look_key(name).value_or(std::string());
        // When two offers share a key, the first in the list keeps it.
        if (!at->second.empty())
            names.try_emplace(at->second, folded(name));
    }
    std::lock_guard lock(mutex_);
    key_by_id_ = std::move(keys);
    name_by_key_ = std::move(names);
}

void LookalikeIndex::add(const Offer& offer) {
    const std::string name = offer.domain + "." + offer.uzanti;
    const auto key = look_key(name);
    if (!key)
        return;
    std::lock_guard lock(mutex_);
    key_by_id_.try_emplace(offer.id, *key);
    name_by_key_.try_emplace(*key, folded(name));
}

// A name without a key counts as taken. Folded names are compared, so "Mama.com" is not refused
// because "mama.com" itself is listed.
bool LookalikeIndex::taken(std::string_view name) const {
    const auto key = look_key(name);
    if (!key)
        return true;
    std::lock_guard lock(mutex_);
    const auto found = name_by_key_.find(*key);
    return found != name_by_key_.end() && found->second != folded(name);
}

} // namespace vade::server

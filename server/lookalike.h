#pragma once

#include "protocol.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vade::server {

// What a name looks like, whatever its letters are: ICU's confusable skeleton of the name with
// capitals folded ("paypaI", "PAYPAL" and "paypal" share "paypal"; Cyrillic "аррӏе" gives "appie").
// The skeleton is taken before and after folding, so that a capital that looks like another lower-
// case letter (I and l) counts as what it looks like. Empty when ICU cannot read the text.
std::optional<std::string> look_key(std::string_view name);

// True when a name shown as it was sent would read as another name: its capitals look like other
// letters ("paypaI" reads "paypal" and is "paypai"), or it is written in letters other than ASCII
// that all look like ASCII ones (Cyrillic "аррӏе", Greek "ΤΟΥΟΤΑ", "pɑypal" with a Latin alpha),
// a whole-script lookalike of a plain name. "пример" and "müller" keep letters of their own.
bool reads_as_another_name(std::string_view name);

// The look keys of the listed offers, so that a new name that looks like a listed one ("rnama.com"
// beside "mama.com") is refused. Keys are kept by offer id between rebuilds: only new offers cost
// ICU's work. Safe to use from several threads.
class LookalikeIndex {
public:
    void rebuild(const std::vector<Offer>& offers);
    // An offer just stored, until the next rebuild lists it.
    void add(const Offer& offer);
    // True when a listed offer other than `name` itself looks like `name`.
    bool taken(std::string_view name) const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::int32_t, std::string> key_by_id_;
    std::unordered_map<std::string, std::string> name_by_key_; // key -> folded name listed
};

} // namespace vade::server

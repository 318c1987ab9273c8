#include "list_patch.h"

#include <charconv>

namespace vade::server {
namespace {

// Every row starts so (the keys are rendered in order) and nothing inside a row's strings can look
// like it, since a quote in a string is always escaped.
constexpr std::string_view row_start = "{\"dogrulama\":";
constexpr std::string_view id_key = "\"id\":";

bool is_rendered_list(const std::string& rendered) {
    return rendered.size() >= 2 && rendered.front() == '[' && rendered.back() == ']';
}

std::optional<std::int64_t> id_at(const std::string& rendered, std::size_t at) {
    std::int64_t id = 0;
    const char* begin = rendered.data() + at + id_key.size();
    const auto [end, error] = std::from_chars(begin, rendered.data() + rendered.size(), id);
    if (error != std::errc() || end == begin)
        return std::nullopt;
    return id;
}

} // namespace

bool add_offer(std::string& rendered, const Offer& offer) {
    const std::string row = render_offer_list({offer});
    if (rendered == answer_refused) {
        rendered = row;
        return true;
    }
    if (!is_rendered_list(rendered) || row.size() < 2)
        return false;
    const std::string_view inner(row.data() + 1, row.size() - 2);
    // From the newest row back to the first older than the offer: usually the last one.
    std::size_t before = rendered.size() - 1;
    while (true) {
        const std::size_t at = before == 0 ? std::string::npos : rendered.rfind(id_key, before - 1);
        if (at == std::string::npos) {
            rendered.insert(1, std::string(inner) + ",");
            return true;
        }
        const auto id = id_at(rendered, at);
        if (!id)
            return false;
        if (*id == offer.id)
            return true; // listed already
        if (*id < offer.id) {
            const std::size_t next = rendered.find(std::string(",") + std::string(row_start), at);
            rendered.insert(next == std::string::npos ? rendered.size() - 1 : next, "," + std::string(inner));
            return true;
        }
        before = rendered.rfind(row_start, at);
        if (before == std::string::npos)
            return false;
    }
}

bool remove_offer(std::string& rendered, std::int32_t id) {
    if (rendered == answer_refused)
        return true;
    if (!is_rendered_list(rendered))
        return false;
    const std::string key = std::string(id_key) + std::to_string(id) + ",";
    const std::size_t at = rendered.rfind(key);
    if (at == std::string::npos)
        return true; // not listed
    const std::size_t begin = rendered.rfind(row_start, at);
    if (begin == std::string::npos || begin == 0)
        return false;
    const std::size_t next = rendered.find(std::string(",") + std::string(row_start), at);
    // The row and one comma beside it: the one after it, or for the last row the one before.
    const bool last = next == std::string::npos;
    const std::size_t cut_from = last ? begin - 1 : begin;
    const std::size_t cut_to = last ? rendered.size() - 1 : next + 1;
    if (last && rendered[cut_from] == '[')
        rendered = std::string(answer_refused); // it was the only row
    else
        rendered.erase(cut_from, cut_to - cut_from);
    return true;
}

std::optional<std::string> with_offer_added(const std::string& rendered, const Offer& offer) {
    std::string out = rendered;
    return add_offer(out, offer) ? std::optional(std::move(out)) : std::nullopt;
}

std::optional<std::string> without_offer(const std::string& rendered, std::int32_t id) {
    std::string out = rendered;
    return remove_offer(out, id) ? std::optional(std::move(out)) : std::nullopt;
}

} // namespace vade::server

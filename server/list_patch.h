#pragma once

#include "protocol.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vade::server {

// A writer's own change to the rendered list, made on the list's text instead of rendering every
// offer again: what render_offer_list would give for the list with the change.

// The same on the text itself, for a list nobody reads yet; false when it is not a rendered list.
bool add_offer(std::string& rendered, const Offer& offer);
bool remove_offer(std::string& rendered, std::int32_t id);

// The list with `offer` in its place by id (usually the last); the list as it is when the offer is
// listed already. Empty when the text is not a rendered list: then render it whole.
std::optional<std::string> with_offer_added(const std::string& rendered, const Offer& offer);

// The list without the row of offer `id`; the list as it is when it holds no such row. Empty when
// the text is not a rendered list.
std::optional<std::string> without_offer(const std::string& rendered, std::int32_t id);

} // namespace vade::server

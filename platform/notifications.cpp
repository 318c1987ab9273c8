#include "platform/notifications.h"

#include <algorithm>
#include <unordered_set>

namespace platform {

std::optional<std::vector<HeldNotification>> Notifications::held_of(const std::vector<std::int32_t>& ids) {
    std::optional<std::vector<HeldNotification>> all = held();
    if (!all)
        return std::nullopt;
    const std::unordered_set<std::int32_t> wanted(ids.begin(), ids.end());
    std::erase_if(*all, [&wanted](const HeldNotification& h) { return !wanted.contains(h.id); });
    return all;
}

std::optional<std::vector<std::int32_t>> Notifications::held_ids() {
    const std::optional<std::vector<HeldNotification>> all = held();
    if (!all)
        return std::nullopt;
    std::vector<std::int32_t> ids;
    ids.reserve(all->size());
    for (const HeldNotification& h : *all)
        ids.push_back(h.id);
    std::ranges::sort(ids);
    return ids;
}

} // namespace platform

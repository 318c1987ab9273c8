/*
 * Counts held threads per host under one mutex; a count that falls to zero is erased.
 */
#include "registry_share.h"

namespace vade::server {

std::optional<RegistryShare::Hold> RegistryShare::try_hold(const std::string& host) {
    std::lock_guard lock(mutex_);
    std::size_t& held = held_[host];
    if (per_host_ > 0 && held >= per_host_)
        return std::nullopt;
    ++held;
    return Hold(this, host);
}

RegistryShare::Hold::~Hold() {
    // try_hold() still has the mutex when its moved-from temporary ends here, so this return comes
    // before the lock.
    if (share_ == nullptr)
        return;
    std::lock_guard lock(share_->mutex_);
    const auto found = share_->held_.find(host_);
    if (found != share_->held_.end() && --found->second == 0)
        share_->held_.erase(found);
}

} // namespace vade::server

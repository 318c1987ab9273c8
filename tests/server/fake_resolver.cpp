/*
 * Answers TXT questions from a map in memory; one mutex guards the map and the list of names
 * asked, so a test may change answers while other threads ask.
 */
#include "fake_resolver.h"

namespace vade::server::testing {

TxtAnswer FakeTxtResolver::txt(const std::string& name) {
    std::lock_guard lock(mutex_);
    // Recorded before the search, so names without an answer and repeated questions appear in
    // asked() too.
    asked_.push_back(name);
    const auto found = answers_.find(name);
    if (found == answers_.end())
        return {TxtAnswer::Status::none, {}, false};
    return found->second;
}

void FakeTxtResolver::publish(const std::string& name, std::vector<std::string> texts, bool secure) {
    std::lock_guard lock(mutex_);
    answers_[name] = {TxtAnswer::Status::found, std::move(texts), secure};
}

// The name then answers none, whatever it answered before.
void FakeTxtResolver::remove(const std::string& name) {
    std::lock_guard lock(mutex_);
    answers_.erase(name);
}

void FakeTxtResolver::fail(const std::string& name) {
    std::lock_guard lock(mutex_);
    answers_[name] = {TxtAnswer::Status::failed, {}, false};
}

void FakeTxtResolver::bogus(const std::string& name) {
    std::lock_guard lock(mutex_);
    answers_[name] = {TxtAnswer::Status::bogus, {}, false};
}

std::vector<std::string> FakeTxtResolver::asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
}

} // namespace vade::server::testing

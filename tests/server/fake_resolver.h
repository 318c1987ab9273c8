#pragma once

#include "txt_resolver.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vade::server::testing {

// DNS as a test sets it: names it has published answer their records, others have none.
class FakeTxtResolver final : public TxtResolver {
public:
    TxtAnswer txt(const std::string& name) override;

    void publish(const std::string& name, std::vector<std::string> texts, bool secure = false);
    void remove(const std::string& name);
    void fail(const std::string& name);  // no answer
    void bogus(const std::string& name); // a signed zone whose answer fails validation
    std::vector<std::string> asked() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, TxtAnswer> answers_;
    std::vector<std::string> asked_;
};

} // namespace vade::server::testing

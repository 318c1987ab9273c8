#pragma once

#include <string>
#include <vector>

namespace vade::server {

// The TXT records at a name, as a validating resolver gives them.
struct TxtAnswer {
    enum class Status {
        found,  // the name has TXT records: `texts`
        none,   // the name does not exist, or has no TXT record
        bogus,  // the zone is signed and the answer failed validation: nothing in it can be trusted
        failed, // no answer (timeout, server failure): nothing can be said
    };
    Status status = Status::failed;
    std::vector<std::string> texts; // each record's strings joined
    // The answer (a record or its absence) was validated along a chain of trust (DNSSEC).
    bool secure = false;
};

// Asks DNS about TXT records. Implementations are safe to call from several threads at once; the
// market's tests that do not care about DNS run without one.
class TxtResolver {
public:
    virtual ~TxtResolver() = default;
    virtual TxtAnswer txt(const std::string& name) = 0;
};

} // namespace vade::server

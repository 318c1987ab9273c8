#include "upstream.h"

#include <httplib.h>

namespace vade::server {

UpstreamReply http_get(const std::string& url, const std::string& accept, const UpstreamLimits& limits) {
    UpstreamReply reply;
    const std::size_t scheme_end = url.find("://");
    if (scheme_end == std::string::npos)
        return reply;
    const std::size_t path_start = url.find('/', scheme_end + 3);
    const std::string origin = url.substr(0, path_start);
    const std::string path = path_start == std::string::npos ? "/" : url.substr(path_start);

    httplib::Client client(origin);
    if (!client.is_valid())
        return reply;
    using std::chrono::duration_cast;
    using std::chrono::microseconds;
    const auto connect = duration_cast<microseconds>(limits.connect).count();
    const auto total = duration_cast<microseconds>(limits.total).count();
    client.set_connection_timeout(connect / 1000000, connect % 1000000);
    client.set_read_timeout(total / 1000000, total % 1000000);
    client.set_write_timeout(total / 1000000, total % 1000000);
    client.set_follow_location(false);
    client.set_keep_alive(false);

    // The read time limit is per read; the receiver also ends a slow trickle at the total limit.
    const auto deadline = std::chrono::steady_clock::now() + limits.total;
    bool too_large = false, too_slow = false;
    const auto result =
        client.Get(path, httplib::Headers{{"Accept", accept}}, [&](const char* data, std::size_t length) {
            if (reply.body.size() + length > limits.max_bytes)
                return !(too_large = true);
            if (std::chrono::steady_clock::now() > deadline)
                return !(too_slow = true);
            reply.body.append(data, length);
            return true;
        });
    if (too_large) {
        reply.outcome = UpstreamReply::Outcome::too_large;
    } else if (too_slow || (!result && result.error() == httplib::Error::Read)) {
        reply.outcome = UpstreamReply::Outcome::timed_out;
    } else if (!result) {
        reply.outcome = result.error() == httplib::Error::ConnectionTimeout
                            ? UpstreamReply::Outcome::timed_out
                            : UpstreamReply::Outcome::unreachable;
    } else {
        reply.outcome = UpstreamReply::Outcome::ok;
        reply.status = result->status;
    }
    return reply;
}

} // namespace vade::server

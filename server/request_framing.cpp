/*
 * Checks the raw bytes of a request header before they are relied on for framing. header_end()
 * finds where the header stops in what has been received, and framing_fault() walks its lines
 * once, returning at the first fault in a line and judging the number of Host lines at the end.
 * Both work on views and keep no state.
 */
#include "request_framing.h"

#include "domain_name.h"

namespace vade::server {
namespace {

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string_view without_cr(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

bool all_digits(std::string_view text) {
    // Empty text is no number, so a Content-Length without a value is refused too.
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

std::optional<std::size_t> header_end(std::string_view received) {
    // In "a\\r\\n\\r\\n" the first line feed is at 2 and is followed by a carriage return and a
    // line feed, so the result is 5. If the bytes stop after the second carriage return, nothing
    // is returned and the caller has to ask again with more.
    for (std::size_t at = received.find('\n'); at != std::string_view::npos;
         at = received.find('\n', at + 1)) {
        if (at + 1 < received.size() && received[at + 1] == '\n')
            return at + 2;
        if (at + 2 < received.size() && received[at + 1] == '\r' && received[at + 2] == '\n')
            return at + 3;
    }
    return std::nullopt;
}

// The returned text is a string literal, so it outlives the header it was made from.
std::optional<std::string_view> framing_fault(std::string_view header) {
    const std::size_t first_end = header.find('\n');
    // Without a line feed the whole header is the request line, and there are no fields to walk.
    const std::string_view request_line = without_cr(header.substr(0, first_end));
    const bool http11 = request_line.ends_with("HTTP/1.1");
    int hosts = 0;
    int codings = 0;
    std::string_view rest =
        first_end == std::string_view::npos ? std::string_view() : header.substr(first_end + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = without_cr(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty())
            break;
        // A line that goes on the one before: parsers disagree on what it belongs to.
        if (line.front() == ' ' || line.front() == '\t')
            return "folded header line";
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue; // the parser refuses it
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trim_blanks(line.substr(colon + 1));
        if (iequals(name, "host")) {
            ++hosts;
        } else if (iequals(name, "transfer-encoding")) {
            // Only chunked frames a body; "identity, chunked", "chunked;q=1" or ", chunked" are
            // read as chunked by some and not by others.
            if (++codings > 1 || !iequals(value, "chunked"))
                return "transfer coding";
        } else if (iequals(name, "content-length") && !all_digits(value)) {
            return "content length";
        }
    }
    // Known only once all lines are read. An HTTP/1.0 request may come without a Host, but two are
    // refused in either version.
    if (hosts > 1 || (http11 && hosts == 0))
        return "host";
    return std::nullopt;
}

} // namespace vade::server

#pragma once

#include <optional>
#include <string_view>

namespace vade::server {

// The request's header as it came, up to and without the blank line that ends it. Refused here is
// what a lenient parser would accept but a proxy in front might read otherwise: folded lines, a
// transfer coding other than exactly "chunked", a Content-Length that is not plain digits, no Host
// in HTTP/1.1 or more than one. Returns what is wrong, or nothing when the framing is sound.
std::optional<std::string_view> framing_fault(std::string_view header);

// Where the header in `received` ends (just past its blank line), or nothing while it has not all
// arrived. Bare line feeds count as line ends, as the parser reads them.
std::optional<std::size_t> header_end(std::string_view received);

} // namespace vade::server

#pragma once

#include <string>
#include <string_view>

namespace vade::server {

// The text of one TXT record's data as DNS carries it: strings of a length byte and that many
// bytes, joined into one. A string cut short by the end of the data ends the text.
std::string txt_rdata_text(std::string_view rdata);

} // namespace vade::server

/*
 * Walks a TXT record's length-prefixed strings and joins their bytes without a separator.
 */
#include "txt_rdata.h"

namespace vade::server {

std::string txt_rdata_text(std::string_view rdata) {
    std::string text;
    for (std::size_t at = 0; at < rdata.size();) {
        const std::size_t length = static_cast<unsigned char>(rdata[at]);
        // `at` is below the size here, so the subtraction cannot wrap.
        if (length > rdata.size() - at - 1)
            break;
        text.append(rdata.substr(at + 1, length));
        at += 1 + length;
    }
    return text;
}

} // namespace vade::server

// Any request body vade-server is sent: decoded as a form, then read as an offer, a withdrawal and a
// lookup. Whatever passes must be what the store and the registries may be given.
#include "domain_name.h"
#include "protocol.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool is_ascii_name(std::string_view name, bool dots) {
    if (name.empty() || name.size() > 253 || name.front() == '-' || name.back() == '-')
        return false;
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || (dots && c == '.')))
            return false;
    }
    return true;
}

void check_text(const std::string& text) {
    const auto points = vade::server::decode_utf8(text);
    if (!points || vade::server::has_direction_control(*points))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vade::server;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const Form form = Form::parse(body);
    if (const auto offer = parse_new_offer(form)) {
        if (!is_ascii_name(offer->domain_key, false) || !is_ascii_name(offer->uzanti_key, true) ||
            offer->kategori < 1 || offer->kategori > max_category)
            std::abort();
        for (const std::string* text : {&offer->domain, &offer->uzanti, &offer->fiyat, &offer->iletisim})
            check_text(*text);
    }
    if (const auto withdrawal = parse_withdrawal(form)) {
        if (!is_ascii_name(withdrawal->domain_key, false) || !is_ascii_name(withdrawal->uzanti_key, true))
            std::abort();
    }
    // The body itself as a name too, so that the name rules see every byte the fuzzer makes.
    const std::string* domain = form.get("domain");
    for (const std::string_view name : {body, domain ? std::string_view(*domain) : std::string_view()}) {
        if (const auto ascii = normalize_domain(name)) {
            if (!is_ascii_name(*ascii, true) || ascii->find("..") != std::string::npos)
                std::abort();
        }
    }
    return 0;
}

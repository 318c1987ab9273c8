// Any TXT record data a name server may send for "_vade.<name>": read as text, then searched for
// the owner's token. Whatever it holds, only the exact record proves the holder.
#include "proof_of_control.h"
#include "txt_rdata.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class OneAnswer final : public vade::server::TxtResolver {
public:
    explicit OneAnswer(std::string text) : text_(std::move(text)) {}
    vade::server::TxtAnswer txt(const std::string&) override {
        return {vade::server::TxtAnswer::Status::found, {text_}, false};
    }

private:
    std::string text_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vade::server;
    const std::string_view rdata(reinterpret_cast<const char*>(data), size);
    const std::string text = txt_rdata_text(rdata);
    if (text.size() > size)
        std::abort();
    constexpr std::string_view token = "0123456789abcdef0123456789abcdef";
    OneAnswer dns(text);
    const Proof proof = check_proof(dns, "ornek.com", token);
    // Proven only by the prefix and the token, blanks around them and capitals in the hex aside.
    if (is_proven(proof) && text.find("vade-owner=") == std::string::npos)
        std::abort();
    if (proof == Proof::failed || proof == Proof::bogus)
        std::abort();
    return 0;
}

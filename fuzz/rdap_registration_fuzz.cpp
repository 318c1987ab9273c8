// Any RDAP answer a registry sends, alone and spliced into a registered domain's answer.
#include "registration_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vade::server;
    static constexpr std::string_view registered =
        R"({"objectClassName":"domain","ldhName":"ORNEK.COM","events":[)"
        R"({"eventAction":"registration","eventDate":"2020-01-02T03:04:05Z"},)"
        R"({"eventAction":"expiration","eventDate":"2030-01-02T03:04:05Z"}],)"
        R"("entities":[{"objectClassName":"entity","roles":["registrar"],)"
        R"("publicIds":[{"type":"IANA Registrar ID","identifier":"1068"}],)"
        R"("vcardArray":["vcard",[["version",{},"text","4.0"],["fn",{},"text","Ornek, Inc."]]]}]})";
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // An answer that yields no registration passes at once; any other is rendered under the fixed
    // name ornek.com, whatever name the input carries.
    fuzzing::check_registration(registration_from_rdap(input));
    // The first byte only picks the place and is dropped: byte 5 puts the remaining bytes after
    // the fifth character. An empty input leaves the answer whole.
    fuzzing::check_registration(registration_from_rdap(fuzzing::splice(registered, input)));
    return 0;
}

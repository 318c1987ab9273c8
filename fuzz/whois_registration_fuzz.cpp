// Any WHOIS text a registry sends, alone and spliced into a registered domain's text.
#include "registration_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vade::server;
    static constexpr std::string_view registered = "Domain Name: ORNEK.COM\r\n"
                                                   "Registrar: Ornek, Inc.\r\n"
                                                   "Registrar IANA ID: 1068\r\n"
                                                   "Creation Date: 2020-01-02T03:04:05Z\r\n"
                                                   "Registry Expiry Date: 2030-01-02T03:04:05Z\r\n";
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Only a registered verdict hands its registration on. Every other verdict becomes an empty
    // optional, which the check accepts without rendering anything.
    const auto registration = [](const WhoisReading& reading) {
        return reading.verdict == WhoisVerdict::registered ? std::optional(reading.registration)
                                                           : std::nullopt;
    };
    fuzzing::check_registration(registration(read_whois(input)));
    // The text has 154 characters, so the first byte modulo 155 can reach every place, its end
    // included: 24 puts the rest just before "Registrar:", and so does 179.
    fuzzing::check_registration(registration(read_whois(fuzzing::splice(registered, input))));
    return 0;
}

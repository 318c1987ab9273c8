#pragma once

#include "server_fixture.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vade::server::testing {

// NSD, an authoritative name server, serving the test's zones on a free loopback port. Signed
// zones are signed with fresh keys (ldns-signzone); their DS records make the trust anchor file.
class LocalDns {
public:
    struct Zone {
        std::string name;                 // "ornek.com"
        std::vector<std::string> records; // zone-file lines relative to the zone: "_vade IN TXT \"...\""
        bool signed_zone = false;
    };

    // Throws std::runtime_error when the server cannot be made or does not answer.
    explicit LocalDns(const std::vector<Zone>& zones);
    ~LocalDns();
    LocalDns(const LocalDns&) = delete;
    LocalDns& operator=(const LocalDns&) = delete;

    // What vade-server's --resolver takes.
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // The DS records of the signed zones, for --trust-anchor.
    std::filesystem::path trust_anchor() const { return dir_.path() / "anchors.ds"; }
    // A trust anchor that matches none of the keys: every signed answer fails validation under it.
    std::filesystem::path wrong_trust_anchor() const { return dir_.path() / "wrong.ds"; }

private:
    void stop();

    TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

} // namespace vade::server::testing

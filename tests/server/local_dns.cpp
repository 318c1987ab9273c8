/*
 * Starts a real NSD for a test and ends it with the object. The constructor writes a zone file for
 * each zone, signs the ones that ask for it with the ldns tools, collects their DS records as
 * trust anchors, then writes the configuration and forks the server. It returns once the server
 * has answered a query; on failure it throws, with the child already reaped. Files pass between
 * the steps by name inside one temporary directory, and pid_ tells stop() whether there is a child
 * to end.
 */
#include "local_dns.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vade::server::testing {
namespace {

// Runs a command in `dir` (a shell line of the test's own making); throws when it fails.
void run_in(const std::filesystem::path& dir, const std::string& command) {
    // With && a failed cd fails the whole line, so the command never writes into another
    // directory.
    const std::string line = "cd '" + dir.string() + "' && " + command;
    if (std::system(line.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The key tool ends its output with a newline; left in, it would break the shell line the key
    // name is put into.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// A loopback port free for both UDP and TCP just now. NSD cannot take port 0, so the port is picked
// here and given to it; another process taking it in between makes the start fail, never a wrong test.
int free_port() {
    // The port the kernel gives for UDP may be taken for TCP, so a clash just tries another.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // Port 0 lets the kernel choose; getsockname writes the choice into address, which the TCP
        // bind below then reuses.
        if (udp < 0 || ::bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(udp, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            if (udp >= 0)
                ::close(udp);
            continue;
        }
        const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
        const bool both = tcp >= 0 && ::bind(tcp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (tcp >= 0)
            ::close(tcp);
        ::close(udp);
        if (both)
            return ntohs(address.sin_port);
    }
    throw std::runtime_error("no free loopback port");
}

// True when a name server on the port answers a query for the zone's SOA within 100 ms.
bool answers(int port, const std::string& zone) {
    // The header is an ID, no flags and a count of one question. It is full of zero bytes, so the
    // length must be given.
    std::string query("\x12\x34\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12);
    std::size_t start = 0;
    // Each label is written behind its length: "ornek.com" becomes 5 "ornek" 3 "com". start goes
    // 0, 6, 10 and passes the size 9, which ends the loop.
    while (start <= zone.size()) {
        std::size_t dot = zone.find('.', start);
        if (dot == std::string::npos)
            dot = zone.size();
        query.push_back(static_cast<char>(dot - start));
        query += zone.substr(start, dot - start);
        start = dot + 1;
    }
    query += std::string("\x00\x00\x06\x00\x01", 5); // root, type SOA, class IN
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    pollfd ready{fd, POLLIN, 0};
    char reply[512];
    // Without a reply poll uses up its 100 ms, which is what paces the constructor's wait.
    const bool got = ::poll(&ready, 1, 100) > 0 && ::recv(fd, reply, sizeof reply, 0) > 12;
    ::close(fd);
    return got;
}

} // namespace

// zones must not be empty: its first zone names the wrong anchor and is the one asked for when
// waiting.
LocalDns::LocalDns(const std::vector<Zone>& zones) {
    const auto& dir = dir_.path();
    std::ofstream anchors(trust_anchor());
    std::string config_zones;
    for (const auto& zone : zones) {
        const std::string file = zone.name + ".zone";
        {
            // The block closes the stream, so the whole file is on disk before the signer reads
            // it.
            std::ofstream out(dir / file);
            out << "$ORIGIN " << zone.name << ".\n$TTL 60\n"
                << "@ IN SOA ns." << zone.name << ". admin." << zone.name << ". 1 3600 600 86400 60\n"
                << "@ IN NS ns." << zone.name << ".\nns IN A 127.0.0.1\n";
            for (const auto& record : zone.records)
                out << record << "\n";
        }
        std::string served = file;
        if (zone.signed_zone) {
            // -k makes a key signing key, the next line a zone signing key. Each tool run prints
            // the base name of its key files, kept here for the commands below.
            run_in(dir, "ldns-keygen -a ECDSAP256SHA256 -k " + zone.name + ". > " + zone.name + ".ksk");
            run_in(dir, "ldns-keygen -a ECDSAP256SHA256 " + zone.name + ". > " + zone.name + ".zsk");
            const std::string ksk = read_file(dir / (zone.name + ".ksk"));
            const std::string zsk = read_file(dir / (zone.name + ".zsk"));
            run_in(dir, "ldns-signzone -n " + file + " " + ksk + " " + zsk);
            run_in(dir, "ldns-key2ds -n -2 " + ksk + ".key > " + zone.name + ".ds");
            anchors << read_file(dir / (zone.name + ".ds")) << "\n";
            served = file + ".signed";
        }
        config_zones += "zone:\n  name: " + zone.name + "\n  zonefile: " + served + "\n";
    }
    anchors.close();
    // A DS record of a key nobody has: the digest of nothing.
    std::ofstream(wrong_trust_anchor())
        << zones.front().name
        << ". 3600 IN DS 1 13 2 "
           "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n";

    port_ = free_port();
    const std::string folder = dir.string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // fork.
    std::ofstream(dir / "nsd.conf") << "server:\n  ip-address: 127.0.0.1\n  port: " << port_
                                    << "\n  username: \"\"\n  chroot: \"\"\n  zonesdir: \"" << folder
                                    << "\"\n  database: \"\"\n  pidfile: \"" << folder << "/nsd.pid\"\n"
                                    << "  xfrdfile: \"" << folder << "/xfrd.state\"\n  zonelistfile: \""
                                    << folder << "/zone.list\"\n  logfile: \"" << folder << "/nsd.log\"\n"
                                    << "  server-count: 1\n  verbosity: 1\nremote-control:\n"
                                    << "  control-enable: no\n"
                                    << config_zones;
    const std::string config = (dir / "nsd.conf").string();
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Debian puts NSD in sbin, which a user's PATH may lack.
        ::execl("/usr/sbin/nsd", "nsd", "-d", "-c", config.c_str(), static_cast<char*>(nullptr));
        ::execlp("nsd", "nsd", "-d", "-c", config.c_str(), static_cast<char*>(nullptr));
        // Reached only when both execs failed; _exit runs none of the handlers and flushes
        // inherited from the test process.
        _exit(127);
    }
    for (int i = 0; i < 100; ++i) {
        if (answers(port_, zones.front().name))
            return;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is reaped, and its number may be reused, so it must not be signalled
            // later.
            pid_ = -1;
            throw std::runtime_error("nsd ended: " + read_file(dir / "nsd.log"));
        }
    }
    // A constructor that throws gets no destructor call, so the child has to be ended here.
    stop();
    throw std::runtime_error("nsd does not answer: " + read_file(dir / "nsd.log"));
}

LocalDns::~LocalDns() {
    stop();
}

void LocalDns::stop() {
    // kill with -1 would signal every process the user may signal, so the guard matters.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Waits for the real end, so the directory is not removed under a running server; a signal
    // only restarts the wait.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

} // namespace vade::server::testing

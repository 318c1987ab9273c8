#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vade::server::testing {

// The real vade-server binary as a child process on a free loopback port.
class ChildServer {
public:
    // Starts the binary with these arguments plus a loopback --listen; waits (bounded) until it
    // says which port it listens on. `log_file` receives its standard error. `descriptor_limit`:
    // the most descriptors it may open (0: as this process).
    ChildServer(const std::vector<std::string>& arguments, const std::filesystem::path& log_file,
                unsigned long descriptor_limit = 0);
    ~ChildServer();
    ChildServer(const ChildServer&) = delete;
    ChildServer& operator=(const ChildServer&) = delete;

    int port() const { return port_; }
    void kill_hard(); // SIGKILL, then reap
    void stop();      // SIGTERM, then reap; returns when the process has ended
    // SIGTERM; true when the process ended within `limit` (it is killed otherwise).
    bool stop_within(std::chrono::milliseconds limit);

private:
    void reap();

    pid_t pid_ = -1;
    int port_ = -1;
};

} // namespace vade::server::testing

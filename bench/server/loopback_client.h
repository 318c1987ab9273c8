#pragma once

// Plain sockets to a vade-server on loopback, for the load and abuse rows: nothing between the
// measurement and the server but the kernel.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vade::bench {

using Clock = std::chrono::steady_clock;

// A connected socket to 127.0.0.1:port, or -1. Without `wait` the connect is left in progress.
// `from`: the loopback address to connect from (all of 127.0.0.0/8 is there), else the default.
int open_connection(int port, bool wait = true, const std::string& from = {});

// A socket listening on 127.0.0.1:port with room for `backlog` waiting connections, or -1.
int listen_loopback(int port, int backlog);

// What arrives within `ms`, up to the end of one whole response.
std::string read_some(int fd, int ms);

// The resident memory of a process, in KiB; -1 when it cannot be read.
long rss_kib(int pid);

// One keep-alive connection that posts forms to "/selvario.php" and reconnects when closed.
class FormClient {
public:
    explicit FormClient(int port, std::string extra_headers = {}, std::string from = {});
    ~FormClient();
    FormClient(const FormClient&) = delete;
    FormClient& operator=(const FormClient&) = delete;

    // The answer's body, or empty when no whole answer came within `ms`.
    std::optional<std::string> post(const std::string& form, int ms = 10000);

private:
    int port_;
    std::string extra_headers_;
    std::string from_;
    int fd_ = -1;
};

// "a b/c" in a form's URL encoding.
std::string form_escape(const std::string& text);

// The p-th percentile (0-100) of the values, which it sorts.
double percentile(std::vector<double>& values, double p);

} // namespace vade::bench

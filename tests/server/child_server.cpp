/*
 * Runs the server binary as a child process and tracks it by its pid. The constructor forks, sends
 * the child's standard error to a log file and polls that file until the line naming the port
 * appears. The stopping methods send a signal and then collect the exit status. A pid of -1 means
 * there is no child left, which makes any further stop or kill do nothing.
 */
#include "child_server.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vade::server::testing {

ChildServer::ChildServer(const std::vector<std::string>& arguments, const std::filesystem::path& log_file,
                         unsigned long descriptor_limit) {
    // Tests never ask the world's DNS, and offer as much as they like: a test of proofs or quotas
    // names its own resolver and limits, which come later and win.
    std::vector<std::string> all = {VADE_SERVER_BINARY,
                                    "--listen",
                                    "127.0.0.1:0",
                                    "--resolver",
                                    "off",
                                    "--offers-per-key-per-day",
                                    "0",
                                    "--offers-per-address-per-day",
                                    "0",
                                    "--market-growth-per-day",
                                    "0"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The pointers refer to the strings inside `all`, so that vector must not change from here
    // until execv.
    std::vector<char*> argv;
    for (auto& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // The log is more than a diagnostic: the parent learns the port from what the child writes
        // here.
        const int fd = open(log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0)
            dup2(fd, STDERR_FILENO);
        if (descriptor_limit > 0) {
            // Soft and hard limit are both lowered, and only after the fork, so the test process
            // keeps its own limit.
            const rlimit files{descriptor_limit, descriptor_limit};
            setrlimit(RLIMIT_NOFILE, &files);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers the
        // child inherited from the test process.
        _exit(127);
    }
    const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
    // Up to 500 rounds with 10 ms pauses give the server about five seconds to start.
    for (int i = 0; i < 500 && port_ < 0; ++i) {
        std::ifstream in(log_file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::smatch match;
        if (std::regex_search(text, match, listening)) {
            port_ = std::stoi(match[1]);
        } else if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            // waitpid has already collected the child, and its number may be given to another
            // process, so it is forgotten before the throw.
            pid_ = -1;
            throw std::runtime_error("vade-server ended at start-up: " + text);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (port_ < 0) {
        // A constructor that throws gets no destructor call, so the child has to be ended here.
        kill_hard();
        throw std::runtime_error("vade-server did not start listening");
    }
}

ChildServer::~ChildServer() {
    if (pid_ > 0)
        kill_hard();
}

void ChildServer::kill_hard() {
    // The guard matters beyond saving work: kill with pid -1 would signal every process this user
    // may signal.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    reap();
}

// Waits without a limit for the process to end; stop_within is the variant for a server that might
// hang.
void ChildServer::stop() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    reap();
}

bool ChildServer::stop_within(std::chrono::milliseconds limit) {
    if (pid_ <= 0)
        return true;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // WNOHANG returns at once while the child is still running, which lets the loop watch the
        // deadline.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill_hard();
    return false;
}

// Blocks until the child has ended, so a signal that ends it must have been sent first. Without
// this wait the child would remain as a zombie.
void ChildServer::reap() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

} // namespace vade::server::testing

/*
 * Checks when RequestLog lets its lines go and that they arrive whole: on a flush, within the
 * interval, at once with an error, and when the log is destroyed. The fixture gives the log a
 * FILE* and reads the same file back by its path, so a test sees just what has left the buffers.
 * With an interval of an hour the timer cannot be the cause of what arrives.
 */
#include "request_log.h"
#include "server_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace vade::server::testing {
namespace {

using namespace std::chrono_literals;

// A log into a file that the test reads while the log's own thread writes it.
class RequestLogFile : public ::testing::Test {
protected:
    ~RequestLogFile() override {
        // The log goes before the file: its destructor still writes the lines it holds, and must
        // not find out_ closed.
        log_.reset();
        if (out_ != nullptr)
            std::fclose(out_);
    }

    // The reference is good until the next open(), which destroys the log behind it.
    RequestLog& open(std::chrono::milliseconds flush_every) {
        log_.reset();
        if (out_ != nullptr)
            std::fclose(out_);
        path_ = dir_.path() / ("log-" + std::to_string(++opened_));
        out_ = std::fopen(path_.c_str(), "w");
        EXPECT_NE(out_, nullptr);
        log_ = std::make_unique<RequestLog>(out_, flush_every);
        return *log_;
    }

    std::vector<std::string> lines() const {
        std::ifstream in(path_);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    // Bounded: true once the file holds `count` lines.
    bool has_lines(std::size_t count) const {
        // 500 tries with 10 ms between them, so it gives up after roughly five seconds.
        for (int i = 0; i < 500; ++i) {
            if (lines().size() >= count)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    TempDir dir_;
    std::filesystem::path path_;
    int opened_ = 0;
    std::FILE* out_ = nullptr;
    std::unique_ptr<RequestLog> log_;
};

TEST_F(RequestLogFile, EveryLineOfManyThreadsArrivesWholeOnFlushAndAtTheEnd) {
    RequestLog& log = open(1h); // only a flush or the end writes
    constexpr int threads = 8;
    constexpr int per_thread = 3000; // past the size at which a buffer asks to be written
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        // `t` is captured by value because the loop goes on changing it; `log` may be a reference,
        // as the threads are joined before it ends.
        running.emplace_back([&log, t] {
            for (int i = 0; i < per_thread; ++i)
                log.request(t % 2 == 0 ? "liste_oku" : "", "json", 1234us);
        });
    }
    for (auto& thread : running)
        thread.join();
    log.flush();
    // Threads interleave in no fixed order, so each line is held against one pattern. An empty
    // command is logged as "-", and 1234us as 1.234ms.
    const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ komut=(liste_oku|-) result=json 1\.234ms)");
    const auto written = lines();
    ASSERT_EQ(written.size(), std::size_t{threads * per_thread});
    for (const auto& text : written)
        ASSERT_TRUE(std::regex_match(text, line)) << text;

    log.request("domain_sil", "0:no-match", 0s);
    log_.reset();
    const auto after = lines();
    ASSERT_EQ(after.size(), written.size() + 1);
    EXPECT_NE(after.back().find(" komut=domain_sil result=0:no-match 0.000ms"), std::string::npos);
}

TEST_F(RequestLogFile, LinesLeaveWithinTheIntervalAndErrorsAtOnce) {
    open(20ms).request("liste_oku", "0", 1ms);
    EXPECT_TRUE(has_lines(1)) << "a line waits for no flush past the interval";

    RequestLog& slow = open(1h);
    slow.request("domainkontrol", "whois", 1ms);
    slow.error("disk full");
    ASSERT_TRUE(has_lines(2)) << "an error is written at once, with the lines before it";
    EXPECT_NE(lines()[1].find(" error: disk full"), std::string::npos);
}

} // namespace
} // namespace vade::server::testing

#include "host_resolver.h"

#include <stdexcept>
#include <unbound.h>
#include <unistd.h>

namespace vade::server {
namespace {

using namespace upstream;
using tcp = asio::ip::tcp;

// After the first family's addresses, how long the other one is waited for.
constexpr auto other_family_wait = std::chrono::milliseconds(50);

struct Query;

// One name's A and AAAA questions; lives in the resolving coroutine's frame, which cancels what is
// still unanswered before it ends.
struct Question {
    Query* query = nullptr;
    int id = 0;
    bool pending = false;
};

struct Query {
    std::uint16_t port = 0;
    Question questions[2];
    HostResolver::Endpoints found;
    Clock::time_point wake_at;
    asio::steady_timer* timer = nullptr;

    bool answered() const { return !questions[0].pending && !questions[1].pending; }
};

void on_answer(void* data, int error, ub_result* result) {
    auto& question = *static_cast<Question*>(data);
    Query& query = *question.query;
    question.pending = false;
    if (error == 0 && result != nullptr && result->havedata) {
        for (int i = 0; result->data[i] != nullptr; ++i) {
            if (result->qtype == 1 && result->len[i] == 4) {
                asio::ip::address_v4::bytes_type bytes;
                std::copy_n(reinterpret_cast<unsigned char*>(result->data[i]), 4, bytes.begin());
                query.found.emplace_back(asio::ip::address_v4(bytes), query.port);
            } else if (result->qtype == 28 && result->len[i] == 16) {
                asio::ip::address_v6::bytes_type bytes;
                std::copy_n(reinterpret_cast<unsigned char*>(result->data[i]), 16, bytes.begin());
                query.found.emplace_back(asio::ip::address_v6(bytes), query.port);
            }
        }
    }
    if (result != nullptr)
        ub_resolve_free(result);
    if (!query.found.empty())
        query.wake_at = std::min(query.wake_at, Clock::now() + other_family_wait);
    if (query.timer != nullptr)
        query.timer->cancel();
}

} // namespace

HostResolver::HostResolver(asio::any_io_executor loop, const std::string& name_server)
    : context_(ub_ctx_create()), answers_(loop) {
    if (context_ == nullptr)
        throw std::runtime_error("cannot make a DNS resolver");
    // The system's resolver is often on loopback (127.0.0.53), which unbound skips by default.
    ub_ctx_set_option(context_, "do-not-query-localhost:", "no");
    // Few sockets: registry names are few and stay in its cache; each socket is a descriptor.
    ub_ctx_set_option(context_, "outgoing-range:", "8");
    ub_ctx_set_option(context_, "outgoing-num-tcp:", "2");
    if (name_server.empty()) {
        ub_ctx_resolvconf(context_, nullptr);
        ub_ctx_hosts(context_, nullptr);
    } else {
        ub_ctx_set_fwd(context_, name_server.c_str());
    }
    // One resolver thread of unbound's own for every name at once; answers come on its descriptor.
    ub_ctx_async(context_, 1);
    const int fd = ::dup(ub_fd(context_));
    if (fd < 0) {
        ub_ctx_delete(context_);
        throw std::runtime_error("cannot make a DNS resolver");
    }
    answers_.assign(fd);
    wait_for_answers();
}

HostResolver::~HostResolver() {
    answers_.close();
    ub_ctx_delete(context_);
}

void HostResolver::wait_for_answers() {
    answers_.async_wait(asio::posix::descriptor_base::wait_read, [this](error_code ec) {
        if (ec)
            return;
        ub_process(context_); // runs on_answer for each answer that has come
        wait_for_answers();
    });
}

asio::awaitable<HostResolver::Endpoints> HostResolver::resolve(const std::string& host, std::uint16_t port,
                                                               Clock::time_point deadline, Watch& watch,
                                                               bool& timed_out) {
    timed_out = false;
    error_code ec;
    const auto address = asio::ip::make_address(host, ec);
    if (!ec)
        co_return Endpoints{tcp::endpoint(address, port)};

    asio::steady_timer timer(co_await asio::this_coro::executor);
    Query query;
    query.port = port;
    query.wake_at = deadline;
    const int types[2] = {1, 28}; // A, AAAA
    for (int i = 0; i < 2; ++i) {
        Question& question = query.questions[i];
        question.query = &query;
        question.pending = true;
        if (ub_resolve_async(context_, host.c_str(), types[i], 1, &question, on_answer, &question.id) != 0)
            question.pending = false;
    }
    watch.on_cancel([&timer] { timer.cancel(); });
    while (!query.answered() && !watch.cancelled() && Clock::now() < query.wake_at) {
        query.timer = &timer;
        timer.expires_at(query.wake_at);
        co_await timer.async_wait(with_error(ec));
        query.timer = nullptr;
    }
    watch.on_cancel(nullptr);
    for (Question& question : query.questions) {
        if (question.pending)
            ub_cancel(context_, question.id);
    }
    timed_out = query.found.empty() && !query.answered();
    co_return std::move(query.found);
}

} // namespace vade::server

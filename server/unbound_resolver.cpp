/*
 * Turns libunbound's asynchronous queries into blocking ones. txt() submits a query under the
 * context lock, then sleeps on a Pending of its own; the answers_ thread polls libunbound's
 * descriptor and runs ub_process under the same lock, which calls answered() to fill that Pending
 * and wake the caller. On a timeout txt() takes the context lock again to settle whether the
 * answer came or the query is cancelled.
 */
#include "unbound_resolver.h"

#include "txt_rdata.h"

#include <condition_variable>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <unbound.h>

namespace vade::server {
namespace {

// The root zone's key-signing key of 2017 (IANA's root-anchors), used when no anchor is given.
constexpr const char* root_anchor =
    ". IN DS 20326 8 2 E06D44B80B8F1D39A95C0B0D7C65D08458E880409BBC683457104237C7F8EC8D";
constexpr int type_txt = 16;
constexpr int class_in = 1;
constexpr int rcode_servfail = 2;

// Owned jointly by the waiting txt() and the callback's handle, so neither can be left with a
// dangling reference.
struct Pending {
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;
    TxtAnswer answer;
};

TxtAnswer answer_of(int error, const ub_result* result) {
    TxtAnswer answer;
    if (error != 0 || result == nullptr || result->rcode == rcode_servfail)
        return answer; // failed
    answer.secure = result->secure != 0;
    // Tested before the absence flags, so that a denial which failed validation is not reported as
    // `none`.
    if (result->bogus != 0) {
        answer.status = TxtAnswer::Status::bogus;
        return answer;
    }
    if (result->nxdomain != 0 || result->havedata == 0) {
        answer.status = TxtAnswer::Status::none;
        return answer;
    }
    answer.status = TxtAnswer::Status::found;
    // The array ends with a null pointer; lengths come from `len` because the data is binary and
    // may hold zero bytes.
    for (int i = 0; result->data[i] != nullptr; ++i)
        answer.texts.push_back(txt_rdata_text({result->data[i], static_cast<std::size_t>(result->len[i])}));
    return answer;
}

void answered(void* data, int error, ub_result* result) {
    // Takes over the heap handle that txt() released, and frees it on return.
    std::unique_ptr<std::shared_ptr<Pending>> handle(static_cast<std::shared_ptr<Pending>*>(data));
    TxtAnswer answer = answer_of(error, result);
    ub_resolve_free(result);
    Pending& pending = **handle;
    {
        std::lock_guard lock(pending.mutex);
        pending.answer = std::move(answer);
        pending.done = true;
    }
    pending.done_changed.notify_all();
}

std::string forwarder_of(const std::string& resolver) {
    // libunbound writes the port after an "@"; the command line takes HOST:PORT as elsewhere.
    const std::size_t colon = resolver.rfind(':');
    // HOST:5353 becomes HOST@5353. More than one colon means an IPv6 address, which is passed on
    // unchanged.
    if (colon == std::string::npos || resolver.find(':') != colon)
        return resolver;
    return resolver.substr(0, colon) + "@" + resolver.substr(colon + 1);
}

} // namespace

UnboundResolver::UnboundResolver(const ResolverOptions& options) : timeout_(options.timeout) {
    context_ = ub_ctx_create();
    if (context_ == nullptr)
        throw std::runtime_error("libunbound: cannot make a context");
    // The destructor does not run when the constructor throws, so the context is deleted here.
    auto fail = [this](const std::string& what, int error) {
        ub_ctx_delete(context_);
        throw std::runtime_error("resolver: " + what + ": " + ub_strerror(error));
    };
    // Threads, not a forked process, so that the answers come to this one.
    if (const int error = ub_ctx_async(context_, 1); error != 0)
        fail("no background thread", error);
    if (options.resolver == "system") {
        if (const int error = ub_ctx_resolvconf(context_, nullptr); error != 0)
            fail("cannot read the system's resolvers", error);
    } else if (options.resolver != "recursive") {
        if (const int error = ub_ctx_set_fwd(context_, forwarder_of(options.resolver).c_str()); error != 0)
            fail("cannot use " + options.resolver, error);
    }
    if (options.trust_anchor_files.empty()) {
        if (const int error = ub_ctx_add_ta(context_, root_anchor); error != 0)
            fail("the root's trust anchor", error);
    }
    for (const auto& file : options.trust_anchor_files) {
        if (const int error = ub_ctx_add_ta_file(context_, file.c_str()); error != 0)
            fail("cannot read the trust anchor " + file, error);
    }
    // Started last: a throw after this would delete the context under the running thread and
    // destroy a joinable std::thread, which terminates the process.
    answers_ = std::thread([this] { hand_out_answers(); });
}

UnboundResolver::~UnboundResolver() {
    stopping_ = true;
    // The thread uses the context, so it must end first; it notices the flag within about one 100
    // ms poll.
    answers_.join();
    ub_ctx_delete(context_); // cancels what is still asked; no callback runs after it
}

void UnboundResolver::hand_out_answers() {
    const int fd = ub_fd(context_);
    while (!stopping_) {
        pollfd ready{fd, POLLIN, 0};
        // Polled without the lock, so that txt() can submit queries meanwhile.
        if (::poll(&ready, 1, 100) > 0) {
            std::lock_guard lock(mutex_);
            ub_process(context_);
        }
    }
}

TxtAnswer UnboundResolver::txt(const std::string& name) {
    auto pending = std::make_shared<Pending>();
    auto handle = std::make_unique<std::shared_ptr<Pending>>(pending);
    int id = 0;
    std::shared_ptr<Pending>* asked = nullptr;
    {
        std::lock_guard lock(mutex_);
        // On an error the unique_ptr still owns the handle, and the default answer reads as
        // `failed`.
        if (ub_resolve_async(context_, name.c_str(), type_txt, class_in, handle.get(), answered, &id) != 0)
            return {};
        // Released while the lock keeps ub_process out, so the callback cannot free a handle that
        // the unique_ptr still owns.
        asked = handle.release(); // the callback frees it
    }
    std::unique_lock wait(pending->mutex);
    if (pending->done_changed.wait_for(wait, timeout_, [&] { return pending->done; }))
        return std::move(pending->answer);
    // answered() takes the Pending's mutex while mutex_ is held; keeping this one while locking
    // mutex_ would be the opposite order and could deadlock.
    wait.unlock();
    std::lock_guard lock(mutex_);
    // Answers are handed out under this lock: either this one came meanwhile, or it is cancelled
    // now and its callback will never run.
    if (pending->done)
        return std::move(pending->answer);
    // After a successful cancel no callback is left to free the handle.
    if (ub_cancel(context_, id) == 0)
        delete asked;
    return {};
}

} // namespace vade::server

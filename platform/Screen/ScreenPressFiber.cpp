#include "platform/Screen/ScreenPressFiber.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define AMBREL_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AMBREL_FIBER_ASAN 1
#endif
#endif
#if defined(AMBREL_FIBER_ASAN)
#include <sanitizer/common_interface_defs.h>
#endif
// The thread sanitizer follows no stack switch it is not told of: under it
// a press runs its loop nested, as where no stack can be had.
#if defined(__SANITIZE_THREAD__)
#define AMBREL_FIBER_NONE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define AMBREL_FIBER_NONE 1
#endif
#endif

namespace platform {

namespace {
// A tracking loop may lay a whole graph out: the stack is as deep as the
// main thread's, reserved and not committed until used.
constexpr std::size_t kStackBytes = std::size_t(16) << 20;
}  // namespace

struct ScreenPressFiber::State {
    void* stack = nullptr;  // with a guard page at its low end
    std::size_t size = 0;
    ucontext_t body{};
    ucontext_t caller{};
    std::function<void()> work;
    std::exception_ptr failure;
    bool running = false;
    bool waiting = false;
    bool inside = false;
    // Where the caller's stack is, and each side's fake frames, for the
    // address sanitizer's switches between the stacks.
    const void* callerBottom = nullptr;
    std::size_t callerSize = 0;
    void* callerFake = nullptr;
    void* bodyFake = nullptr;

#if defined(AMBREL_FIBER_ASAN)
    static void leave(void** save, const void* bottom, std::size_t bytes) {
        __sanitizer_start_switch_fiber(save, bottom, bytes);
    }
    static void arrive(void* saved, const void** bottom, std::size_t* bytes) {
        __sanitizer_finish_switch_fiber(saved, bottom, bytes);
    }
#else
    static void leave(void**, const void*, std::size_t) {}
    static void arrive(void*, const void**, std::size_t*) {}
#endif

    static void entry(unsigned high, unsigned low) {
        auto* self = reinterpret_cast<State*>((std::uintptr_t(high) << 32) | std::uintptr_t(low));
        arrive(nullptr, &self->callerBottom, &self->callerSize);
        try {
            self->work();
        } catch (...) {
            self->failure = std::current_exception();
        }
        self->work = nullptr;
        self->running = false;
        self->inside = false;
        leave(nullptr, self->callerBottom, self->callerSize);
        // Back to the last caller for good; the context is made afresh for the next body.
        setcontext(&self->caller);
    }
};

ScreenPressFiber::ScreenPressFiber() : state_(std::make_unique<State>()) {
#if defined(AMBREL_FIBER_NONE)
    return;
#endif
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    void* stack = mmap(nullptr, kStackBytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
    if (stack == MAP_FAILED) return;
    mprotect(stack, page, PROT_NONE);
    state_->stack = stack;
    state_->size = kStackBytes + page;
}

ScreenPressFiber::~ScreenPressFiber() {
    // A body still waiting is left as it stands: nothing resumes it any more.
    if (state_->stack) munmap(state_->stack, state_->size);
}

bool ScreenPressFiber::usable() const { return state_->stack != nullptr; }
bool ScreenPressFiber::running() const { return state_->running; }
bool ScreenPressFiber::waiting() const { return state_->waiting; }
bool ScreenPressFiber::inside() const { return state_->inside; }

void ScreenPressFiber::start(std::function<void()> body) {
    State& s = *state_;
    if (!usable() || s.running || s.inside) {
        body();
        return;
    }
    getcontext(&s.body);
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    s.body.uc_stack.ss_sp = static_cast<char*>(s.stack) + page;
    s.body.uc_stack.ss_size = s.size - page;
    s.body.uc_link = nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(&s);
    makecontext(&s.body, reinterpret_cast<void (*)()>(&State::entry), 2, unsigned(address >> 32),
                unsigned(address & 0xffffffffu));
    s.work = std::move(body);
    s.running = true;
    switchIn();
}

void ScreenPressFiber::resume() {
    if (!state_->running || !state_->waiting || state_->inside) return;
    switchIn();
}

void ScreenPressFiber::switchIn() {
    State& s = *state_;
    s.waiting = false;
    s.inside = true;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    State::leave(&s.callerFake, static_cast<char*>(s.stack) + page, s.size - page);
    swapcontext(&s.caller, &s.body);
    State::arrive(s.callerFake, nullptr, nullptr);
    if (s.failure) std::rethrow_exception(std::exchange(s.failure, nullptr));
}

void ScreenPressFiber::suspend() {
    State& s = *state_;
    if (!s.inside) return;
    s.waiting = true;
    s.inside = false;
    State::leave(&s.bodyFake, s.callerBottom, s.callerSize);
    swapcontext(&s.body, &s.caller);
    State::arrive(s.bodyFake, &s.callerBottom, &s.callerSize);
}

}  // namespace platform

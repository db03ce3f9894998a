#include "dialogue/interrupt.h"

#include <signal.h>
#include <time.h>

#include <atomic>

namespace {

// The shared block between the handler and the sweep: written by the
// handler only with what is safe in one (lock-free atomics, clock_gettime,
// signal, raise).
struct InterruptState {
    std::atomic<bool> requested{false};
    std::atomic<long long> first_ms{0};  // monotonic time of the first Ctrl-C
    struct sigaction before {};
};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<long long>::is_always_lock_free);

InterruptState interrupt_state;

constexpr long long SECOND_PRESS_MS = 2000;

long long now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void on_interrupt(int) {
    const long long now = now_ms();
    if (interrupt_state.requested.load() && now - interrupt_state.first_ms.load() < SECOND_PRESS_MS) {
        // The second press: the run ends as Ctrl-C ends it everywhere.  The
        // signal is blocked while this handler runs and arrives on return.
        signal(SIGINT, SIG_DFL);
        raise(SIGINT);
        return;
    }
    interrupt_state.first_ms.store(now);
    interrupt_state.requested.store(true);
}

}  // namespace

SweepInterrupt::SweepInterrupt(bool active) : active_(active) {
    if (!active_) return;
    interrupt_state.requested.store(false);
    struct sigaction sa {};
    sa.sa_handler = on_interrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, &interrupt_state.before);
}

SweepInterrupt::~SweepInterrupt() {
    if (!active_) return;
    sigaction(SIGINT, &interrupt_state.before, nullptr);
}

bool SweepInterrupt::requested() const { return active_ && interrupt_state.requested.load(); }

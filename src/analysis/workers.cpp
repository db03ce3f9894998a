/*
 * Runs a fixed number of work parts in parallel and joins them, then rethrows the first failure.
 * Also sets the heap thresholds.
 */
#include "analysis/workers.h"

#include <malloc.h>

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

void run_workers(std::int64_t workers, const std::function<void(std::int64_t)>& work) {
    if (workers < 1) return;
    // One slot per part, so each thread writes only its own slot and no lock is needed.
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(workers));
    auto part = [&](std::int64_t w) {
        try {
            work(w);
        } catch (...) {
            errors[static_cast<std::size_t>(w)] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> pool;
        pool.reserve(static_cast<std::size_t>(workers - 1));
        std::vector<std::int64_t> not_started;  // no thread to be had: the caller runs them
        for (std::int64_t w = 1; w < workers; ++w) {
            try {
                pool.emplace_back(part, w);
            } catch (const std::system_error&) {
                not_started.push_back(w);
            }
        }
        part(0);
        for (const std::int64_t w : not_started) part(w);
    }  // joined
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

void keep_working_memory() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

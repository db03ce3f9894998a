#pragma once
#include <cstdint>
#include <functional>

// The program's one worker pool, shared by the analysis's fused pass and the
// far field's pair kernels.  The work is split by the caller into `workers`
// fixed parts (the result must not depend on how many run): work(w) for
// w = 0 .. workers - 1, part 0 on the calling thread, each other part on a
// thread of its own, or on the calling thread after part 0 when no thread can
// be had.  Returns when every part has ended; then rethrows the exception of
// the first part (in the order of w) that threw.
void run_workers(std::int64_t workers, const std::function<void(std::int64_t)>& work);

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

// The heap the programs and the Python module compute with.  A trade's rows
// and a sweep's frequencies allocate and free the same buffers of a few
// megabytes again and again (the subreflector's currents, the patches'
// fields); by default the heap returns such memory to the system when it is
// freed, and faulting it in afresh for the next antenna cost as much as the
// physics at 100 wavelengths.  This keeps up to 64 MB of freed memory for
// reuse and serves blocks of up to 32 MB from it; larger ones are still
// mapped and returned.  Call once, before the work.
void keep_working_memory();

/*
 * Runs one analysis step's sampling, currents and coupling in a single pass spread over several
 * workers. fused_pass splits the blocks into contiguous runs, one per worker, and each worker uses
 * its own WorkerBuffers from the caller's StepWorkspace. Each block is sampled, given its
 * currents, summed and handed to the sink, and its sum goes into a slot indexed by block.
 * sample_currents_coupling points the sink at the scratch file, writes the header after all point
 * records, and turns the sum into the reflection coefficient.
 */
#include "analysis/fused_step.h"

#include "analysis/workers.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

int analysis_threads() {
    // Only a string that parses wholly as a decimal integer from 1 to 64 is taken, so "", "8x" or
    // "0" fall through to the default.
    if (const char* v = std::getenv("VANTOREL_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        if (end != v && *end == '\0' && n >= 1 && n <= 64) return static_cast<int>(n);
    }
    // At most 4 by default: each worker holds 0.8 MB of buffers, and the
    // writes to the one file do not go faster with more.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// (j/2)(a + j b) = -b/2 + j a/2, so the real part comes from -Im S and the imaginary part from Re
// S; for example, S = 2 + 4j gives -2 + 1j.
cfloat reflection_from_sum(const cdouble& S) {
    return cfloat(static_cast<float>(-S.imag() / 2.0), static_cast<float>(S.real() / 2.0));
}

namespace {

// Blocks [first_block, end_block) by one worker.
void run_blocks(const SubreflectorSampling& g, const BeamConstants& beam, std::int64_t N, std::int64_t first_block,
                std::int64_t end_block, cdouble* sums, const BlockSink& sink, const std::atomic<bool>& stop,
                WorkerBuffers& ws) {
    BlockColumns* const columns = ws.columns.get();
    BlockRecords& records = ws.records;
    // The cursor starts at this worker's first sample, so a worker never walks the points of
    // earlier runs.
    SamplingCursor at = sampling_cursor(g, first_block * BLOCK_RECORDS);
    for (std::int64_t blk = first_block; blk < end_block && !stop.load(std::memory_order_relaxed); ++blk) {
        const std::int64_t first = blk * BLOCK_RECORDS;
        // count is BLOCK_RECORDS for every block but the last, where N - first may be smaller.
        const int count = static_cast<int>(std::min<std::int64_t>(BLOCK_RECORDS, N - first));
        sample_block(g, at, count, *columns);
        beam_block(beam, *columns, count, true);
        // Each block writes only its own slot, so the workers need no lock and the sums can later
        // be added in block order.
        sums[blk] = block_sum(*columns, count);
        to_records(*columns, count, records.get());
        // Point records start at 2, so the sample with zero-based index first is record first + 2.
        sink(first + 2, records.get(), count);
    }
}

}  // namespace

cdouble fused_pass(const SubreflectorSampling& g, const BeamConstants& beam, int threads, const BlockSink& sink,
                   StepWorkspace& ws) {
    const std::int64_t N = sample_count(g);
    const std::int64_t blocks = (N + BLOCK_RECORDS - 1) / BLOCK_RECORDS;
    // Workers are capped at the block count, so no run is empty; with zero blocks a single worker
    // runs and does nothing.
    const std::int64_t workers = std::clamp<std::int64_t>(threads, 1, std::max<std::int64_t>(blocks, 1));
    std::vector<cdouble> sums(static_cast<std::size_t>(blocks));
    std::atomic<bool> stop{false};
    // Buffers are only ever added, so a workspace kept between steps reuses the pages of earlier
    // steps.
    while (ws.workers.size() < static_cast<std::size_t>(workers))
        ws.workers.push_back(std::make_unique<WorkerBuffers>());

    run_workers(workers, [&](std::int64_t w) {
        try {
            // Worker w takes blocks [blocks w / workers, blocks (w + 1) / workers): with 10 blocks
            // and 3 workers this gives 0-3, 3-6 and 6-10, covering every block exactly once.
            run_blocks(g, beam, N, blocks * w / workers, blocks * (w + 1) / workers, sums.data(), sink, stop,
                       *ws.workers[static_cast<std::size_t>(w)]);
        } catch (...) {
            stop = true;  // the other workers stop at their next block
            throw;
        }
    });

    cdouble S(0.0, 0.0);
    // Adding the block sums in block order makes S the same whatever the worker count.
    for (const cdouble& s : sums) S += s;
    return S;
}

cfloat sample_currents_coupling(const SubreflectorSampling& g, const Feed& feed, ScratchFile& file, StepWorkspace& ws,
                                int threads) {
    scratch_open(file);
    const cdouble S = fused_pass(
        g, beam_constants(feed), threads,
        [&](std::int64_t first_record, PointRecord* records, int count) {
            write_records(file, first_record, records, count);
        },
        ws);
    // Word 1 is the point count, word 2 is 1, and word 3 holds the bit pattern of k.
    HeaderRecord h;
    h.w[0] = static_cast<std::int32_t>(sample_count(g));
    h.w[1] = 1;
    h.w[2] = std::bit_cast<std::int32_t>(feed.k);
    write_header(file, h);
    return reflection_from_sum(S);
}

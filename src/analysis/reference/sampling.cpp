/*
 * Samples the subreflector with the block kernels, one block at a time, into point records 2 .. N
 * + 1 of an already open scratch file, then writes the header. The cursor carries the position in
 * ring order from block to block, so the blocks must be sampled in order.
 */
#include "analysis/reference/sampling.h"

#include "analysis/block_kernels.h"

#include <algorithm>
#include <memory>

void SUBGEO(float DS, float As, float Bs, float x0, float y0, int type, const Vec3& O, float s, ScratchFile& file) {
    const SubreflectorSampling g{DS, As, Bs, x0, y0, type, O, s};
    require_open(file);
    const std::int64_t N = sample_count(g);
    const std::unique_ptr<BlockColumns> columns(new BlockColumns);
    BlockRecords records;
    SamplingCursor at = sampling_cursor(g, 0);
    for (std::int64_t first = 0; first < N; first += BLOCK_RECORDS) {
        const int count = static_cast<int>(std::min<std::int64_t>(BLOCK_RECORDS, N - first));
        sample_block(g, at, count, *columns);
        // The six J and six M columns are cleared, so every record is written with zero currents.
        for (int w = 0; w < 6; ++w) {
            std::fill(columns->J[w], columns->J[w] + count, 0.0f);
            std::fill(columns->M[w], columns->M[w] + count, 0.0f);
        }
        to_records(*columns, count, records.get());
        // Record 1 is the header, so point first lands in record first + 2; for example, the
        // second block starts at record 4098.
        write_records(file, first + 2, records.get(), count);
    }

    HeaderRecord h;
    h.w[0] = static_cast<std::int32_t>(N);
    h.w[1] = 1;
    write_header(file, h);
}

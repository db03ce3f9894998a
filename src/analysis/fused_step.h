#pragma once
#include "analysis/block_kernels.h"
#include "analysis/scratch.h"
#include "analysis/subreflector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The sampling, the currents and the coupling of one analysis step in a
// single pass: each block of sample points is sampled, given its
// physical-optics currents (every point lit: J = (2 U dA / eta0) n^ x g,
// M = 0), added to the reaction sum and handed on once.
//
// The blocks are split into as many contiguous runs as there are workers
// (std::jthread); each worker hands on its own blocks.  The reaction sum of
// each block is kept and the block sums are added in block order, so the
// result does not depend on the number of workers.

// Number of workers: VANTOREL_THREADS when it is a whole number from 1 to
// 64, otherwise the processor count, at least 1 and at most 4.
int analysis_threads();

// Everything one worker of the block kernels needs: the columns and the
// records of a block.
struct WorkerBuffers {
    std::unique_ptr<BlockColumns> columns{new BlockColumns};  // not cleared: every lane read is written first
    BlockRecords records;
};

// The workers' buffers (about 0.8 MB each), created when first needed.  The
// caller keeps one workspace from one step to the next: fresh pages would
// cost a page fault each, every step.
struct StepWorkspace {
    std::vector<std::unique_ptr<WorkerBuffers>> workers;
};

// Receives the finished records of a block: record number of the first
// (point n is record n + 1, the first point record 2), the records (which it
// may modify), their count.  Called from several workers at once, for
// different records.
using BlockSink = std::function<void(std::int64_t first_record, PointRecord* records, int count)>;

// Samples g, forms the currents and the reactions with the beam, hands every
// block to `sink`, and returns the reaction sum S (double).  With a sink
// that copies the records this is the step in memory (subreflector_currents,
// analysis/reference/step_currents.h).
cdouble fused_pass(const SubreflectorSampling& g, const BeamConstants& beam, int threads, const BlockSink& sink,
                   StepWorkspace& ws);

// Gamma = (j/2) S, rounded to float: the reflection coefficient seen at the
// feed, the reaction of the feed's own field with the current elements,
//   Gamma = (j/2) sum_n (E_f . J_n - H_f . M_n),  no conjugation.
cfloat reflection_from_sum(const cdouble& S);

// The whole pass through the scratch file: the point records 2 .. N + 1,
// then the header (N, 1, bits of k, zeros).  Returns Gamma.  Throws
// ScratchFileError.
cfloat sample_currents_coupling(const SubreflectorSampling& g, const Feed& feed, ScratchFile& file, StepWorkspace& ws,
                                int threads);

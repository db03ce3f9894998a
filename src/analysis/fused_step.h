#pragma once
#include "analysis/block_kernels.h"
#include "analysis/scratch.h"
#include "analysis/subreflector.h"

#include <cstdint>
#include <functional>

// The sampling, the currents and the coupling of one analysis step in a
// single pass: each block of sample points is sampled, given its currents,
// added to the reaction sum and written once.  The file ends up with the
// same records as SUBGEO, REFGCU and POWCOG leave (they run the same block
// kernels), the header written last.
//
// The blocks are split into as many contiguous runs as there are workers
// (std::jthread); each worker writes its records at their own offsets.
// The reaction sum of each block is kept and the block sums are added in
// block order, so the result does not depend on the number of workers.

// Number of workers: VANTOREL_THREADS when it is a whole number from 1 to
// 64, otherwise the processor count, at least 1 and at most 4.
int analysis_threads();

// Receives the finished records of a block: record number of the first,
// the records (which it may modify), their count.  Called from several
// workers at once, for different records.
using BlockSink = std::function<void(std::int64_t first_record, PointRecord* records, int count)>;

// Samples g, forms the currents and the reactions with the beam (a feed
// AxialBeam covers), hands
// every block to `sink`, and returns the reaction sum S (double).  The
// workers' buffers come from `buffers` (created there when missing).
cdouble fused_pass(const SubreflectorSampling& g, const BeamConstants& beam, int threads, const BlockSink& sink,
                   std::vector<std::unique_ptr<WorkerBuffers>>& buffers);

// The whole step through the scratch file: the point records 2 .. N + 1,
// then the header (N, 1, bits of k, zeros).  Returns the reflection
// coefficient Gamma = (j/2) S.  Throws ScratchFileError.
cfloat sample_currents_coupling(const SubreflectorSampling& g, const Feed& feed, ScratchFile& file, int threads);

// Gamma = (j/2) S, rounded to float.
cfloat reflection_from_sum(const cdouble& S);

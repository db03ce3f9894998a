/*
 * Runs the fused pass in memory, copying each finished block into a vector sized to the full
 * sample count, and turns the pass's sum into the reflection coefficient.
 */
#include "analysis/reference/step_currents.h"

#include <algorithm>

#include "analysis/fused_step.h"
#include "analysis/subreflector.h"

SubreflectorCurrents subreflector_currents(const AnalysisDesign& d, float unit_factor, float f_GHz,
                                           const GaussianFeed& feed, StepWorkspace& ws, int threads) {
    SubreflectorCurrents out{step_setup(d, unit_factor, f_GHz, feed), {}, {}};
    out.points.resize(static_cast<std::size_t>(sample_count(out.setup.sampling)));
    const cdouble S = fused_pass(
        out.setup.sampling, beam_constants(out.setup.feed), threads,
        [&](std::int64_t first_record, PointRecord* records, int count) {
            // Point records are numbered from 2, so record 2 maps to index 0.
            std::copy(records, records + count, out.points.begin() + (first_record - 2));
        },
        ws);
    out.gamma = reflection_from_sum(S);
    return out;
}

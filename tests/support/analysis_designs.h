#pragma once
// The reference designs as the analysis dialogue hands them to the analysis:
// lengths as they are (the tests read them as feet), the feed angle turned
// into radians with the dialogue's degree factor.
#include "analysis/step.h"
#include "expected_constants.h"
#include "reference_design.h"

inline AnalysisDesign analysis_design(const ReferenceDesign& r) {
    return {.DM = r.DM, .FM = r.FM, .FS = r.FS, .A = r.A, .TE = r.TE_deg * expected::DEG_FLOAT, .LS = r.LS, .DS = r.DS};
}

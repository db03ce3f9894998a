#pragma once
// Shared by the solver tests: the degree factor, the rounding budget of a
// closed-form solve, and comparisons of two designs quantity by quantity.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "expected_constants.h"

constexpr float kDegree = expected::DEG_FLOAT;

// Tolerances, relative to the quantity compared.
// A solver chains some 30 float roundings of at most eps/2 each, and its given
// quantities carry the rounding of the solver that produced them: 32 eps
// bounds the drift of a well-conditioned case.
constexpr double kClosed = 32.0 * FLT_EPSILON;

inline void expect_rel(double got, double want, double rel, const char* what) {
    EXPECT_NEAR(got, want, rel * std::fabs(want)) << what;
}

// The lengths of two designs agree to the relative tolerance rel.
template <typename Design>
void expect_same_lengths(const Design& got, const Design& want, double rel) {
    expect_rel(got.DM, want.DM, rel, "DM");
    expect_rel(got.FM, want.FM, rel, "FM");
    expect_rel(got.LM, want.LM, rel, "LM");
    expect_rel(got.DS, want.DS, rel, "DS");
    expect_rel(got.LS, want.LS, rel, "LS");
    expect_rel(got.A, want.A, rel, "A");
    expect_rel(got.FS, want.FS, rel, "FS");
}

#pragma once
// Root choice of the solvers that meet a quadratic (internal to the solvers).
#include <complex>

#include "geometry/solvers.h"

namespace roots {

// The real parts of the roots of c0 + c1 x + c2 x^2 through QUADR; false
// when they are not real, and the solver then returns at once.
inline bool real_roots(float c0, float c1, float c2, float& r1, float& r2) {
    std::complex<float> z1, z2;
    int flag = 0;
    QUADR(c0, c1, c2, z1, z2, flag);
    r1 = z1.real();
    r2 = z2.real();
    return flag != 1;
}

// Pick the larger real part, the first root on a tie.
inline float larger(float r1, float r2) { return r1 >= r2 ? r1 : r2; }

// Pick the smaller real part, the first root on a tie.
inline float smaller(float r1, float r2) { return r1 <= r2 ? r1 : r2; }

// Sign rule for a focal length met as a quadratic root: with roots of
// opposite sign the positive (larger) one; with two roots of one sign the
// smaller one (the larger pushes FS towards zero).
inline float sign_rule(float r1, float r2) {
    float x = larger(r1, r2);
    if (r1 * r2 > 0.0f) x = smaller(r1, r2);
    return x;
}

}  // namespace roots

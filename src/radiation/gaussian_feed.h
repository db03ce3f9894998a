#pragma once
#include <complex>

// The far-field pattern of the antenna's feed, in double precision: the one
// place where its power pattern P(t), its amplitudes and its whole power are
// written.  t is the angle off the feed axis, radians.
//
// The Gaussian feed (the analysis's feed in its far-field form, balanced: the
// E- and H-plane patterns are equal):
//     P(t) = ((1 + cos t)/2)^2 exp(-q (1 - cos t)) = cos^4(t/2) exp(-q (1 - cos t)),
// q = 2 k b the pattern exponent.  Its amplitude in either plane is
// sqrt(P(t)), real (the phase centre is the feed's), and its power within
// the cone t < x is
//     I_P(x) = integral from 0 to x of P(t) sin t dt
//            = 1/4 integral from 0 to u of (2 - s)^2 exp(-q s) ds,  u = 1 - cos x,
// the whole power I_P(pi) (u = 2) in closed form (gaussian_integrals,
// efficiency.h); the aperture-field sum is
//     I_A(x) = integral from 0 to x of sqrt(P(t)) tan(t/2) dt = (1 - exp(-q u/2)) / q.
// Silver, "Microwave Antenna Theory and Design" (1949), section 12.7, and
// Balanis, "Antenna Theory", 4th ed., section 15.4.
//
// A feed is a small value: amplitude in the E- and H-planes at an angle and
// its whole power.  Callers sample a feed once per quadrature node and keep
// the samples, so that no kind of feed is looked up inside an inner loop.

// The two pattern integrals from the axis out to one angle.
struct PatternIntegrals {
    double amplitude;  // I_A
    double power;      // I_P
};

// Closed forms for the Gaussian pattern: with u = 1 - cos x,
//     I_A(x) = (1 - exp(-q u/2)) / q
//     I_P(x) = 1/4 integral from 0 to u of (2 - s)^2 exp(-q s) ds,
// evaluated without cancellation for any q (q = 0 and q < 0 included).
PatternIntegrals gaussian_integrals(double q, double x);

struct GaussianFeedPattern {
    double q = 0;  // pattern exponent, finite

    // P(t).
    double power(double t) const;
    // The amplitudes sqrt(P(t)) in the E- and H-planes (equal: balanced).
    std::complex<double> amplitude_E(double t) const { return {amplitude(t), 0.0}; }
    std::complex<double> amplitude_H(double t) const { return {amplitude(t), 0.0}; }
    // I_A and I_P out to x.
    PatternIntegrals integrals(double x) const { return gaussian_integrals(q, x); }
    // I_P(pi), the whole power, in closed form.
    double total_power() const;

private:
    double amplitude(double t) const;
};

#include "radiation/diffraction.h"

#include <gtest/gtest.h>

#include "reference_antennas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// The default sampling of the subreflector against the same computation at a
// sixteenth of a wavelength, on the typical Cassegrain and Gregorian (TE 20
// degrees, 12 dB edge taper) at 10, 20 and 50 wavelengths: the gain within
// 0.002 dB, the main spillover within 1 % of its value, the first three
// sidelobes of the E- and H-planes within 0.1 dB and the peak of the
// 45-degree cross-polar pattern within 0.5 dB; and a third of a wavelength,
// the next coarser, is not.

namespace {

using namespace reference_antennas;

#ifndef DIFFRACTION_LIGHT_ONLY

constexpr double PI = std::numbers::pi;

struct Figures {
    double gain_dBi = 0, main_spillover = 0;
    double sidelobe_dBi[2][3] = {};  // E- and H-plane, the first three
    double cross_dBi = 0;            // 45-degree cross-polar peak
};

Figures figures(const DualReflector& d, double spacing) {
    DiffractionSampling s;
    s.sub_spacing = spacing;
    const DiffractionResult r = diffraction_gain(d, s, 2);
    Figures f;
    f.gain_dBi = dB(r.gain);
    f.main_spillover = r.main_spillover;
    const double step = d.wavelength / d.DM / 40.0;
    for (int plane = 0; plane < 2; ++plane) {
        const double psi = plane * PI / 2.0;
        double before = 0.0, at = copolar_gain(r.aperture, 0.0, psi);
        int found = 0;
        for (double th = step; found < 3 && th < 20.0 * d.wavelength / d.DM; th += step) {
            const double next = copolar_gain(r.aperture, th, psi);
            if (th > 1.5 * step && at > before && at >= next) f.sidelobe_dBi[plane][found++] = dB(at);
            before = at, at = next;
        }
        EXPECT_EQ(found, 3);
    }
    double peak = 0.0;
    for (double th = step; th < 10.0 * d.wavelength / d.DM; th += step)
        peak = std::max(peak, crosspolar_gain_45(r.aperture, th));
    f.cross_dBi = dB(peak);
    return f;
}

// Whether f is within the limits of the converged figures c.
bool within(const Figures& f, const Figures& c) {
    bool ok = std::fabs(f.gain_dBi - c.gain_dBi) <= 0.002 &&
              std::fabs(f.main_spillover - c.main_spillover) <= 0.01 * c.main_spillover &&
              std::fabs(f.cross_dBi - c.cross_dBi) <= 0.5;
    for (int plane = 0; plane < 2; ++plane)
        for (int n = 0; n < 3; ++n) ok = ok && std::fabs(f.sidelobe_dBi[plane][n] - c.sidelobe_dBi[plane][n]) <= 0.1;
    return ok;
}

TEST(SubreflectorSamplingHeavy, TheDefaultIsTheCoarsestWithinTheLimits) {
    const double fine = 1.0 / 16.0, standard = DiffractionSampling{}.sub_spacing;
    bool coarser_fails = false;
    for (const Reference& r : {CASSEGRAIN, GREGORIAN})
        for (const double size : {10.0, 20.0, 50.0}) {
            const DualReflector d = antenna(r, size);
            const Figures converged = figures(d, fine), f = figures(d, standard);
            EXPECT_NEAR(f.gain_dBi, converged.gain_dBi, 0.002) << size;
            EXPECT_NEAR(f.main_spillover, converged.main_spillover, 0.01 * converged.main_spillover) << size;
            EXPECT_NEAR(f.cross_dBi, converged.cross_dBi, 0.5) << size;
            for (int plane = 0; plane < 2; ++plane)
                for (int n = 0; n < 3; ++n)
                    EXPECT_NEAR(f.sidelobe_dBi[plane][n], converged.sidelobe_dBi[plane][n], 0.1) << size;
            if (!within(figures(d, 1.0 / 3.0), converged)) coarser_fails = true;
        }
    EXPECT_EQ(standard, 0.25);
    EXPECT_TRUE(coarser_fails);
}

#endif

}  // namespace

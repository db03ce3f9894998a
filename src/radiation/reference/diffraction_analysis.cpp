/*
 * Runs the analysis's subreflector current computation for a design and copies its
 * single-precision currents, rescaled, into double-precision current elements. The scale comes
 * from one evaluation of the feed beam far out on the axis, compared with the Gaussian pattern's
 * on-axis normalisation. The same factor multiplies every current and, squared, the feed's power
 * flux summed through the sampled subreflector elements.
 */
#include "radiation/reference/diffraction_analysis.h"

#include "analysis/feed.h"
#include "analysis/reference/step_currents.h"
#include "constants.h"
#include "radiation/gaussian_feed.h"

#include <cmath>
#include <complex>

CurrentElements analysis_currents(const DualReflector& d, float BW_deg, float L_dB, int threads) {
    // The design as the analysis dialogue hands it on, in metres.
    const SubreflectorConic c = subreflector_conic(d);
    const AnalysisDesign design{static_cast<float>(d.DM), static_cast<float>(d.FM), static_cast<float>(c.c),
                                static_cast<float>(c.a),  static_cast<float>(d.TE), static_cast<float>(c.a + c.c),
                                static_cast<float>(d.DS)};
    const float f_GHz = static_cast<float>(static_cast<double>(C_LIGHT) / d.wavelength);
    StepWorkspace ws;
    const SubreflectorCurrents s =
        subreflector_currents(design, 1.0f, f_GHz, GaussianFeed{.BW = BW_deg, .level = L_dB}, ws, threads);
    const Feed& feed = s.setup.feed;

    // The beam's far field on the axis against the pattern's, sqrt(eta / (pi I_P)).
    const double R = 1e4 * static_cast<double>(feed.patg.bE) + 1e3 * d.wavelength;
    cfloat U, Uph;
    GAUPAN(feed, static_cast<float>(R), 0.0f, 0.0f, U, Uph);
    const double q = 2.0 * static_cast<double>(feed.k) * static_cast<double>(feed.patg.bE);
    const double target = std::sqrt(ETA_DOUBLE / (PI_DOUBLE * GaussianFeedPattern{q}.total_power()));
    // Fields scale linearly with this factor, so the currents take it once and the flux below
    // takes its square.
    const double scale = target / (std::abs(std::complex<double>(U)) * R);

    CurrentElements J;
    for (const PointRecord& p : s.points) {
        J.x.push_back(p.pos[0]);
        J.y.push_back(p.pos[1]);
        J.z.push_back(p.pos[2]);
        J.Jx.push_back(scale * std::complex<double>(p.J[0]));
        J.Jy.push_back(scale * std::complex<double>(p.J[1]));
        J.Jz.push_back(scale * std::complex<double>(p.J[2]));
        // flux of the beam through the element: |E|^2 / (2 eta0) (r^ . -n) dA
        const double dx = p.pos[0] - feed.F[0], dy = p.pos[1] - feed.F[1], dz = p.pos[2] - feed.F[2];
        const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
        cfloat Eth, Eph;
        GAUPAN(feed, static_cast<float>(r), static_cast<float>(std::acos(dz / r)), static_cast<float>(std::atan2(dy, dx)),
               Eth, Eph);
        const double E2 = std::norm(std::complex<double>(Eth)) + std::norm(std::complex<double>(Eph));
        // The cosine between the ray from the feed point F and the inward normal -n; an element
        // seen from behind adds negative flux.
        const double rn = -(dx * p.normal[0] + dy * p.normal[1] + dz * p.normal[2]) / r;
        J.flux += scale * scale * E2 / (2.0 * static_cast<double>(ETA0)) * rn * p.dA;
    }
    return J;
}

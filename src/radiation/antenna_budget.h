#pragma once
#include <functional>
#include <limits>
#include <vector>

#include "radiation/antenna.h"
#include "radiation/budget.h"

// The budget of one antenna (budget.h's models) from what radiate() gave
// for it: the report's cells and the module's figures, one function for
// both.  No I/O.
//
// Which spillovers and gain: where the physical optics ran, its
// subreflector and main spillovers and its gain; else the aperture method's
// subreflector spillover 1 - (spillover efficiency), no main spillover and
// the aperture method's gain.  The surface loss (Ruze) is taken off the
// gain for G/T only.
// The envelope: for a main reflector of ENVELOPE_MIN_WAVELENGTHS to
// ENVELOPE_MAX_WAVELENGTHS across (budget.h), over the pattern's samples (RadiateOptions::envelope carries them
// out to 20 degrees): the larger of the PO's E- and H-plane gains where
// they were computed at every sample, else the aperture method's gain.

struct BudgetInputs {
    SkyModel sky;
    double elevation_deg = 90;
    double receiver_K = 0;
    bool surface = false;               // rms given
    double rms_main = 0, rms_sub = 0;   // in the antenna's length unit
    std::vector<double> elevations_deg;  // T_A and G/T also at these
};

struct AntennaBudget {
    static constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
    double T_A = NONE;             // K, at BudgetInputs::elevation_deg
    double g_over_t_dBK = NONE;
    double surface_loss_dB = NONE;  // NaN without rms
    double rms_tenth = NONE;       // combined rms for 0.1 dB, the antenna's length unit
    bool envelope_checked = false;  // envelope_size (budget.h), with samples
    EnvelopeMargin envelope{NONE, NONE, NONE};
    std::vector<double> T_A_at, g_over_t_at;  // at BudgetInputs::elevations_deg
    double gain_dBi = NONE;                   // the gain G/T takes (before the surface loss)
    double DM_wavelengths = NONE;
    double sub_spillover = NONE, main_spillover = NONE;
};

// The feed's power pattern P(t) = (|A_E|^2 + |A_H|^2) / 2, t in radians.
std::function<double(double)> feed_power_pattern(const Antenna& a);

// The gain the envelope is checked against at each of r.aperture's samples
// (dBi): the PO's larger plane where computed, else the aperture method's.
std::vector<double> envelope_gain_samples(const Radiation& r);

AntennaBudget antenna_budget(const Antenna& a, const Radiation& r, const BudgetInputs& in);

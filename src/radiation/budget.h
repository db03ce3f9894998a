#pragma once
#include <functional>
#include <span>

// What decides a receive antenna beyond its gain: its noise temperature and
// G/T, the gain lost to surface errors, and the margin to the sidelobe
// envelope of satellite earth stations.  Double precision, no I/O.
//
// Sky and ground
// --------------
// A direction at elevation e > 0 sees an isothermal slab of atmosphere of
// zenith opacity tau (nepers) in front of the cosmic background, with the
// flat-earth air mass 1 / sin e (radiative transfer through a uniform slab:
// Kraus, "Radio Astronomy", 2nd ed., section 3.6, or Wilson, Rohlfs and
// Huettemeister, "Tools of Radio Astronomy", section 1.6):
//     T_sky(e) = T_cmb exp(-tau / sin e) + T_atm (1 - exp(-tau / sin e)),
// T_cmb = 2.725 K, T_atm = 275 K; a direction at or below the horizon
// (e <= 0) sees the ground at T_ground.  The antenna's axis points at
// elevation El; the direction at angle a off the axis and azimuth b about it
// (b = 0 towards the zenith) has
//     sin e = sin El cos a + cos El sin a cos b,
// and Tbar(a) is the brightness averaged over b.
//
// Where the feed's power goes (fractions of the power the feed radiates):
// s_sub passes the subreflector and leaves in the feed's own directions, a =
// t, weighted by the feed's azimuthal mean power pattern P(t) between TE and
// pi; s_main passes the main reflector and leaves along the shadow boundary
// of its rim, a = pi - thetaM (tan(thetaM/2) = DM / (4 FM)); everything
// else sees the sky on the axis:
//     T_A = (1 - s_sub - s_main) T_sky(El)
//           + s_sub integral_TE^pi Tbar(t) P(t) sin t dt / integral_TE^pi P(t) sin t dt
//           + s_main Tbar(pi - thetaM).
// Left out: the orientation of the feed's E-plane to the horizon (P is the
// azimuthal mean), the loss and noise of the reflectors, the scattering by
// struts, the sidelobes of the main beam beyond what the spillovers carry.
//
// Surface tolerance (Ruze, Proc. IEEE 54, 1966): effective (half path
// length) rms errors sigma of the main reflector and the subreflector cost
//     L = 10 log10(e) (4 pi / lambda)^2 (sigma_main^2 + sigma_sub^2) dB;
// 0.1 dB is lost at the combined rms lambda sqrt(0.01 ln 10) / (4 pi).
//
// Sidelobe envelope: 29 - 25 log10(theta) dBi for theta_min <= theta <= 20
// degrees, theta_min = max(1, 100 lambda / DM) degrees (the number 100 lambda/DM
// read as degrees, as the objective states it), the first
// segment of the earth-station design objective (Rec. ITU-R S.580-6),
// applied at every angle.

struct SkyModel {
    double zenith_opacity = 0.01;  // tau, nepers
    double ground_K = 290;
    double cmb_K = 2.725;
    double atmosphere_K = 275;
};

// T_sky(e) for e > 0, the ground at or below the horizon (e in radians).
double brightness(const SkyModel& sky, double elevation);

// Tbar(a): the brightness at a off the axis averaged over the azimuth, the
// axis at elevation El (radians), to better than 0.001 K.
double mean_brightness(const SkyModel& sky, double El, double a);

// Where the feed's power goes and what the antenna looks at.
struct NoiseBudget {
    double El = 0;              // elevation of the axis, radians
    double TE = 0;              // feed angle to the subreflector's rim, radians
    double thetaM = 0;          // main reflector's rim seen from its focus, radians
    double sub_spillover = 0;   // s_sub
    double main_spillover = 0;  // s_main
};

// T_A in kelvin; `P` is the feed's power pattern (any scale) at t in radians.
double antenna_temperature(const SkyModel& sky, const NoiseBudget& b, const std::function<double(double)>& P);

// G/T in dB/K: gain in dBi, the surface loss in dB, the receiver's noise
// temperature in kelvin.
double g_over_t_dBK(double gain_dBi, double surface_loss_dB, double T_A, double T_receiver);

// Ruze loss in dB (lengths in one unit), and the combined rms that costs 0.1 dB.
double surface_loss_dB(double wavelength, double rms_main, double rms_sub);
double rms_for_tenth_dB(double wavelength);

// The margin of a pattern to the envelope: the smallest 29 - 25 log10(theta)
// - G(theta) over the samples within theta_min <= theta <= 20 degrees and
// at theta_min itself (G interpolated linearly in dB between samples),
// and where it occurs; NaN when the samples do not reach theta_min.
// The envelope is checked for main reflectors of at least this many
// wavelengths, out to ENVELOPE_MAX_DEG; and of at most
// ENVELOPE_MAX_WAVELENGTHS: the pattern sampled at a twentieth of the
// beamwidth out to 20 degrees costs the square of the size (some 10,000
// samples of a 4,000-node quadrature at 1,000 wavelengths, a few seconds;
// the margin alone takes the few hundred samples that can decide it,
// antenna_pattern's mask).
inline constexpr double ENVELOPE_MIN_WAVELENGTHS = 50;
inline constexpr double ENVELOPE_MAX_WAVELENGTHS = 1000;
inline bool envelope_size(double DM_wavelengths) {
    return DM_wavelengths >= ENVELOPE_MIN_WAVELENGTHS && DM_wavelengths <= ENVELOPE_MAX_WAVELENGTHS;
}
inline constexpr double ENVELOPE_MAX_DEG = 20;
struct EnvelopeMargin {
    double margin_dB = 0;
    double worst_deg = 0;
    double theta_min_deg = 0;
};
double envelope_theta_min_deg(double DM_wavelengths);
double envelope_dBi(double theta_deg);
EnvelopeMargin envelope_margin(std::span<const double> theta_deg, std::span<const double> gain_dBi,
                               double DM_wavelengths);

#pragma once
#include <complex>
#include <span>
#include <vector>

#include "radiation/aperture.h"
#include "radiation/diffraction.h"

// The radiation's test instruments: what the tests and the benchmark use to
// check the far field against closed forms and conservation laws, and the
// programs never run.

// The same from samples G[i] at increasing x[i] (x[0] = 0), refined by a
// parabola through the three samples around each minimum and maximum and by
// linear interpolation in decibels at the half-power point.
PatternFeatures analyse_sampled_pattern(std::span<const double> x, std::span<const double> G);

// G(0) / (pi DM / lambda)^2: the aperture efficiency, 2 A(0)^2 / W.
double aperture_efficiency(const AperturePattern& p);

// The currents' field at the radii of `f` from every pair, every component
// of E into f and, into H, the magnetic field
//     H(P) = (1 / 4 pi) sum (1/R + j k) exp(-j k R)/R (J x R^) dA
// on the cuts phi = 0 and 90 degrees (radiate_to_main sums half the pairs
// and only the components the reflection reads).
struct MainReflectorH {
    std::vector<std::complex<double>> H0[3], H90[3];
};
void radiate_to_main_eh(const DualReflector& d, const CurrentElements& J, int threads, MainReflectorField& f,
                        MainReflectorH& H);

// The Poynting flux of E, H into the main reflector: over the annulus and
// over the blocked centre, pi integral (S(0) + S(90)) dS/dA rho drho with
// S = Re(E x H*) . (-n^) / 2 on each cut.
struct MainReflectorFlux {
    double annulus = 0, centre = 0;
};
MainReflectorFlux poynting_flux_on_main(const DualReflector& d, const MainReflectorField& f, const MainReflectorH& H);

// The subreflector's geometrical-optics field instead: the spherical wave
// from the main focus that the aperture-field method assumes.
void geometrical_optics_on_main(const DualReflector& d, MainReflectorField& f);

// Far-field power of feed plus currents between theta0 and theta1 off +z
// (Gauss-Legendre panels of at most `panel` radians); outside the main
// reflector's cone: theta0 = 0, theta1 = pi - thetaM.
double far_field_power(const DualReflector& d, const CurrentElements& J, double theta0, double theta1, double panel,
                       int threads);

#pragma once
#include <complex>
#include <functional>
#include <span>
#include <vector>

// Gauss-Legendre quadrature and the composite rules built on it, in double
// precision: the one rule behind the aperture integrals (aperture.h) and the
// radial and angular integrals of the diffraction (diffraction.h).
//
// The n-point rule on [-1, 1] integrates polynomials of degree 2n - 1
// exactly (Abramowitz and Stegun, 25.4.29): its nodes x_i are the zeros of
// the Legendre polynomial P_n, found by Newton's method from
// cos(pi (i + 3/4) / (n + 1/2)), and its weights are
//     w_i = 2 / ((1 - x_i^2) P_n'(x_i)^2),
// with P_n by the three-term recurrence
//     m P_m(x) = (2m - 1) x P_(m-1)(x) - (m - 1) P_(m-2)(x).
// The rule is symmetric: the negative nodes are the positive ones negated.

// The n-point rule on [-1, 1], nodes increasing (n >= 1).
struct LegendreRule {
    std::vector<double> x, w;
};
LegendreRule legendre_rule(int n);

// Gauss-Legendre nodes and weights on [a, b], n points, nodes increasing.
void gauss_legendre(int n, double a, double b, std::vector<double>& x, std::vector<double>& w);

// The number of equal panels of a composite rule on [a, b] none wider than h
// (0 when b <= a).
int panel_count(double a, double b, double h);

// The composite rule of n equal panels of `order` points on [a, b]: its
// nodes and weights appended to x and w.
void gauss_legendre_panels(double a, double b, int n, int order, std::vector<double>& x, std::vector<double>& w);

// ---------------------------------------------------------------------------
// Quadrature of an axisymmetric aperture integral
//     A(u) = integral from r0 to r1 of E(r) J0(u r) r dr,   0 <= u <= u_max.
// Composite Gauss-Legendre: panels of 12 points, none wider than half a
// period of J0(u_max r) (pi / u_max), bisected further where the field
// itself needs it.  Converged to about 1e-13 of the integral of |E| r for
// every u up to u_max.
struct ApertureQuadrature {
    std::vector<double> r;  // nodes, increasing
    std::vector<double> w;  // weights, the r of r dr included
    double u_max = 0;       // the largest u the rule is built for
};

// The rule for [r0, r1] and u up to u_max.  `field`, when given, is E(r):
// panels where a 12-point rule and its two halves disagree on the integral
// of |E| r are bisected (a narrow illumination).  An empty rule when
// r1 <= r0.
ApertureQuadrature aperture_quadrature(double r0, double r1, double u_max,
                                       const std::function<double(double)>& field = {});

// A(u) from the field's values at the rule's nodes (field.size() == rule.r.size()).
// J0 is glibc's j0.
double aperture_integral(const ApertureQuadrature& rule, std::span<const double> field, double u);
std::complex<double> aperture_integral(const ApertureQuadrature& rule, std::span<const std::complex<double>> field,
                                       double u);

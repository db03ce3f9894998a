#include "report/efficiency.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "constants.h"

namespace {

// phi_n(z) = integral from 0 to 1 of s^n exp(-z s) ds for n = 0, 1, 2.
// Near z = 0 the upward recursion cancels, so a power series is used there.
struct Phi {
    double p0, p1, p2;
};

Phi phi(double z) {
    if (std::fabs(z) < 2) {
        // sum over k of (-z)^k / (k! (n + k + 1)); 40 terms reach 2^40/40!.
        Phi r{0, 0, 0};
        double term = 1;  // (-z)^k / k!
        for (int k = 0; k < 40; ++k) {
            r.p0 += term / (k + 1);
            r.p1 += term / (k + 2);
            r.p2 += term / (k + 3);
            term *= -z / (k + 1);
        }
        return r;
    }
    double e = std::exp(-z);
    double p0 = -std::expm1(-z) / z;
    double p1 = (p0 - e) / z;
    double p2 = (2 * p1 - e) / z;
    return {p0, p1, p2};
}

bool read_number(const std::string& s, double& v) {
    const char* b = s.c_str();
    while (*b == ' ') ++b;
    if (!*b) return false;
    char* end = nullptr;
    v = std::strtod(b, &end);
    while (*end == ' ') ++end;
    return *end == '\0' && std::isfinite(v);
}

std::string fmt(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Shortest text of a value as typed: 10, 10.5, 0.25.
std::string shortest(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

}  // namespace

PatternIntegrals gaussian_integrals(double q, double x) {
    double s = std::sin(x / 2);
    double u = 2 * s * s;  // 1 - cos x without cancellation at small x
    Phi a = phi(q * u / 2), p = phi(q * u);
    return {u / 2 * a.p0, u / 4 * (4 * p.p0 - 4 * u * p.p1 + u * u * p.p2)};
}

double blockage_angle(double TE, double DS, double DM) {
    return std::min(TE, 2 * std::atan(DS / DM * std::tan(TE / 2)));
}

Efficiency efficiency_from_integrals(double TE, PatternIntegrals at_TE, PatternIntegrals at_tb, double total_power) {
    Efficiency e{};
    double t = std::tan(TE / 2);
    e.spillover = at_TE.power / total_power;
    e.taper = 2 / (t * t) * at_TE.amplitude * at_TE.amplitude / at_TE.power;
    double unshaded = 1 - at_tb.amplitude / at_TE.amplitude;
    e.blockage = unshaded * unshaded;
    e.aperture = e.spillover * e.taper * e.blockage;
    return e;
}

Efficiency gaussian_efficiency(double q, double TE, double DS, double DM) {
    double tb = blockage_angle(TE, DS, DM);
    return efficiency_from_integrals(TE, gaussian_integrals(q, TE), gaussian_integrals(q, tb),
                                     gaussian_integrals(q, PI_DOUBLE).power);
}

std::string describe_feed(const FeedChoice& f) {
    if (f.kind == FeedChoice::EdgeTaper)
        return "Gaussian feed with an edge taper of " + shortest(f.taper_dB) +
               " dB at each row's feed angle TE (the beam follows TE from row to row)";
    return "one Gaussian horn for every row: beamwidth " + shortest(f.BW_deg) + " degrees at " +
           shortest(std::fabs(f.level_dB)) +
           " dB (pattern exponent q = 2kb = " + fmt(q_of_beamwidth(f.BW_deg, f.level_dB), 3) + ")";
}

bool parse_edge_taper(const std::string& text, FeedChoice& f, std::string& why) {
    double t = 0;
    if (!read_number(text, t) || t < 0) {
        why = "--edge-taper needs a number of decibels, 0 or more, found \"" + text + "\"";
        return false;
    }
    f = FeedChoice{};
    f.kind = FeedChoice::EdgeTaper;
    f.taper_dB = t;
    return true;
}

bool parse_horn(const std::string& text, FeedChoice& f, std::string& why) {
    size_t comma = text.find(',');
    double bw = 0, level = 0;
    if (comma == std::string::npos || !read_number(text.substr(0, comma), bw) ||
        !read_number(text.substr(comma + 1), level)) {
        why = "--feed needs BW,LEVEL: the full beamwidth in degrees and the level in dB at half of it, found \"" +
              text + "\"";
        return false;
    }
    if (!(bw > 0 && bw < 360)) {
        why = "--feed " + text + ": the beamwidth must lie between 0 and 360 degrees";
        return false;
    }
    double q = q_of_beamwidth(bw, level);
    if (!(q >= 0)) {
        // The obliquity factor (1 + cos t)/2 alone is already this far down.
        double obliquity_dB = obliquity_loss_of_beamwidth(bw);
        why = "--feed " + text + ": no Gaussian beam is only " + shortest(std::fabs(level)) + " dB down at " +
              shortest(bw / 2) + " degrees; the obliquity factor alone gives " + fmt(obliquity_dB, 2) + " dB there";
        return false;
    }
    f = FeedChoice{};
    f.kind = FeedChoice::Horn;
    f.BW_deg = bw;
    f.level_dB = level;
    return true;
}

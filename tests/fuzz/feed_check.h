#pragma once
// What must hold for any text given to the feed pattern readers: the fuzz
// target over them and the replay of its findings and seeds run the same
// checks.  Each reader (the CSV table, the cut file, the one that tells
// them apart) either fails with one line naming the file, or gives samples
// from 0 up to 180 degrees, finite, whose interpolated pattern carries
// finite positive power; the factors of a feed of at most 400 samples over a
// 30-degree cone lie in [0, 1] (the blockage factor at least 0) and its
// phase centre is within range; a uniform table written as a cut file reads
// back to ten digits.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "radiation/feed_files.h"
#include "radiation/feed_patterns.h"

namespace feed_check {

inline bool finite(const std::complex<double>& v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

inline std::string holds(const FeedFile& f, const std::string& name) {
    if (!f.ok) {
        if (f.error.rfind(name + ": ", 0) != 0) return "error without the file's name: " + f.error;
        if (f.error.find('\n') != std::string::npos) return "error of more than one line: " + f.error;
        return {};
    }
    const SampledFeed& s = f.feed;
    std::size_t n = s.angle_deg.size();
    if (n < 3 || s.angle_deg[0] != 0 || s.angle_deg.back() > 180) return "samples out of range";
    if (s.E.size() != n || s.H.size() != n || s.t.size() != n || s.E_dB.size() != n || s.H_phase.size() != n)
        return "samples of different lengths";
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && !(s.angle_deg[i] > s.angle_deg[i - 1])) return "angles that do not increase";
        if (!finite(s.E[i]) || !finite(s.H[i]) || !std::isfinite(s.E_dB[i] + s.H_dB[i] + s.E_phase[i] + s.H_phase[i]))
            return "a value that is not finite";
        if (s.E_dB[i] > 1e-9 || s.H_dB[i] > 1e-9 || s.E_dB[i] < -SAMPLED_FLOOR_dB || s.H_dB[i] < -SAMPLED_FLOOR_dB)
            return "a level outside the floor and the peak";
    }
    for (const std::string& w : f.warnings)
        if (w.rfind(name, 0) != 0 || w.find('\n') != std::string::npos) return "bad warning: " + w;
    double W = sampled_whole_power(s);
    if (!(W > 0) || !std::isfinite(W)) return "whole power not finite and positive";
    for (double t : {0.0, 0.01, 0.3, 1.0, 3.0})
        if (!finite(sampled_value(s, t).E) || !finite(sampled_value(s, t).H))
            return "a value between samples not finite";
    if (n <= 400) {
        const double TE = 30 * 3.14159265358979323846 / 180;
        FeedPattern p = sampled_pattern(s);
        FeedEfficiency e = feed_efficiency(p, W, TE, 0.1);
        // The blockage factor may exceed 1 (a blocked centre out of phase
        // with the rest); the aperture efficiency may not.
        for (double v : {e.spillover, e.polarisation, e.taper, e.phase, e.aperture})
            if (!std::isnan(v) && !(v >= 0 && v <= 1 + 1e-9)) return "a factor outside [0, 1]";
        if (!std::isnan(e.blockage) && !(e.blockage >= 0)) return "a negative blockage factor";
        PhaseCentre pc = phase_centre(p, TE);
        if (pc.ok && !(std::fabs(pc.d) <= PHASE_CENTRE_RANGE)) return "phase centre out of range";
    }
    // A uniform table round-trips through the cut-file writer.
    double step = s.angle_deg[1];
    bool uniform = true;
    for (std::size_t i = 0; i < n; ++i) uniform = uniform && s.angle_deg[i] == static_cast<double>(i) * step;
    if (uniform) {
        FeedFile back = read_cut_file(write_cut_file("feed", step, s.E, s.H), "back");
        if (!back.ok) return "the writer's file does not read back: " + back.error;
        double top = 0;
        for (std::size_t i = 0; i < n; ++i) top = std::max({top, std::abs(s.E[i]), std::abs(s.H[i])});
        for (std::size_t i = 0; i < n; ++i)
            if (std::abs(back.feed.E[i] - s.E[i]) > 1e-9 * top || std::abs(back.feed.H[i] - s.H[i]) > 1e-9 * top)
                return "the writer's file reads back other values";
    }
    return {};
}

// "" when every reader holds together on the text, else what failed.
inline std::string feed_files_hold_together(std::string_view text) {
    if (std::string e = holds(read_feed_csv(text, "f.csv"), "f.csv"); !e.empty()) return "csv: " + e;
    if (std::string e = holds(read_cut_file(text, "f.cut"), "f.cut"); !e.empty()) return "cut: " + e;
    if (std::string e = holds(read_feed_file(text, "f"), "f"); !e.empty()) return "either: " + e;
    return {};
}

}  // namespace feed_check

#include "dialogue/analysis_dialogue.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "constants.h"
#include "dialogue/range.h"
#include "dialogue/sweep_warnings.h"

namespace {

void feed_pattern(DriverSettings& s) {
    s.Q = pattern_exponent(s.BW, s.L);
    s.G = analytic_gain(s.Q);
}

// Under a bound on the electrical size (RunLimits), whether a step at f GHz
// may analyse a subreflector of diameter DS (user's unit).  Without a bound,
// or for a size that is not a number, always.
bool size_allowed(const Console& c, float DS, float unit_factor, float f) {
    const float bound = c.limits.max_electrical_size;
    return bound <= 0.0f || !(std::fabs(DS * unit_factor * f / C_LIGHT) > bound);
}

}  // namespace

void SUBRRF(Console& c, DriverSettings& s, const DesignSet& d) {
    prompt(c, " Enter units: 1 in, 2 cm, 3 ft, 4 m, 5 wavelengths ");
    s.unit = read_choice(c, {1, 5, "unit", "lengths are taken as metres"});
    // A code outside the table is taken as metres.
    const int code = (s.unit >= 1 && s.unit <= 5) ? s.unit : 4;
    const float unit_factor = METRES_PER_UNIT[code - 1];
    if (code < 5)
        file_line(c, std::string(UNITS_LABEL) + std::string(UNIT_NAMES[code - 1]));
    else
        file_line(c, WAVELENGTHS_LINE);

    const AnalysisDesign design{d.DM, d.FM, d.FS, d.A, d.TE, d.LS, d.DS};
    for (;;) {
        con_line(c, " Enter 0 return");
        con_line(c, "       1 vary frequency");
        con_line(c, "       2 vary feed beamwidth");
        prompt(c, "       3 vary feed edge taper ");
        s.kind = read_choice(c, {0, 3, "sweep", "the menu comes back"});
        if (s.kind == 0) return;
        // Any other number offers the menu again.
        if (s.kind < 1 || s.kind > 3) continue;

        if (s.kind == 2 || s.kind == 3) {
            prompt(c, " Enter frequency (GHz) ");
            s.f = read_real(c);
            file_line(c, labelled(FREQUENCY_LINE, s.f));
        }
        if (s.kind == 1) {
            con_line(c, " Enter 1 feed beamwidth ");
            prompt(c, "       2 feed edge taper ");
            s.feed = read_choice(c, {1, 2, "feed choice",
                                     s.feed_described ? "the feed of the sweep before is kept"
                                                      : "no feed has been described yet"});
            if (s.feed == 1) {
                prompt(c, " Enter beamwidth, beamwidth level ");
                float v[2];
                read_reals(c, v, 2);
                s.BW = v[0];
                s.L = v[1];
            } else if (s.feed == 2) {
                prompt(c, " Enter edge taper dB ");
                s.L = read_real(c);
                s.BW = 2.0f * d.TE / DEG_TO_RAD;
            }
            if (s.feed == 1 || s.feed == 2) {
                s.feed_described = true;
                feed_pattern(s);
                file_line(c, labelled(FEED_BEAMWIDTH, s.BW) + labelled(FEED_LEVEL, s.L) +
                                 labelled(FEED_GAIN, 10.0f * std::log10(s.G)));
            }
            prompt(c, " Enter frequency (GHz) start,stop,step ");
        } else if (s.kind == 2) {
            prompt(c, " Enter beamwidth level dB ");
            s.L = read_real(c);
            file_line(c, labelled(LEVEL_LINE, s.L));
            prompt(c, " Enter beamwidth  start,stop,step ");
        } else {
            prompt(c, " Enter edge taper dB start,stop,step ");
        }

        float r[3];
        read_reals(c, r, 3);
        s.start = r[0];
        s.stop = r[1];
        s.step = r[2];
        if (s.step == 0.0f) {
            warn_range(c, s.start, s.stop, s.step, 0);
            continue;
        }
        s.N = step_count(s.start, s.stop, s.step);
        warn_range(c, s.start, s.stop, s.step, s.N);

        if (s.kind != 1) s.feed_described = true;  // every row sets the feed

        const std::string_view header = ANALYSIS_HEADINGS[s.kind - 1];
        file_line(c, "");
        file_line(c, header);
        file_line(c, "");
        con_line(c, "");
        con_line(c, header);
        con_line(c, "");
        SweepWarnings warned;
        for (long i = 1; i <= s.N && row_allowed(c); ++i) {
            float x = s.start + static_cast<float>(i - 1) * s.step;
            if (s.kind == 1) {
                s.f = x;
            } else if (s.kind == 2) {
                s.BW = x;
                feed_pattern(s);
            } else {
                s.L = x;
                s.BW = 2.0f * d.TE / DEG_TO_RAD;
                feed_pattern(s);
            }
            if (!size_allowed(c, d.DS, unit_factor, s.f)) break;
            warn_sweep_row(c, warned, {i, s.f, code, unit_factor, d.DS, d.T, s.BW, s.L, s.feed_described});
            StepResult res = analysis_step(design, unit_factor, code == 5, s.f, s.BW, s.L, s.feed_model, s.file);
            const std::string row = fixed(x, ANALYSIS_ROW[0]) + fixed(res.po_rl, ANALYSIS_ROW[1]) +
                                    fixed(res.go_rl, ANALYSIS_ROW[2]) + fixed(res.gain, ANALYSIS_ROW[3]);
            con_line(c, row);
            file_line(c, row);
            flush(c);  // each row shows as soon as its step is done
        }
    }
}

#include "dialogue/analysis_dialogue.h"

#include <cmath>
#include <string>

#include "analysis/step.h"
#include "constants.h"
#include "dialogue/interrupt.h"
#include "dialogue/range.h"
#include "dialogue/sweep_warnings.h"

namespace {

// The length unit of the design: its code (1 to 5, 5 wavelengths) and the
// metres per unit.
struct LengthUnit {
    int code;
    float metres;
};

// The unit prompt; a code outside the table is taken as metres.
LengthUnit read_unit(Console& c, DriverSettings& s) {
    prompt(c, " Enter units: 1 in, 2 cm, 3 ft, 4 m, 5 wavelengths ");
    s.unit = read_choice(c, {1, 5, "unit", "lengths are taken as metres"});
    const int code = (s.unit >= 1 && s.unit <= 5) ? s.unit : 4;
    if (code < 5)
        file_line(c, std::string(UNITS_LABEL) + std::string(UNIT_NAMES[code - 1]));
    else
        file_line(c, WAVELENGTHS_LINE);
    return {code, METRES_PER_UNIT[code - 1]};
}

// The feed whose beamwidth is the design's feed angle, at the edge taper L.
GaussianFeed edge_taper_feed(const DesignSet& d, float L) { return row_feed(SweepKind::edge_taper, {}, d.TE, L); }

// What the sweep menu asks for next.
enum class MenuAnswer {
    leave,  // 0: back to the main loop
    again,  // the menu once more (a kind outside the menu, a step of 0)
    sweep,  // run the sweep now in s
};

// The sweep menu: the kind, what it needs (frequency, feed, level) and the
// range; writes their lines to vantorel.out.
MenuAnswer read_sweep(Console& c, DriverSettings& s, const DesignSet& d) {
    con_line(c, " Enter 0 return");
    con_line(c, "       1 vary frequency");
    con_line(c, "       2 vary feed beamwidth");
    prompt(c, "       3 vary feed edge taper ");
    s.kind = read_choice(c, {0, 3, "sweep", "the menu comes back"});
    if (s.kind == 0) return MenuAnswer::leave;
    if (s.kind < 1 || s.kind > 3) return MenuAnswer::again;

    if (s.kind == 2 || s.kind == 3) {
        prompt(c, " Enter frequency (GHz) ");
        s.f = read_real(c, "frequency");
        file_line(c, labelled(FREQUENCY_LINE, s.f));
    }
    if (s.kind == 1) {
        con_line(c, " Enter 1 feed beamwidth ");
        prompt(c, "       2 feed edge taper ");
        s.feed_choice =
            read_choice(c, {1, 2, "feed choice",
                            s.feed_described ? "the feed of the sweep before is kept" : "no feed has been described yet"});
        if (s.feed_choice == 1) {
            prompt(c, " Enter beamwidth, beamwidth level ");
            float v[2];
            read_reals(c, v, 2, "beamwidth and beamwidth level");
            s.feed = {v[0], v[1]};
        } else if (s.feed_choice == 2) {
            prompt(c, " Enter edge taper dB ");
            const float L = read_real(c, "edge taper");
            s.feed = edge_taper_feed(d, L);
        }
        if (s.feed_choice == 1 || s.feed_choice == 2) s.feed_described = true;
        if (s.feed_choice == 1 || s.feed_choice == 2)
            file_line(c, labelled(FEED_BEAMWIDTH, s.feed.BW) + labelled(FEED_LEVEL, s.feed.level) +
                             labelled(FEED_GAIN, 10.0f * std::log10(analytic_gain(s.feed))));
        prompt(c, " Enter frequency (GHz) start,stop,step ");
    } else if (s.kind == 2) {
        prompt(c, " Enter beamwidth level dB ");
        s.feed.level = read_real(c, "beamwidth level");
        file_line(c, labelled(LEVEL_LINE, s.feed.level));
        prompt(c, " Enter beamwidth  start,stop,step ");
    } else {
        prompt(c, " Enter edge taper dB start,stop,step ");
    }

    float r[3];
    read_reals(c, r, 3, s.kind == 1 ? "frequency range" : s.kind == 2 ? "beamwidth range" : "edge taper range");
    s.start = r[0];
    s.stop = r[1];
    s.step = r[2];
    if (s.step == 0.0f) {
        warn_range(c, s.start, s.stop, s.step, 0);
        return MenuAnswer::again;
    }
    s.N = step_count(s.start, s.stop, s.step);
    warn_range(c, s.start, s.stop, s.step, s.N);
    if (s.kind != 1) s.feed_described = true;  // every row of the sweep sets the feed
    return MenuAnswer::sweep;
}

// Under a bound on the electrical size (RunLimits), whether a step at f GHz
// may analyse a subreflector of diameter DS (user's unit).  Without a bound,
// or for a size that is not a number, always.
bool size_allowed(const Console& c, float DS, float unit_factor, float f) {
    const float bound = c.limits.max_electrical_size;
    return bound <= 0.0f || !(std::fabs(DS * unit_factor * f / C_LIGHT) > bound);
}

// The swept quantity at the value x: the frequency, the feed's beamwidth, or
// its edge taper (the beamwidth then the design's feed angle).
void set_swept_value(DriverSettings& s, const DesignSet& d, float x) {
    const SweepKind kind = static_cast<SweepKind>(s.kind);
    if (kind == SweepKind::frequency) s.f = x;
    s.feed = row_feed(kind, s.feed, d.TE, x);
}

// The table of the sweep: heading, then a row per swept value, each shown as
// soon as its step is done.
void run_sweep(Console& c, DriverSettings& s, const DesignSet& d, const LengthUnit& unit) {
    const std::string_view header = ANALYSIS_HEADINGS[s.kind - 1];
    file_line(c, "");
    file_line(c, header);
    file_line(c, "");
    con_line(c, "");
    con_line(c, header);
    con_line(c, "");

    const AnalysisDesign design{d.DM, d.FM, d.FS, d.A, d.TE, d.LS, d.DS};
    SweepWarnings given;  // each once a sweep
    // At a terminal, Ctrl-C ends the sweep after the row in hand.
    const SweepInterrupt interrupt(static_cast<bool>(c.terminal));
    for (long i = 1; i <= s.N && row_allowed(c); ++i) {
        const float x = s.start + static_cast<float>(i - 1) * s.step;
        set_swept_value(s, d, x);
        if (!size_allowed(c, d.DS, unit.metres, s.f)) break;
        warn_sweep_row(c, given, {i, s.f, unit.code, unit.metres, d.DS, d.T, s.feed, s.feed_described});
        const StepResult res = analysis_step(design, unit.metres, unit.code == 5, s.f, s.feed, s.file, s.workspace);
        const std::string row = fixed(x, ANALYSIS_ROW[0]) + fixed(res.po_rl, ANALYSIS_ROW[1]) +
                                fixed(res.go_rl, ANALYSIS_ROW[2]) + fixed(res.gain, ANALYSIS_ROW[3]);
        con_line(c, row);
        file_line(c, row);
        flush(c);
        if (interrupt.requested()) break;
    }
}

}  // namespace

void SUBRRF(Console& c, DriverSettings& s, const DesignSet& d) {
    const LengthUnit unit = read_unit(c, s);
    for (;;) {
        const MenuAnswer answer = read_sweep(c, s, d);
        if (answer == MenuAnswer::leave) return;
        if (answer == MenuAnswer::sweep) run_sweep(c, s, d, unit);
    }
}

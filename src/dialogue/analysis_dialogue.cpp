#include "dialogue/analysis_dialogue.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "dialogue/session.h"

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;

struct Unit {
    const char* name;   // echoed after " Length units:"
    float factor;       // metres per length unit
};
const Unit UNITS[5] = {{" in.", 0.0254f}, {" cm.", 0.01f}, {" ft.", 0.3048f}, {" m. ", 1.0f}, {nullptr, 1.0f}};

const char* const SWEEP_HEADERS[3] = {
    " Frequency  PO Rtn Ls GO Rtn Ls  Gain dB",
    " Beamwidth  PO Rtn Ls GO Rtn Ls  Gain dB",
    " Edge Taper PO Rtn Ls GO Rtn Ls  Gain dB",
};

void feed_pattern(DriverSettings& s) {
    s.Q = pattern_exponent(s.BW, s.L);
    s.G = analytic_gain(s.Q);
}

// Under a bound on the electrical size (RunLimits), whether a step at f GHz
// may analyse a subreflector of diameter DS (user's unit).  Without a bound,
// or for a size that is not a number, always.
bool size_allowed(const Console& c, float DS, float unit_factor, float f) {
    const float bound = c.limits.max_electrical_size;
    return bound <= 0.0f || !(std::fabs(DS * unit_factor * f / 0.2997925f) > bound);
}

}  // namespace

void SUBRRF(Console& c, DriverSettings& s, float DM, float FM, float FS, float A, float TE, float /*LM*/, float LS,
            float DS, float /*DF*/, float /*LP*/) {
    prompt(c, " Enter units: 1 in, 2 cm, 3 ft, 4 m, 5 wavelengths ");
    s.unit = read_int(c);
    // A code outside the table is taken as metres.
    const int code = (s.unit >= 1 && s.unit <= 5) ? s.unit : 4;
    const Unit& unit = UNITS[code - 1];
    if (code < 5) file_line(c, std::string(" Length units:") + unit.name);
    else file_line(c, " Length: wavelengths, Normalized Frequency");

    const AnalysisDesign design{DM, FM, FS, A, TE, LS, DS};
    for (;;) {
        con_line(c, " Enter 0 return");
        con_line(c, "       1 vary frequency");
        con_line(c, "       2 vary feed beamwidth");
        prompt(c, "       3 vary feed edge taper ");
        s.kind = read_int(c);
        if (s.kind == 0) return;
        // Any other number offers the menu again.
        if (s.kind < 1 || s.kind > 3) continue;

        if (s.kind == 2 || s.kind == 3) {
            prompt(c, " Enter frequency (GHz) ");
            s.f = read_real(c);
            file_line(c, " Frequency (GHz): " + fixed(s.f, 10, 5));
        }
        if (s.kind == 1) {
            con_line(c, " Enter 1 feed beamwidth ");
            prompt(c, "       2 feed edge taper ");
            s.feed = read_int(c);
            if (s.feed == 1) {
                prompt(c, " Enter beamwidth, beamwidth level ");
                float v[2];
                read_reals(c, v, 2);
                s.BW = v[0];
                s.L = v[1];
            } else if (s.feed == 2) {
                prompt(c, " Enter edge taper dB ");
                s.L = read_real(c);
                s.BW = 2.0f * TE / DEG_TO_RAD;
            }
            if (s.feed == 1 || s.feed == 2) {
                feed_pattern(s);
                file_line(c, " Beamwidth: " + fixed(s.BW, 9, 3) + " Level dB: " + fixed(s.L, 7, 2) +
                                 " Gain dB: " + fixed(10.0f * std::log10(s.G), 7, 2));
            }
            prompt(c, " Enter frequency (GHz) start,stop,step ");
        } else if (s.kind == 2) {
            prompt(c, " Enter beamwidth level dB ");
            s.L = read_real(c);
            file_line(c, " Beamwidth level dB: " + fixed(s.L, 7, 2));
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

        const char* header = SWEEP_HEADERS[s.kind - 1];
        file_line(c, "");
        file_line(c, header);
        file_line(c, "");
        con_line(c, "");
        con_line(c, header);
        con_line(c, "");
        bool warned = false;  // about a feed that cannot exist, once a sweep
        for (long i = 1; i <= s.N && row_allowed(c); ++i) {
            float x = s.start + static_cast<float>(i - 1) * s.step;
            if (s.kind == 1) {
                s.f = x;
            } else if (s.kind == 2) {
                s.BW = x;
                feed_pattern(s);
            } else {
                s.L = x;
                s.BW = 2.0f * TE / DEG_TO_RAD;
                feed_pattern(s);
            }
            if (!size_allowed(c, DS, unit.factor, s.f)) break;
            if (!warned && !feed_exists(s.BW, s.L)) {
                warned = true;
                char loss[32];
                std::snprintf(loss, sizeof loss, "%.2f", static_cast<double>(obliquity_loss(s.BW)));
                warn(c, "no feed is " + number_text(std::fabs(s.L)) + " dB down at a beamwidth of " + number_text(s.BW) +
                            " degrees (row " + std::to_string(i) + "), where its obliquity factor alone is " + loss +
                            " dB down: such rows are not finite");
            }
            StepResult res = analysis_step(design, unit.factor, code == 5, s.f, s.BW, s.L, s.feed_model, s.file);
            std::string row = fixed(x, 10, 4) + fixed(res.po_rl, 10, 2) + fixed(res.go_rl, 10, 2) + fixed(res.gain, 9, 2);
            con_line(c, row);
            file_line(c, row);
            flush(c);   // each row shows as soon as its step is done
        }
    }
}

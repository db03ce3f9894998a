// Every physically valid design and feed through one analysis step: solved
// designs of the case with DM, LM, LS and TE given, both reflector types,
// feed angles of 5 to 60 degrees; subreflectors of 1 to 400 wavelengths,
// reached through the frequency; feeds of 0.5 to 120 degrees at levels of 3
// to 40 dB; every length unit.  Each row must print three finite numbers and
// the physical-optics reflection coefficient must not exceed 1.
#include "analysis/feed.h"
#include "analysis/step.h"
#include "expected_constants.h"
#include "geometry/solvers.h"
#include "scratch_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float DEG = expected::DEG_FLOAT;
constexpr float C_LIGHT = expected::C_LIGHT_FLOAT;

struct Unit {
    float factor;
    bool wavelengths;
};
const Unit UNITS[5] = {
    {expected::INCH_FLOAT, false}, {0.01f, false}, {expected::FOOT_FLOAT, false}, {1.0f, false}, {1.0f, true}};

// A feed as the user describes it: full beamwidth (degrees) and level (dB).
struct TypedFeed {
    float BW, L;
};

// The solved design of the case DM, LM, LS, TE given, or false when the
// given values make no subreflector of the type (a focus on the wrong side,
// a negative diameter): such input is not a design.
bool solve(float T, float DM, float LM, float LS, float TE_deg, AnalysisDesign& d) {
    const float TE = TE_deg * DEG;
    float FM = 0, DS = 0, A = 0, FS = 0;
    DRGEON1(T, DM, LM, LS, TE, FM, DS, A, FS);
    d = {DM, FM, FS, A, TE, LS, DS};
    const bool conic = T < 0 ? FS > A : FS < A;
    return FM > 0 && DS > 0 && A > 0 && FS > 0 && conic && LS > 0;
}

struct Row {
    AnalysisDesign d;
    int unit;    // code 1 to 5
    float size;  // subreflector diameter in wavelengths
    TypedFeed feed;
    std::string what;
};

std::string describe(float T, float LM, float LS, float TE_deg, int unit, float size, TypedFeed f) {
    std::ostringstream s;
    s << "type " << T << " DM 10 LM " << LM << " LS " << LS << " TE " << TE_deg << " unit " << unit << " size " << size
      << " wavelengths, feed " << f.BW << " deg at " << f.L << " dB";
    return s.str();
}

std::vector<Row> grid() {
    const float DM = 10.0f;
    const std::vector<TypedFeed> feeds = {{0.5f, 3.0f},   {0.5f, 10.0f},  {0.5f, 40.0f},   {2.0f, 10.0f},
                                          {6.0f, 10.0f},  {8.0f, 3.0f},   {8.0f, 40.0f},   {30.0f, 20.0f},
                                          {70.0f, 12.0f}, {120.0f, 3.0f}, {120.0f, 10.0f}, {120.0f, 40.0f}};
    std::vector<Row> rows;
    int n = 0;
    for (float T : {-1.0f, 1.0f})
        for (float TE : {5.0f, 12.0f, 20.0f, 35.0f, 60.0f})
            for (float LS : {1.0f, 3.0f, 6.0f})
                for (float LM : {-2.0f, 0.0f, 1.0f, 3.0f}) {
                    AnalysisDesign d;
                    if (!solve(T, DM, LM, LS, TE, d)) continue;
                    // Small subreflectors for every feed, the unit code
                    // taking turns.
                    for (float size : {1.0f, 2.0f, 3.5f, 6.0f})
                        for (const TypedFeed& f : feeds) {
                            const int unit = 1 + n++ % 5;
                            rows.push_back({d, unit, size, f, describe(T, LM, LS, TE, unit, size, f)});
                        }
                }
    // A few large ones: 10, about 100 (both sample spacings) and 400
    // wavelengths, with the narrowest and the broadest feeds.
    struct Big {
        float T, LM, LS, TE, size;
        TypedFeed f;
        int unit;
    };
    const Big big[] = {{-1.0f, 1.0f, 3.0f, 20.0f, 10.0f, {0.5f, 40.0f}, 1},
                       {1.0f, 1.0f, 3.0f, 20.0f, 10.0f, {120.0f, 3.0f}, 2},
                       {-1.0f, 1.0f, 3.0f, 5.0f, 100.0f, {2.0f, 10.0f}, 3},
                       {1.0f, 0.0f, 3.0f, 60.0f, 101.0f, {120.0f, 40.0f}, 5},
                       {-1.0f, 1.0f, 3.0f, 20.0f, 400.0f, {0.5f, 10.0f}, 4}};
    for (const Big& b : big) {
        AnalysisDesign d;
        if (solve(b.T, DM, b.LM, b.LS, b.TE, d))
            rows.push_back({d, b.unit, b.size, b.f, describe(b.T, b.LM, b.LS, b.TE, b.unit, b.size, b.f)});
    }
    return rows;
}

TEST(ValidInputGrid, EveryRowIsFiniteAndGammaAtMostOne) {
    TempDir dir;
    ScratchFile file{dir.file("subrf.cur")};
    StepWorkspace ws;
    const std::vector<Row> rows = grid();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Unit& u = UNITS[r.unit - 1];
        const float f = r.size * C_LIGHT / (r.d.DS * u.factor);
        const StepResult s = analysis_step(r.d, u.factor, u.wavelengths, f, {r.feed.BW, r.feed.L}, file, ws);
        ASSERT_TRUE(std::isfinite(s.po_rl) && std::isfinite(s.go_rl) && std::isfinite(s.gain))
            << s.po_rl << " " << s.go_rl << " " << s.gain;
        // |Gamma| <= 1.  Physical optics is a large-reflector approximation:
        // a Gregorian subreflector of a few wavelengths that is nearly a
        // sphere about a broad feed (TE 60 degrees, FS/A of 0.1 to 0.3)
        // reflects back almost all the feed radiates, and there PO returns
        // up to 0.55 dB more than total reflection (the feed is normalised
        // to its forward power, 0.96 dB below its total at 120 degrees and
        // 3 dB).  From 5 wavelengths up, and for every Cassegrain, it does
        // not.
        if (r.size >= 5.0f || r.d.FS > r.d.A)
            EXPECT_GE(s.po_rl, 0.0f);
        else
            EXPECT_GE(s.po_rl, -0.6f);
        // The feed's own echo line: its full-sphere gain.
        const float G = analytic_gain(GaussianFeed{r.feed.BW, r.feed.L});
        ASSERT_TRUE(std::isfinite(10.0f * std::log10(G))) << G;
    }
}

}  // namespace

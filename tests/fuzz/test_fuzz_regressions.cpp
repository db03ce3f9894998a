// Inputs the fuzzers found harmful, kept in tests/fuzz/regressions and
// replayed as their fuzzer ran them.  Keyboard input is run through the
// dialogue under the fuzzers' bounds: each run must end by the user's 0 or
// by one input-error line (after any warnings).  Files found by the report's
// fuzzer (report-*) are read as vantorel.out and made into the report, which
// must hold together as report_check.h asks.  Never a crash (the sanitizer
// build reports what the plain build would not).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogue/dialogue.h"
#include "fuzz_limits.h"
#include "report_check.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

bool report_input(const fs::path& p) { return p.filename().string().rfind("report-", 0) == 0; }

std::vector<fs::path> kept_inputs(bool report) {
    std::vector<fs::path> v;
    for (const auto& e : fs::directory_iterator(REGRESSIONS_DIR))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.' && report_input(e.path()) == report)
            v.push_back(e.path());
    std::sort(v.begin(), v.end());
    return v;
}

std::string contents(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(FuzzRegressions, EveryKeptInputEndsCleanly) {
    TempDir dir;
    const fs::path old = fs::current_path();
    fs::current_path(dir.path);
    for (const fs::path& p : kept_inputs(false)) {
        SCOPED_TRACE(p.filename().string());
        std::istringstream in(contents(p));
        std::ostringstream out, err;
        const int status = run_vantorel(in, out, err, FUZZ_LIMITS);
        // Warning lines may come first.
        std::string report = err.str();
        while (report.rfind("vantorel: warning: ", 0) == 0 && report.find('\n') != std::string::npos)
            report.erase(0, report.find('\n') + 1);
        if (status == 0) {
            EXPECT_EQ(report, "");
        } else {
            EXPECT_EQ(status, 2) << report;
            EXPECT_EQ(report.rfind("vantorel: input ", 0), 0u) << report;
            EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        }
    }
    fs::current_path(old);
}

// The report's findings, its seeds (the recorded sessions' output files and
// the cut and hand-edited ones).
TEST(FuzzRegressions, EveryKeptOutputFileMakesAReport) {
    std::vector<fs::path> files = kept_inputs(true);
    for (const char* dir : {SESSIONS_DIR, REPORT_SEEDS_DIR})
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".out") files.push_back(e.path());
    EXPECT_FALSE(files.empty());
    for (const fs::path& p : files) EXPECT_EQ(report_holds_together(contents(p)), "") << p;
}

// The report's bounds: the radiation of the first rows only, and no
// diffraction above the pair cap; what the bounded report does compute is
// what the program computes.  The 100-wavelength analysis (two rows, 490 and
// 508 GHz; a 96-wavelength subreflector on a 415-wavelength main reflector,
// some 5e6 pair equivalents of work) under one row and 1e6.
TEST(FuzzRegressions, ReportBoundsLimitRowsAndPairs) {
    const std::string text = contents(fs::path(SESSIONS_DIR) / "analysis-100-wavelengths.out");
    ReportData bounded = parse_vantorel_out(text), program = parse_vantorel_out(text);
    evaluate_report(bounded, FeedChoice{});
    evaluate_report(program, FeedChoice{});
    evaluate_radiation(bounded, AntennaSize{}, true, RadiationLimits{1, 1e6});
    evaluate_radiation(program, AntennaSize{}, false);
    const AnalysisTable& b = bounded.tables.at(1).a;
    const AnalysisTable& p = program.tables.at(1).a;
    ASSERT_EQ(b.rows.size(), 2u);
    EXPECT_EQ(b.rows[0].radiation.gain_dBi, p.rows[0].radiation.gain_dBi);
    EXPECT_EQ(b.rows[0].radiation.gain_samples_dBi, p.rows[0].radiation.gain_samples_dBi);
    EXPECT_TRUE(std::isfinite(p.rows[1].radiation.gain_dBi));
    EXPECT_TRUE(std::isnan(b.rows[1].radiation.gain_dBi));
    EXPECT_EQ(b.rows[0].diffraction.status, DiffractionStatus::over_pair_cap);
    EXPECT_GT(b.rows[0].diffraction.pairs, 1e6);
    // The pattern out to 20 degrees for the sidelobe envelope only up to the
    // bound's size: under 100 wavelengths, the 415-wavelength main
    // reflector's samples end at its fifth null, about a degree out.
    ReportData near = parse_vantorel_out(text);
    evaluate_report(near, FeedChoice{});
    evaluate_radiation(near, AntennaSize{}, false, RadiationLimits{1, 1e6, 100});
    EXPECT_GE(p.rows[0].radiation.angle_deg.back(), 20.0);
    EXPECT_LT(near.tables.at(1).a.rows[0].radiation.angle_deg.back(), 5.0);
    // The fuzzers' own bounds are tighter than the programs'.
    EXPECT_LT(FUZZ_REPORT_LIMITS.envelope_wavelengths, ENVELOPE_MAX_WAVELENGTHS);
    EXPECT_LT(FUZZ_REPORT_LIMITS.pair_cap, DIFFRACTION_PAIR_CAP);
    EXPECT_GT(FUZZ_REPORT_LIMITS.pattern_rows, 0);
}

}  // namespace

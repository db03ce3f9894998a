// Inputs the fuzzers found harmful, kept in tests/fuzz/regressions and
// replayed through the dialogue under the fuzzers' bounds: each run must end
// by the user's 0 or by one input-error line (after any warnings), never by
// a crash (the sanitizer build reports what the plain build would not).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogue/dialogue.h"
#include "fuzz_limits.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> kept_inputs() {
    std::vector<fs::path> v;
    for (const auto& e : fs::directory_iterator(REGRESSIONS_DIR))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') v.push_back(e.path());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(FuzzRegressions, EveryKeptInputEndsCleanly) {
    TempDir dir;
    const fs::path old = fs::current_path();
    fs::current_path(dir.path);
    for (const fs::path& p : kept_inputs()) {
        SCOPED_TRACE(p.filename().string());
        std::ifstream f(p, std::ios::binary);
        std::stringstream input;
        input << f.rdbuf();
        std::istringstream in(input.str());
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

}  // namespace

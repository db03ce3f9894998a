// The bounds on one run's work (RunLimits) that the fuzz targets and the
// replay of their findings run under: a bounded run stops early, and what
// it writes before it stops is what the unbounded run writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "files.h"
#include "temp_dir.h"

namespace {

// The lines of vantorel.out after the first line that starts with
// `heading`, from a run of `keyboard` in a fresh directory.
std::vector<std::string> rows_after(const std::string& heading, const std::string& keyboard, const RunLimits& limits) {
    TempDir dir;
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    std::istringstream in(keyboard);
    std::ostringstream out, err;
    EXPECT_EQ(run_vantorel(in, out, err, limits), 0) << err.str();
    std::filesystem::current_path(old);
    std::vector<std::string> lines = split_lines(read_file(dir.path / "vantorel.out")), rows;
    bool after = false;
    for (const std::string& l : lines) {
        if (after && !l.empty()) rows.push_back(l);
        if (l.rfind(heading, 0) == 0) after = true;
    }
    return rows;
}

// The typical design (DM 10, LM 1, LS 3, feed angle 20 degrees; DS 2.3173
// in.) analysed from 10 to 50 GHz in steps of 10 with a 20-degree feed.
// Its subreflector is 2.3173 x 0.0254 / (0.299792458 / f) = 0.19633 f
// wavelengths across: 7.85 at 40 GHz, 9.82 at 50 GHz.
const std::string FREQUENCY_SWEEP = "1\n1\n-1\n1\n1\n3\n20\n10,10,1\nyes\n10\n1\n1\n1\n20,10\n10,50,10\n0\n0\n0\n";

TEST(RunLimits, AnAnalysisStopsAtTheFirstSubreflectorTooLargeInWavelengths) {
    const std::vector<std::string> unbounded = rows_after(" Frequency  PO", FREQUENCY_SWEEP, {});
    ASSERT_EQ(unbounded.size(), 5u);
    for (const float bound : {8.0f, 9.8f}) {
        SCOPED_TRACE(bound);
        const std::vector<std::string> bounded = rows_after(" Frequency  PO", FREQUENCY_SWEEP, {0, bound});
        EXPECT_EQ(bounded, std::vector<std::string>(unbounded.begin(), unbounded.begin() + 4));
    }
    EXPECT_EQ(rows_after(" Frequency  PO", FREQUENCY_SWEEP, {0, 9.9f}), unbounded);
}

TEST(RunLimits, RowsOfTheWholeRunAreCounted) {
    // DM from 10 to 20: 11 rows unbounded; a geometry row counts as one.
    const std::string keyboard = "1\n1\n-1\n1\n1\n3\n20\n10,20,1\nno\n0\n0\n";
    const std::vector<std::string> unbounded = rows_after(" Diameter", keyboard, {});
    ASSERT_EQ(unbounded.size(), 11u);
    EXPECT_EQ(rows_after(" Diameter", keyboard, {3, 0}),
              std::vector<std::string>(unbounded.begin(), unbounded.begin() + 3));
}

}  // namespace

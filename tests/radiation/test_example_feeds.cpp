// The example feed patterns beside the project (examples/horn-pattern.csv
// and examples/horn-pattern.cut) are the corrugated horn of radius 2
// wavelengths and slant length 8 wavelengths sampled every half degree to
// 180 degrees, written by the project's own writers: regenerated here and
// compared byte for byte, so that they stay in step with the horn model
// (VANTOREL_WRITE_EXAMPLES=1 rewrites them).  Read back, each gives the
// horn's pattern and its efficiency.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "radiation/feed_files.h"
#include "radiation/feed_patterns.h"

namespace {

using cd = std::complex<double>;
constexpr double DEG = 3.14159265358979323846 / 180;
const std::string EXAMPLES = EXAMPLES_DIR;

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Samples {
    std::vector<double> angle;
    std::vector<cd> A;
};

Samples horn_samples() {
    const CorrugatedHorn h = corrugated_horn(2, 8);
    Samples s;
    for (int i = 0; i <= 360; ++i) {
        s.angle.push_back(0.5 * i);
        s.A.push_back(horn_amplitude(h, 0.5 * i * DEG));
    }
    return s;
}

TEST(ExampleFeeds, FilesAreTheHornModelsOwnOutput) {
    const Samples s = horn_samples();
    const std::string csv = write_feed_csv(0.5, s.A, s.A);
    const std::string cut =
        write_cut_file("Corrugated horn, radius 2 wavelengths, slant length 8 wavelengths", 0.5, s.A, s.A);
    if (const char* w = std::getenv("VANTOREL_WRITE_EXAMPLES"); w && std::string(w) == "1") {
        std::ofstream(EXAMPLES + "/horn-pattern.csv", std::ios::binary) << csv;
        std::ofstream(EXAMPLES + "/horn-pattern.cut", std::ios::binary) << cut;
    }
    EXPECT_EQ(read(EXAMPLES + "/horn-pattern.csv"), csv) << "examples/horn-pattern.csv is out of step";
    EXPECT_EQ(read(EXAMPLES + "/horn-pattern.cut"), cut) << "examples/horn-pattern.cut is out of step";
}

TEST(ExampleFeeds, ReadBackTheyAreTheHorn) {
    // Between the half-degree samples the table interpolates: the
    // efficiency of the horn over a 20-degree cone within 0.005 dB, and the
    // samples themselves to the files' digits.
    const CorrugatedHorn h = corrugated_horn(2, 8);
    const FeedPattern horn = horn_pattern(h);
    const double W = feed_whole_power(horn), TE = 20 * DEG;
    const PhaseCentre pc = phase_centre(horn, TE);
    const FeedEfficiency e = feed_efficiency(placed_feed(horn, pc.d), W, TE, 0.1);
    for (const char* name : {"horn-pattern.csv", "horn-pattern.cut"}) {
        SCOPED_TRACE(name);
        const FeedFile f = read_feed_file(read(EXAMPLES + "/" + name), name);
        ASSERT_TRUE(f.ok) << f.error;
        EXPECT_TRUE(f.warnings.empty());
        const double scale = std::abs(horn_amplitude(h, 0));  // the tables' largest, on the axis
        for (int i : {0, 20, 40, 61, 90}) {
            const cd a = horn_amplitude(h, 0.5 * i * DEG) / scale, t = sampled_value(f.feed, 0.5 * i * DEG).E;
            EXPECT_NEAR(std::abs(t / a), 1, 1e-7) << i;
            EXPECT_NEAR(std::arg(t / a), 0, 1e-7) << i;
        }
        const FeedPattern table = sampled_pattern(f.feed);
        const PhaseCentre tc = phase_centre(table, TE);
        EXPECT_NEAR(tc.d, pc.d, 0.01);
        const FeedEfficiency g = feed_efficiency(placed_feed(table, tc.d), sampled_whole_power(f.feed), TE, 0.1);
        EXPECT_NEAR(10 * std::log10(g.aperture / e.aperture), 0, 0.005);
    }
}

}  // namespace

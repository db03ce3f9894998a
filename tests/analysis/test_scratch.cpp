// The scratch file on disk: record layout, header words, stale records of an
// earlier analysis, and failures.
#include "analysis/feed.h"
#include "analysis/reference/coupling.h"
#include "analysis/reference/currents.h"
#include "analysis/reference/sampling.h"
#include "analysis/reference/scratch_records.h"
#include "analysis/scratch.h"
#include "analysis/subreflector.h"
#include "expected_constants.h"
#include "scratch_bytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <bit>
#include <cmath>

namespace {

// A hyperboloidal subreflector a few wavelengths across at 10 GHz
// (k = 2 pi 10 / 0.2997925), with a feed of 40 degrees at 10 dB.
struct SmallSetup {
    float k = 2.0f * expected::PI_FLOAT * 10.0f / expected::C_LIGHT_FLOAT;
    float As = 0.05f, Bs = 0.06f;
    Vec3 O{0.0f, 0.0f, 0.5f};
    Feed feed = make_feed(k, {40.0f, 10.0f}, {0.0f, 0.0f, 0.5f - std::sqrt(0.05f * 0.05f + 0.06f * 0.06f)});
    void sample(ScratchFile& f, float DS, float spacing) const {
        SUBGEO(DS, As, Bs, 0.0f, 0.0f, HYPERBOLOID, O, spacing, f);
    }
    void currents(ScratchFile& f) const { REFGCU(feed, BLOCKN, 0.0f, f); }
    cfloat coupling(ScratchFile& f) const { return POWCOG(f, feed); }
};

TEST(ScratchFile, LayoutByteForByte) {
    TempDir dir;
    ScratchFile f(dir.file("subrf.cur"));
    scratch_open(f);
    // DS = 1, spacing 1/4: 2 rings, 4 + 12 points; first point at phi = 0 on
    // the ring of radius 0.125, conic centre O = (1, 2, 3).
    SUBGEO(1.0f, 1.0f, 2.0f, 0.0f, 0.0f, HYPERBOLOID, {1.0f, 2.0f, 3.0f}, 0.25f, f);
    const auto b = file_bytes(f.path);
    ASSERT_EQ(b.size(), 17u * 76u);  // header + 16 points, 76 bytes each, no markers

    // Header: N = 16 then 1, little-endian int32, then zeros.
    const unsigned char head[8] = {16, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(b.data(), head, 8));
    for (int w = 3; w <= 19; ++w) EXPECT_EQ(le_word(b, 1, w), 0u) << "header word " << w;

    // Record 2, word 1: x = 1 + 0.125 = 1.125f = 0x3F900000, bytes 00 00 90 3F.
    const unsigned char x_bytes[4] = {0x00, 0x00, 0x90, 0x3F};
    EXPECT_EQ(0, std::memcmp(b.data() + 76, x_bytes, 4));
    EXPECT_EQ(le_float(b, 2, 2), 2.0f);  // y = O_y + 0
    EXPECT_FLOAT_EQ(le_float(b, 2, 3),
                    3.0f + std::sqrt(1.0f + 0.125f * 0.125f / 4.0f));  // z = O_z + As sqrt(1 + rho^2/Bs^2)
    EXPECT_GT(le_float(b, 2, 4), 0.0f);                                // dA
    EXPECT_LT(le_float(b, 2, 7), 0.0f);                                // normal toward the feed
    for (int w = 8; w <= 19; ++w) EXPECT_EQ(le_word(b, 2, w), 0u) << "current word " << w;
    // Last record: ring 2 (radius 0.375), phi = 330 degrees.
    EXPECT_NEAR(le_float(b, 17, 1), 1.0f + 0.375f * std::cos(11.0f * expected::PI_FLOAT / 6.0f), 1e-6f);
    EXPECT_NEAR(le_float(b, 17, 2), 2.0f - 0.375f / 2.0f, 1e-6f);
}

TEST(ScratchFile, HeaderWordThreeHoldsTheBitsOfK) {
    TempDir dir;
    SmallSetup s;
    ScratchFile f(dir.file("subrf.cur"));
    scratch_open(f);
    s.sample(f, 0.1f, 0.0075f);
    s.currents(f);
    const auto b = file_bytes(f.path);
    EXPECT_EQ(le_word(b, 1, 2), 1u);
    EXPECT_EQ(le_word(b, 1, 3), std::bit_cast<std::uint32_t>(s.k));
}

TEST(ScratchFile, LaterRecordsOfALargerAnalysisStayUnread) {
    TempDir dir;
    SmallSetup s;
    // Reference: the small analysis alone in a fresh file.
    ScratchFile alone(dir.file("alone.cur"));
    scratch_open(alone);
    s.sample(alone, 0.03f, 0.0075f);
    s.currents(alone);
    const cfloat gamma_alone = s.coupling(alone);

    ScratchFile f(dir.file("subrf.cur"));
    scratch_open(f);
    s.sample(f, 0.1f, 0.0075f);  // the larger analysis first
    s.currents(f);
    const auto big = file_bytes(f.path);
    s.sample(f, 0.03f, 0.0075f);
    s.currents(f);
    const cfloat gamma = s.coupling(f);
    const auto after = file_bytes(f.path);

    const auto small = file_bytes(alone.path);
    ASSERT_EQ(after.size(), big.size());  // never truncated
    ASSERT_LT(small.size(), big.size());
    // The small analysis occupies exactly its own records ...
    EXPECT_TRUE(std::equal(small.begin(), small.end(), after.begin()));
    // ... and everything after them is the larger analysis, untouched.
    EXPECT_TRUE(std::equal(big.begin() + static_cast<long>(small.size()), big.end(),
                           after.begin() + static_cast<long>(small.size())));
    // The stale records do not enter the coupling.
    EXPECT_EQ(gamma, gamma_alone);
}

TEST(ScratchFile, OpeningKeepsWhatIsOnDisk) {
    TempDir dir;
    {
        // A file left by an earlier run: opened in place, not emptied.
        std::ofstream(dir.file("subrf.cur"), std::ios::binary) << std::string(3 * 76, 'x');
    }
    ScratchFile f(dir.file("subrf.cur"));
    scratch_open(f);
    const int fd = f.fd;
    scratch_open(f);  // open again while open: same descriptor
    EXPECT_EQ(f.fd, fd);
    EXPECT_EQ(file_bytes(f.path), std::vector<unsigned char>(3 * 76, 'x'));
}

// Runs `body` and expects a ScratchFileError whose message names the file
// and contains `reason`.
template <class Body>
void expect_file_error(Body body, const std::string& name, const std::string& reason) {
    try {
        body();
        ADD_FAILURE() << "no ScratchFileError";
    } catch (const ScratchFileError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find(name), std::string::npos) << msg;
        EXPECT_NE(msg.find(reason), std::string::npos) << msg;
        EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
    }
}

TEST(ScratchFileErrors, OpenReadAndWriteFailuresThrow) {
    TempDir dir;
    {
        // A directory named subrf.cur in the working directory: the default
        // path cannot be opened.
        ASSERT_EQ(::mkdir(dir.file("subrf.cur").c_str(), 0755), 0);
        const auto cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path);
        ScratchFile f;
        expect_file_error([&] { scratch_open(f); }, "subrf.cur", "Is a directory");
        std::filesystem::current_path(cwd);
    }
    {
        // The header promises 10 points but only 3 records follow: record 5,
        // the fourth point, is the first that is missing.
        ScratchFile f(dir.file("short.cur"));
        scratch_open(f);
        PointRecord p;
        for (int n = 2; n <= 4; ++n) write_point(f, n, p);
        HeaderRecord h;
        h.w[0] = 10;
        write_header(f, h);
        SmallSetup s;
        expect_file_error([&] { s.currents(f); }, "short.cur", "cannot read record 5: unexpected end of file");
        expect_file_error([&] { s.coupling(f); }, "short.cur", "cannot read record 5: unexpected end of file");
    }
    if (::access("/dev/full", W_OK) == 0) {
        // A full device: the sampling cannot write its records.
        ScratchFile f("/dev/full");
        scratch_open(f);
        expect_file_error([&] { SUBGEO(1.0f, 1.0f, 2.0f, 0.0f, 0.0f, HYPERBOLOID, {}, 0.25f, f); }, "/dev/full",
                          "No space left on device");
    }
}

}  // namespace

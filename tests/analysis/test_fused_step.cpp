// The analysis step in one pass per block: the same file as the three
// whole-file passes, the same file as before the block kernels (within the
// stated tolerance on the currents), the same result on any number of
// workers, and every vector instruction set within tolerance of the scalar
// float formulas.
#include "analysis/block_kernels.h"
#include "analysis/feed.h"
#include "analysis/fused_step.h"
#include "analysis/reference/coupling.h"
#include "analysis/reference/currents.h"
#include "analysis/reference/sampling.h"
#include "analysis/reference/scratch_records.h"
#include "analysis/reference/step_currents.h"
#include "analysis/scratch.h"
#include "analysis/step.h"
#include "analysis/subreflector.h"
#include "analysis_designs.h"
#include "expected_constants.h"
#include "reference_design.h"
#include "scratch_bytes.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <fcntl.h>
#include <unistd.h>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr float PI = expected::PI_FLOAT;
constexpr float C_LIGHT = expected::C_LIGHT_FLOAT;  // metres times GHz
constexpr float FEET = expected::FOOT_FLOAT;

// The reference designs in feet and the reference feed (40 degrees at 10 dB).
const AnalysisDesign cassegrain = analysis_design(CASSEGRAIN_REFERENCE);
const AnalysisDesign gregorian = analysis_design(GREGORIAN_REFERENCE);
constexpr float BW = REFERENCE_BEAMWIDTH_DEG, LEVEL = REFERENCE_LEVEL_DB;

// The sampling and the feed of one step at f GHz, as the driver sets them up
// (spacing a quarter wavelength), optionally shifted laterally.
struct StepSetup {
    SubreflectorSampling g;
    Feed feed;
    StepSetup(const AnalysisDesign& d, int type, float f_GHz, float x0 = 0.0f, float y0 = 0.0f) {
        const float k = 2.0f * PI * f_GHz / C_LIGHT;
        const float fd_eff = 1.0f / (4.0f * std::tan(d.TE / 2.0f));
        float As, Bs;
        Vec3 O, F;
        DURGEO(d.DM * FEET, d.DS * FEET, d.FM / d.DM, fd_eff, type, As, Bs, O, F);
        g = {d.DS * FEET, As, Bs, x0, y0, type, O, (C_LIGHT / f_GHz) / 4.0f};
        feed = make_feed(k, {BW, LEVEL}, F, IDENTITY3);
    }
};

// The three whole-file passes with the given evaluation; returns Gamma.
cfloat three_passes(const StepSetup& s, ScratchFile& f, FeedEvaluation how) {
    scratch_open(f);
    SUBGEO(s.g.DS, s.g.As, s.g.Bs, s.g.x0, s.g.y0, s.g.type, s.g.O, s.g.s, f);
    REFGCU(s.feed, BLOCKN, 0.0f, f, how);
    return POWCOG(f, s.feed, {}, how);
}

// Largest magnitude of a current word in the file's point records.
float largest_current(const std::vector<unsigned char>& bytes, int N) {
    float m = 0.0f;
    for (int r = 2; r <= N + 1; ++r)
        for (int w = 8; w <= 19; ++w) m = std::fmax(m, std::fabs(le_float(bytes, r, w)));
    return m;
}

// Words 1-7 and the header bit for bit, words 8-19 within tol.
void expect_same_file_within(const std::vector<unsigned char>& got, const std::vector<unsigned char>& want, float tol) {
    ASSERT_EQ(got.size(), want.size());
    for (int w = 1; w <= 19; ++w) ASSERT_EQ(le_word(got, 1, w), le_word(want, 1, w)) << "header word " << w;
    const int N = static_cast<int>(le_word(want, 1, 1));
    int worst_record = 0;
    float worst = 0.0f;
    for (int r = 2; r <= N + 1; ++r) {
        for (int w = 1; w <= 7; ++w)
            ASSERT_EQ(le_word(got, r, w), le_word(want, r, w)) << "record " << r << " word " << w;
        for (int w = 8; w <= 19; ++w) {
            const float d = std::fabs(le_float(got, r, w) - le_float(want, r, w));
            if (!(d <= worst)) {
                worst = d;
                worst_record = r;
            }
        }
    }
    EXPECT_LE(worst, tol) << "largest current difference, at record " << worst_record;
}

double db(cfloat gamma) { return -20.0 * std::log10(std::abs(std::complex<double>(gamma))); }

// 4096-point blocks: these steps span several, the last one partly filled.
struct MultiBlock {
    const AnalysisDesign* d;
    int type;
    float f, x0, y0;
    const char* what;
};
const MultiBlock multi_block[] = {
    {&cassegrain, HYPERBOLOID, 14.0f, 0.0f, 0.0f, "Cassegrain, 31 wavelengths"},
    {&gregorian, ELLIPSOID, 17.0f, 0.0f, 0.0f, "Gregorian, 32 wavelengths"},
    {&cassegrain, HYPERBOLOID, 12.0f, 0.011f, -0.007f, "Cassegrain, 27 wavelengths, sampling shifted"},
};

TEST(FusedStep, LeavesTheFileOfTheThreePasses) {
    // The same block kernels in one pass or in three, on one worker or two:
    // the same bytes, the header last, and the same Gamma bit for bit.
    for (const MultiBlock& c : multi_block) {
        SCOPED_TRACE(c.what);
        const StepSetup s(*c.d, c.type, c.f, c.x0, c.y0);
        TempDir dir;
        ScratchFile passes(dir.file("passes.cur"));
        const cfloat gamma_passes = three_passes(s, passes, FeedEvaluation::direct);
        const auto want = file_bytes(passes.path);
        ASSERT_GT(le_word(want, 1, 1), static_cast<std::uint32_t>(2 * BLOCK_RECORDS));
        EXPECT_EQ(le_word(want, 1, 3), std::bit_cast<std::uint32_t>(s.feed.k));
        for (int workers : {1, 2}) {
            SCOPED_TRACE(std::to_string(workers) + " workers");
            ScratchFile fused(dir.file(("fused" + std::to_string(workers) + ".cur").c_str()));
            StepWorkspace ws;
            const cfloat gamma = sample_currents_coupling(s.g, s.feed, fused, ws, workers);
            EXPECT_TRUE(file_bytes(fused.path) == want);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(gamma), std::bit_cast<std::uint64_t>(gamma_passes));
        }
    }
}

TEST(FusedStep, CurrentsInMemoryAreThoseOfTheFile) {
    // The step's sample points and currents held in memory instead of the
    // file: the records of the driver's step bit for bit, in record order,
    // and its PO return loss from the same Gamma, on one worker or two.
    for (const AnalysisDesign* d : {&cassegrain, &gregorian}) {
        TempDir dir;
        ScratchFile f(dir.file("subrf.cur"));
        StepWorkspace ws;
        const StepResult row = analysis_step(*d, FEET, false, 20.0f, {BW, LEVEL}, f, ws);
        const auto bytes = file_bytes(f.path);
        for (int workers : {1, 2}) {
            SCOPED_TRACE(std::to_string(workers) + " workers");
            const SubreflectorCurrents c = subreflector_currents(*d, FEET, 20.0f, {BW, LEVEL}, ws, workers);
            ASSERT_EQ(c.points.size() + 1, bytes.size() / RECORD_BYTES);
            ASSERT_GT(c.points.size(), 2u * BLOCK_RECORDS);
            for (std::size_t n = 0; n < c.points.size(); ++n) {
                unsigned char got[RECORD_BYTES];
                encode_point(c.points[n], got);
                ASSERT_EQ(std::memcmp(bytes.data() + (n + 1) * RECORD_BYTES, got, RECORD_BYTES), 0) << "point " << n;
            }
            const float re = c.gamma.real(), im = c.gamma.imag();
            EXPECT_EQ(-20.0f * std::log10(std::sqrt(re * re + im * im)), row.po_rl);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(c.setup.feed.k), le_word(bytes, 1, 3));
        }
    }
}

TEST(FusedStep, AFeedWithoutABeamGivesARowThatIsNotANumber) {
    // A beamwidth of 0 at a level of 0 dB: the beam parameter is 0/0.  The
    // step still samples the subreflector and writes the file, and the PO
    // return loss and the gain come out as what they are, not numbers.
    TempDir dir;
    ScratchFile f(dir.file("subrf.cur"));
    StepWorkspace ws;
    const StepResult r = analysis_step(cassegrain, FEET, false, 5.0f, {0.0f, 0.0f}, f, ws);
    EXPECT_TRUE(std::isnan(r.po_rl)) << r.po_rl;
    EXPECT_TRUE(std::isnan(r.gain)) << r.gain;
    const auto bytes = file_bytes(f.path);
    EXPECT_EQ(bytes.size(), (le_word(bytes, 1, 1) + 1) * RECORD_BYTES);
}

TEST(FusedStep, SamplingKeepsThePointsOfTheRecordAtATimeSampler) {
    // SUBGEO through the block kernels writes, bit for bit, what the sampler
    // that takes one record at a time (the C library's sine and cosine, the
    // surface normal routines) produces: both types, shifted or not, several
    // blocks.
    for (const MultiBlock& c : multi_block) {
        SCOPED_TRACE(c.what);
        const StepSetup s(*c.d, c.type, c.f, c.x0, c.y0);
        TempDir dir;
        ScratchFile f(dir.file("subrf.cur"));
        scratch_open(f);
        SUBGEO(s.g.DS, s.g.As, s.g.Bs, s.g.x0, s.g.y0, s.g.type, s.g.O, s.g.s, f);
        const auto bytes = file_bytes(f.path);
        int r = 2;
        const std::int32_t N = sample_subreflector(
            s.g.DS, s.g.As, s.g.Bs, s.g.x0, s.g.y0, s.g.type, s.g.O, s.g.s, [&](const PointRecord& p) {
                unsigned char want[RECORD_BYTES];
                encode_point(p, want);
                const std::size_t at = static_cast<std::size_t>(r - 1) * 76;
                ASSERT_EQ(std::memcmp(bytes.data() + at, want, RECORD_BYTES), 0) << "record " << r;
                ++r;
            });
        EXPECT_EQ(static_cast<std::int32_t>(le_word(bytes, 1, 1)), N);
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(N + 1) * 76);
    }
}

TEST(FusedStep, OneAndTwoWorkersGiveTheSameRowsBitForBit) {
    // The driver's step with VANTOREL_THREADS=1 and =2: the same file and
    // the same three numbers, to the last bit.
    const char* old = std::getenv("VANTOREL_THREADS");
    const std::string saved = old ? old : "";
    for (const AnalysisDesign* d : {&cassegrain, &gregorian}) {
        TempDir dir;
        StepResult r[2];
        std::vector<unsigned char> bytes[2];
        for (int w = 0; w < 2; ++w) {
            ::setenv("VANTOREL_THREADS", w == 0 ? "1" : "2", 1);
            ASSERT_EQ(analysis_threads(), w + 1);
            ScratchFile f(dir.file(w == 0 ? "one.cur" : "two.cur"));
            StepWorkspace ws;
            r[w] = analysis_step(*d, FEET, false, 20.0f, {BW, LEVEL}, f, ws);
            bytes[w] = file_bytes(f.path);
        }
        ASSERT_GT(le_word(bytes[0], 1, 1), static_cast<std::uint32_t>(2 * BLOCK_RECORDS));
        EXPECT_TRUE(bytes[0] == bytes[1]);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r[0].po_rl), std::bit_cast<std::uint32_t>(r[1].po_rl));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r[0].go_rl), std::bit_cast<std::uint32_t>(r[1].go_rl));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r[0].gain), std::bit_cast<std::uint32_t>(r[1].gain));
    }
    if (old)
        ::setenv("VANTOREL_THREADS", saved.c_str(), 1);
    else
        ::unsetenv("VANTOREL_THREADS");
}

TEST(FusedStep, AWriteFailureInAWorkerEndsTheStepWithTheFileError) {
    // The scratch file's descriptor swapped for a read-only one: every
    // worker's first write fails, the step stops and the caller gets the
    // file error (not a crash, not a hang), whatever the number of workers.
    const StepSetup s(cassegrain, HYPERBOLOID, 14.0f);
    for (int workers : {1, 2}) {
        TempDir dir;
        ScratchFile f(dir.file("subrf.cur"));
        scratch_open(f);
        const int read_only = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(read_only, 0);
        ::close(f.fd);
        f.fd = read_only;
        try {
            StepWorkspace ws;
            sample_currents_coupling(s.g, s.feed, f, ws, workers);
            ADD_FAILURE() << "no error with " << workers << " workers";
        } catch (const ScratchFileError& e) {
            EXPECT_NE(std::string(e.what()).find("subrf.cur: write failed: "), std::string::npos) << e.what();
        }
    }
}

TEST(FusedStep, WorkerCountFromTheEnvironment) {
    const char* old = std::getenv("VANTOREL_THREADS");
    const std::string saved = old ? old : "";
    ::unsetenv("VANTOREL_THREADS");
    const int machine = analysis_threads();
    EXPECT_GE(machine, 1);
    EXPECT_LE(machine, 4);
    struct Case {
        const char* value;
        int want;
    };
    for (const Case& c : {Case{"1", 1}, Case{"2", 2}, Case{"64", 64}, Case{"0", machine}, Case{"65", machine},
                          Case{"-1", machine}, Case{"2x", machine}, Case{"", machine}, Case{"two", machine}}) {
        ::setenv("VANTOREL_THREADS", c.value, 1);
        EXPECT_EQ(analysis_threads(), c.want) << "VANTOREL_THREADS=" << c.value;
    }
    if (old)
        ::setenv("VANTOREL_THREADS", saved.c_str(), 1);
    else
        ::unsetenv("VANTOREL_THREADS");
}

#ifndef ANALYSIS_DATA_DIR
#error "ANALYSIS_DATA_DIR must name tests/analysis/data"
#endif

TEST(FusedStep, FileAgreesWithTheFileOfTheScalarStep) {
    // subrf-*.cur were written by the step before the block kernels (three
    // passes, scalar float, the C library's sine, cosine and exponential),
    // for these designs at these frequencies.  Positions, area elements,
    // normals and the header must not move; the currents within 1e-5 of the
    // file's largest current word; the row within 0.01 dB of that step's
    // (PO return loss 12.150444 and 12.927414 dB).
    struct Case {
        const AnalysisDesign* d;
        float f;
        const char* file;
        float po_rl;
    };
    for (const Case& c : {Case{&cassegrain, 2.1f, "subrf-cassegrain.cur", 12.150444f},
                          Case{&gregorian, 2.6f, "subrf-gregorian.cur", 12.927414f}}) {
        SCOPED_TRACE(c.file);
        const auto want = file_bytes(std::string(ANALYSIS_DATA_DIR) + "/" + c.file);
        ASSERT_GT(want.size(), 100u * 76u);
        TempDir dir;
        ScratchFile f(dir.file("subrf.cur"));
        StepWorkspace ws;
        const StepResult r = analysis_step(*c.d, FEET, false, c.f, {BW, LEVEL}, f, ws);
        const auto got = file_bytes(f.path);
        const int N = static_cast<int>(le_word(want, 1, 1));
        expect_same_file_within(got, want, 1e-5f * largest_current(want, N));
        EXPECT_NEAR(r.po_rl, c.po_rl, 0.01f);
    }
}

TEST(FusedStep, EveryInstructionSetAgreesWithTheScalarFormulas) {
    // The block kernels on each instruction set Highway compiled them for and
    // this processor runs, forced one at a time, against the scalar float
    // evaluation of the same formulas (three passes, one point at a time):
    // the points bit for bit, the currents within 1e-5 of the largest
    // current, Gamma within 1e-4 of |Gamma| (the scalar path adds its ten
    // thousand terms in float, which alone costs a few 1e-5) and so the row
    // within 0.01 dB.
    const MultiBlock& c = multi_block[0];
    const StepSetup s(*c.d, c.type, c.f);
    TempDir dir;
    ScratchFile scalar(dir.file("scalar.cur"));
    const cfloat gamma_scalar = three_passes(s, scalar, FeedEvaluation::scalar);
    const auto want = file_bytes(scalar.path);
    const int N = static_cast<int>(le_word(want, 1, 1));
    const float largest = largest_current(want, N);

    const std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
    ASSERT_GE(targets.size(), 2u) << "at least a vector target and the fallback";
    for (const std::int64_t target : targets) {
        hwy::SetSupportedTargetsForTest(target);
        SCOPED_TRACE(hwy::TargetName(target));
        ASSERT_STREQ(kernel_target(), hwy::TargetName(target));
        ScratchFile f(dir.file("fused.cur"));
        StepWorkspace ws;
        const cfloat gamma = sample_currents_coupling(s.g, s.feed, f, ws, 2);
        expect_same_file_within(file_bytes(f.path), want, 1e-5f * largest);
        EXPECT_LE(std::abs(gamma - gamma_scalar), 1e-4f * std::abs(gamma_scalar));
        EXPECT_NEAR(db(gamma), db(gamma_scalar), 0.01);
        // The whole-file passes run the same kernels on the forced target.
        ScratchFile passes(dir.file("passes.cur"));
        EXPECT_EQ(three_passes(s, passes, FeedEvaluation::direct), gamma);
    }
    hwy::SetSupportedTargetsForTest(0);
}

}  // namespace

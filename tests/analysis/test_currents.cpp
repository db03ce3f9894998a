// Physical-optics currents and their coupling back into the feed.
#include "analysis/coupling.h"
#include "analysis/currents.h"
#include "analysis/feed.h"
#include "analysis/geometry.h"
#include "analysis/scratch.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using cdouble = std::complex<double>;
const cfloat J1(0.0f, 1.0f);

// A feed of 40 degrees at 10 dB at 10 GHz, its phase centre at the origin.
struct Feed {
    float k = 209.5845f;
    Vec3 F{0.0f, 0.0f, 0.0f};
    PATG patg;
    Feed()
    {
        patg.bE = patg.bH = GAUEXP(k, 40.0f, 10.0f);
        patg.Cn = GAUNORM(k, patg.bE, patg.bH);
    }
    void currents(ScratchFile& f, ShadowTest shadow = BLOCKN) const
    {
        REFGCU(F, k, IDENTITY3, patg.Cn, patg.bE, patg.bH, patg.s, shadow, 0.0f, f);
    }
    cfloat coupling(ScratchFile& f, const Vec3& T = {}, const Mat3& M = IDENTITY3) const
    {
        return POWCOG(f, k, T, IDENTITY3, Vec3{}, F, M, patg);
    }
    // Feed field vector at X, in double, from RGAPAN's components.
    std::array<cdouble, 3> field(const Vec3& X, const Mat3& M = IDENTITY3) const
    {
        Sph3 s;
        RETSP(X, s);
        Vec3 r, t, p;
        FFDIRC(s[1], s[2], r, t, p);
        cfloat Eth, Eph;
        RGAPAN(M, k, s[0], s[1], s[2], patg.Cn, patg.bE, patg.bH, patg.s, Eth, Eph);
        std::array<cdouble, 3> E;
        for (int i = 0; i < 3; ++i)
            E[i] = cdouble(Eth) * double(t[i]) + cdouble(Eph) * double(p[i]);
        return E;
    }
};

// Writes the given points (currents as given) and the header.
void write_points(ScratchFile& f, const std::vector<PointRecord>& pts)
{
    for (std::size_t n = 0; n < pts.size(); ++n)
        write_point(f, static_cast<std::int64_t>(n) + 2, pts[n]);
    HeaderRecord h;
    h.w[0] = static_cast<std::int32_t>(pts.size());
    h.w[1] = 1;
    write_header(f, h);
}

PointRecord point(Vec3 pos, Vec3 normal, float dA)
{
    PointRecord p;
    p.pos = pos;
    p.normal = normal;
    p.dA = dA;
    return p;
}

double norm(const std::array<cdouble, 3>& v)
{
    return std::sqrt(std::norm(v[0]) + std::norm(v[1]) + std::norm(v[2]));
}

struct ScratchTest : ::testing::Test {
    TempDir dir;
    ScratchFile f{dir.file("subrf.cur")};
    Feed feed;
    void SetUp() override { scratch_open(f); }
    PointRecord read(int record)
    {
        PointRecord p;
        read_point(f, record, p);
        return p;
    }
};

using Refgcu = ScratchTest;

TEST_F(Refgcu, CurrentIsTwiceNormalCrossIncidentH)
{
    // A tilted normal off the plane of incidence, at a point off every axis,
    // and the same point with the normal reversed; for both evaluations of
    // the feed field, each checked against the field it evaluates.
    const float s = 1.0f / std::sqrt(3.0f);
    const Vec3 pos{0.04f, 0.03f, 0.3f}, n{-s, s, -s};
    const float dA = 2.5e-5f;
    for (const FeedEvaluation how : {FeedEvaluation::general, FeedEvaluation::direct}) {
        SCOPED_TRACE(how == FeedEvaluation::general ? "general" : "direct");
        write_points(f, {point(pos, n, dA), point(pos, {-n[0], -n[1], -n[2]}, dA)});
        REFGCU(feed.F, feed.k, IDENTITY3, feed.patg.Cn, feed.patg.bE, feed.patg.bH, feed.patg.s, BLOCKN, 0.0f, f,
               how);

        // J = 2 dA n x (r^ x E)/eta0 in double, from the feed field at the point.
        std::array<cdouble, 3> E = feed.field(pos);
        if (how == FeedEvaluation::direct) {
            cfloat U;
            Vec3 e, g;
            AxialBeam(feed.k, feed.patg.bE, feed.patg.Cn).field(pos, feed.F, U, e, g);
            for (int i = 0; i < 3; ++i)
                E[i] = cdouble(U) * double(e[i]);
        }
        Sph3 sp;
        RETSP(pos, sp);
        Vec3 r, t, p;
        FFDIRC(sp[1], sp[2], r, t, p);
        std::array<cdouble, 3> H, J;
        for (int i = 0; i < 3; ++i)
            H[i] = (double(r[(i + 1) % 3]) * E[(i + 2) % 3] - double(r[(i + 2) % 3]) * E[(i + 1) % 3]) / 376.73;
        for (int i = 0; i < 3; ++i)
            J[i] = 2.0 * dA * (double(n[(i + 1) % 3]) * H[(i + 2) % 3] - double(n[(i + 2) % 3]) * H[(i + 1) % 3]);

        const PointRecord a = read(2), b = read(3);
        const double tol = 1e-6 * norm(J);  // a dozen float roundings
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(std::abs(cdouble(a.J[i]) - J[i]), 0.0, tol) << i;
            EXPECT_EQ(b.J[i], -a.J[i]) << "reversed normal: exactly opposite current";
            EXPECT_EQ(a.M[i], cfloat(0.0f, 0.0f));
        }
        EXPECT_EQ(a.pos, pos);  // everything else as read
        EXPECT_EQ(a.normal, n);
        EXPECT_EQ(a.dA, dA);
    }
}

TEST_F(Refgcu, EPlaneFieldGivesCurrentAcrossNormalAndPhi)
{
    // In the x-z plane a linear x-polarised feed has E_phi = 0, so h is along
    // phi^ = y and J is perpendicular to n^ and to phi^.
    const Vec3 pos{0.05f, 0.0f, 0.25f}, n{0.3f, 0.0f, -0.953939f};
    write_points(f, {point(pos, n, 1e-5f)});
    feed.currents(f);
    const PointRecord a = read(2);
    const double mag = std::sqrt(std::norm(a.J[0]) + std::norm(a.J[1]) + std::norm(a.J[2]));
    ASSERT_GT(mag, 0.0);
    const cfloat Jn = a.J[0] * n[0] + a.J[1] * n[1] + a.J[2] * n[2];
    EXPECT_LT(std::abs(Jn), 1e-6 * mag);
    EXPECT_LT(std::abs(a.J[1]), 1e-6 * mag);  // phi^ = (0, 1, 0) at phi = 0
}

TEST_F(Refgcu, VanishingFieldAndShadowedPoints)
{
    // Stale currents in both words, to see what is replaced.
    PointRecord p = point({0.01f, 0.02f, 0.3f}, {0, 0, -1}, 1e-5f);
    p.J = {7.0f, 7.0f, 7.0f};
    p.M = {cfloat(5, 5), 5.0f, 5.0f};
    write_points(f, {p});

    // No feed field (Cn = 0): zero J, zero M.
    REFGCU(feed.F, feed.k, IDENTITY3, 0.0f, feed.patg.bE, feed.patg.bH, 0.0f, BLOCKN, 0.0f, f);
    PointRecord a = read(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.J[i], cfloat(0.0f, 0.0f));
        EXPECT_EQ(a.M[i], cfloat(0.0f, 0.0f));
    }

    // A point the shadow test hides: J = 0, M left as it was.
    write_points(f, {p});
    feed.currents(f, [](float, const Vec3&, const Vec3&) { return 1.0f; });
    a = read(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.J[i], cfloat(0.0f, 0.0f));
        EXPECT_EQ(a.M[i], p.M[i]);
    }
}

TEST_F(Refgcu, EmptyAnalysisStillRewritesTheHeader)
{
    // N = 0 with stale header words and a stale record behind it.
    PointRecord stale = point({1, 2, 3}, {0, 0, -1}, 4.0f);
    write_point(f, 2, stale);
    HeaderRecord h;
    h.w = {0, 9, 9, 9};
    write_header(f, h);
    feed.currents(f);
    const auto b = file_bytes(f.path);
    EXPECT_EQ(le_word(b, 1, 1), 0u);
    EXPECT_EQ(le_word(b, 1, 2), 1u);
    EXPECT_EQ(le_word(b, 1, 3), std::bit_cast<std::uint32_t>(feed.k));
    EXPECT_EQ(le_word(b, 1, 4), 9u);  // other header words as read
    const PointRecord a = read(2);
    EXPECT_EQ(a.J[0], cfloat(0.0f, 0.0f));  // never visited
    EXPECT_EQ(a.dA, 4.0f);
}

TEST_F(Refgcu, SecondCallChangesNothing)
{
    // Several blocks of records: currents replace, never add.
    SUBGEO(0.6f, 0.05f, 0.06f, 0.0f, 0.0f, HYPERBOLOID, {0.0f, 0.0f, 0.0781f}, 0.0036f, f);
    feed.currents(f);
    const auto once = file_bytes(f.path);
    ASSERT_GT(once.size(), 2u * BLOCK_RECORDS * 76u);
    feed.currents(f);
    EXPECT_EQ(file_bytes(f.path), once);
}

using Powcog = ScratchTest;

TEST_F(Powcog, SinglePointReaction)
{
    // Gamma = (j/2) E_f . J with no conjugation on either side: a complex J
    // of general phase, and a feed field of general phase at the point.
    const Vec3 pos{0.03f, -0.02f, 0.28f};
    PointRecord p = point(pos, {0, 0, -1}, 1e-5f);
    p.J = {cfloat(1e-6f, -3e-6f), cfloat(-2e-6f, 5e-7f), cfloat(4e-7f, 2e-6f)};
    write_points(f, {p});
    const auto E = feed.field(pos);
    cdouble EJ = 0;
    double scale = 0;
    for (int i = 0; i < 3; ++i) {
        EJ += E[i] * cdouble(p.J[i]);
        scale += std::abs(E[i]) * std::abs(p.J[i]);
    }
    const cfloat gamma = feed.coupling(f);
    EXPECT_NEAR(std::abs(cdouble(gamma) - cdouble(0, 0.5) * EJ), 0.0, 1e-6 * scale);

    // j on the current side: every stored J times j gives j Gamma (exact:
    // multiplying by j only swaps and negates parts).
    PointRecord q = p;
    for (auto& c : q.J) c = J1 * c;
    write_points(f, {q});
    EXPECT_EQ(feed.coupling(f), J1 * gamma);

    // j on the field side: a circular feed turned by 90 degrees about its
    // axis radiates j times its field; the stored currents stay.
    Feed circ;
    circ.patg.s = 1.0f;
    write_points(f, {p});
    const cfloat g0 = circ.coupling(f);
    const cfloat g90 = circ.coupling(f, {}, Mat3{0, 1, 0, -1, 0, 0, 0, 0, 1});
    EXPECT_NEAR(std::abs(g90 - J1 * g0), 0.0f, 2e-6f * std::abs(g0));
}

TEST_F(Powcog, TranslationMovesThePointsNotTheCurrents)
{
    const Vec3 T{0.01f, -0.005f, 0.02f};
    PointRecord p = point({0.03f, -0.02f, 0.28f}, {0, 0, -1}, 1e-5f);
    p.J = {cfloat(1e-6f, -3e-6f), cfloat(-2e-6f, 5e-7f), cfloat(4e-7f, 2e-6f)};
    write_points(f, {p});
    const cfloat moved = feed.coupling(f, T);
    // The same currents stored at P + T, used in place.
    for (int i = 0; i < 3; ++i) p.pos[i] = p.pos[i] + T[i];
    write_points(f, {p});
    EXPECT_EQ(moved, feed.coupling(f));
    EXPECT_NE(moved, feed.coupling(f, T));  // and the shift did matter
}

TEST_F(Powcog, FeedAmplitudeEntersSquared)
{
    // A subreflector of some wavelengths; scaling the feed field by s scales
    // both the currents and the field they meet: Gamma times s^2.
    SUBGEO(0.1f, 0.05f, 0.06f, 0.0f, 0.0f, HYPERBOLOID, {0.0f, 0.0f, 0.0781f}, 0.0075f, f);
    feed.currents(f);
    const cfloat g1 = feed.coupling(f);
    ASSERT_GT(std::abs(g1), 0.0f);
    for (float s : {2.0f, 3.0f}) {
        Feed scaled;
        scaled.patg.Cn = s * feed.patg.Cn;
        scaled.currents(f);
        // s = 2 is exact in binary; s = 3 rounds in every product: 1e-5.
        EXPECT_NEAR(std::abs(scaled.coupling(f) - s * s * g1), 0.0f, (s == 2.0f ? 0.0f : 1e-5f) * s * s * std::abs(g1));
    }
}

TEST_F(Powcog, EveryBlockIsRead)
{
    // 5000 copies of one point span two blocks: Gamma is 5000 times that of
    // one copy (float sum of equal terms: relative error below N eps = 3e-4).
    const PointRecord p = point({0.01f, 0.02f, 0.3f}, {0, 0, -1}, 1e-5f);
    write_points(f, {p});
    feed.currents(f);
    const cfloat one = feed.coupling(f);
    write_points(f, std::vector<PointRecord>(5000, p));
    feed.currents(f);
    EXPECT_NEAR(std::abs(feed.coupling(f) - 5000.0f * one), 0.0f, 3e-4f * 5000.0f * std::abs(one));
}

TEST_F(Powcog, DirectEvaluationAgreesWithTheGeneralOne)
{
    // A subreflector of 10 wavelengths (k = 209.6, DS = 0.3 m, 1308
    // points): currents and coupling by the analysis feed's direct field and
    // by RGAPAN.  Both are single precision; they differ by the phase
    // rounding of the general evaluation (k r of about 60 radians, a few
    // 1e-6 radians per point) and by the float sums: some 1e-5 at most,
    // while a wrong term of the field or the current is of order 1.
    SUBGEO(0.3f, 0.05f, 0.06f, 0.0f, 0.0f, HYPERBOLOID, {0.0f, 0.0f, 0.0781f}, 0.0075f, f);
    HeaderRecord h;
    read_header(f, h);
    ASSERT_EQ(h.w[0], 1308);
    const Vec3 zero{};
    cfloat gamma[2];
    for (const FeedEvaluation how : {FeedEvaluation::general, FeedEvaluation::direct}) {
        REFGCU(feed.F, feed.k, IDENTITY3, feed.patg.Cn, feed.patg.bE, feed.patg.bH, feed.patg.s, BLOCKN, 0.0f, f,
               how);
        gamma[how == FeedEvaluation::direct] = POWCOG(f, feed.k, zero, IDENTITY3, zero, feed.F, IDENTITY3, feed.patg, how);
    }
    ASSERT_GT(std::abs(gamma[0]), 1e-3f);
    EXPECT_LT(std::abs(gamma[1] - gamma[0]), 1e-4f * std::abs(gamma[0]));
}

}  // namespace

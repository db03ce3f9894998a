// Physical-optics currents and their coupling back into the feed.
#include "analysis/feed.h"
#include "analysis/reference/coupling.h"
#include "analysis/reference/currents.h"
#include "analysis/reference/feed_field.h"
#include "analysis/reference/sampling.h"
#include "analysis/reference/scratch_records.h"
#include "analysis/scratch.h"
#include "analysis/subreflector.h"
#include "expected_constants.h"
#include "scratch_bytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using cdouble = std::complex<double>;
const cfloat J1(0.0f, 1.0f);

// A feed of 40 degrees at 10 dB at 10 GHz, its phase centre at the origin.
Feed ten_GHz_feed() { return make_feed(209.5845f, {40.0f, 10.0f}, {0.0f, 0.0f, 0.0f}); }

void currents(ScratchFile& f, const Feed& feed, ShadowTest shadow = BLOCKN) { REFGCU(feed, shadow, 0.0f, f); }

// Feed field vector at X, in double, from RGAPAN's components.
std::array<cdouble, 3> field(const Feed& feed, const Vec3& X) {
    Vec3 d;
    for (int i = 0; i < 3; ++i) d[i] = X[i] - feed.F[i];
    Sph3 s;
    RETSP(d, s);
    Vec3 r, t, p;
    FFDIRC(s[1], s[2], r, t, p);
    cfloat Eth, Eph;
    RGAPAN(feed, s[0], s[1], s[2], Eth, Eph);
    std::array<cdouble, 3> E;
    for (int i = 0; i < 3; ++i) E[i] = cdouble(Eth) * double(t[i]) + cdouble(Eph) * double(p[i]);
    return E;
}

// Writes the given points (currents as given) and the header.
void write_points(ScratchFile& f, const std::vector<PointRecord>& pts) {
    for (std::size_t n = 0; n < pts.size(); ++n) write_point(f, static_cast<std::int64_t>(n) + 2, pts[n]);
    HeaderRecord h;
    h.w[0] = static_cast<std::int32_t>(pts.size());
    h.w[1] = 1;
    write_header(f, h);
}

PointRecord point(Vec3 pos, Vec3 normal, float dA) {
    PointRecord p;
    p.pos = pos;
    p.normal = normal;
    p.dA = dA;
    return p;
}

double norm(const std::array<cdouble, 3>& v) { return std::sqrt(std::norm(v[0]) + std::norm(v[1]) + std::norm(v[2])); }

// M^T v for M stored by columns: the components of v along its columns.
Vec3 times_transposed(const Mat3& M, const Vec3& v) {
    Vec3 w;
    for (int i = 0; i < 3; ++i) w[i] = M[3 * i] * v[0] + M[3 * i + 1] * v[1] + M[3 * i + 2] * v[2];
    return w;
}
CVec3 times_transposed(const Mat3& M, const CVec3& v) {
    CVec3 w;
    for (int i = 0; i < 3; ++i) w[i] = M[3 * i] * v[0] + M[3 * i + 1] * v[1] + M[3 * i + 2] * v[2];
    return w;
}

// Rotations whose entries are 0 and +-1, by columns (the image of x, of y,
// of z), so that turning a point or a current is exact in floats.
struct Turn {
    Mat3 M;
    const char* what;
};
const Turn turns[] = {
    {IDENTITY3, "unturned"},
    {{0, 1, 0, -1, 0, 0, 0, 0, 1}, "quarter turn about the beam axis"},
    {{1, 0, 0, 0, 0, 1, 0, -1, 0}, "beam axis tilted by 90 degrees about x"},
    {{0, 1, 0, 0, 0, 1, 1, 0, 0}, "axes exchanged cyclically"},
};

// An astigmatic feed (bH = 1.5 bE) of 40 degrees at 10 dB at 10 GHz: no
// shortcut evaluation covers it.  Linear, or circular for s = 1.
Feed astigmatic_feed(float s) {
    Feed feed = ten_GHz_feed();
    feed.patg.bH = 1.5f * feed.patg.bE;
    feed.patg.s = s;
    return feed;
}

// A phase centre away from the origin; sums with the points below are exact.
const Vec3 moved_centre{0.125f, -0.25f, 0.5f};

const char* evaluation_name(FeedEvaluation how) {
    switch (how) {
        case FeedEvaluation::general:
            return "general";
        case FeedEvaluation::direct:
            return "direct, vector block kernels";
        case FeedEvaluation::scalar:
            return "direct, one point at a time";
    }
    return "?";
}

struct ScratchTest : ::testing::Test {
    TempDir dir;
    ScratchFile f{dir.file("subrf.cur")};
    Feed feed = ten_GHz_feed();
    void SetUp() override { scratch_open(f); }
    PointRecord read(int record) {
        PointRecord p;
        read_point(f, record, p);
        return p;
    }
};

using Refgcu = ScratchTest;

TEST_F(Refgcu, CurrentIsTwiceNormalCrossIncidentH) {
    // A tilted normal off the plane of incidence, at a point off every axis,
    // and the same point with the normal reversed; for both evaluations of
    // the feed field, each checked against the field it evaluates.
    const float s = 1.0f / std::sqrt(3.0f);
    const Vec3 pos{0.04f, 0.03f, 0.3f}, n{-s, s, -s};
    const float dA = 2.5e-5f;
    for (const FeedEvaluation how : {FeedEvaluation::general, FeedEvaluation::direct, FeedEvaluation::scalar}) {
        SCOPED_TRACE(evaluation_name(how));
        write_points(f, {point(pos, n, dA), point(pos, {-n[0], -n[1], -n[2]}, dA)});
        REFGCU(feed, BLOCKN, 0.0f, f, how);

        // J = 2 dA n x (r^ x E)/eta0 in double, from the feed field at the point.
        std::array<cdouble, 3> E = field(feed, pos);
        if (how != FeedEvaluation::general) {
            cfloat U;
            Vec3 e, g;
            AxialBeam(feed).field(pos, U, e, g);
            for (int i = 0; i < 3; ++i) E[i] = cdouble(U) * double(e[i]);
        }
        Sph3 sp;
        RETSP(pos, sp);
        Vec3 r, t, p;
        FFDIRC(sp[1], sp[2], r, t, p);
        std::array<cdouble, 3> H, J;
        for (int i = 0; i < 3; ++i)
            H[i] = (double(r[(i + 1) % 3]) * E[(i + 2) % 3] - double(r[(i + 2) % 3]) * E[(i + 1) % 3]) / expected::ETA0;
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

TEST_F(Refgcu, EPlaneFieldGivesCurrentAcrossNormalAndPhi) {
    // In the x-z plane a linear x-polarised feed has E_phi = 0, so h is along
    // phi^ = y and J is perpendicular to n^ and to phi^.
    const Vec3 pos{0.05f, 0.0f, 0.25f}, n{0.3f, 0.0f, -0.953939f};
    write_points(f, {point(pos, n, 1e-5f)});
    currents(f, feed);
    const PointRecord a = read(2);
    const double mag = std::sqrt(std::norm(a.J[0]) + std::norm(a.J[1]) + std::norm(a.J[2]));
    ASSERT_GT(mag, 0.0);
    const cfloat Jn = a.J[0] * n[0] + a.J[1] * n[1] + a.J[2] * n[2];
    EXPECT_LT(std::abs(Jn), 1e-6 * mag);
    EXPECT_LT(std::abs(a.J[1]), 1e-6 * mag);  // phi^ = (0, 1, 0) at phi = 0
}

TEST_F(Refgcu, VanishingFieldAndShadowedPoints) {
    // Stale currents in both words, to see what is replaced.
    PointRecord p = point({0.01f, 0.02f, 0.3f}, {0, 0, -1}, 1e-5f);
    p.J = {7.0f, 7.0f, 7.0f};
    p.M = {cfloat(5, 5), 5.0f, 5.0f};
    write_points(f, {p});

    // No feed field (Cn = 0): zero J, zero M.
    Feed silent = feed;
    silent.patg.Cn = 0.0f;
    currents(f, silent);
    PointRecord a = read(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.J[i], cfloat(0.0f, 0.0f));
        EXPECT_EQ(a.M[i], cfloat(0.0f, 0.0f));
    }

    // A point the shadow test hides: J = 0, M left as it was.
    write_points(f, {p});
    currents(f, feed, [](float, const Vec3&, const Vec3&) { return 1.0f; });
    a = read(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.J[i], cfloat(0.0f, 0.0f));
        EXPECT_EQ(a.M[i], p.M[i]);
    }
}

TEST_F(Refgcu, EmptyAnalysisStillRewritesTheHeader) {
    // N = 0 with stale header words and a stale record behind it.
    PointRecord stale = point({1, 2, 3}, {0, 0, -1}, 4.0f);
    write_point(f, 2, stale);
    HeaderRecord h;
    h.w = {0, 9, 9, 9};
    write_header(f, h);
    currents(f, feed);
    const auto b = file_bytes(f.path);
    EXPECT_EQ(le_word(b, 1, 1), 0u);
    EXPECT_EQ(le_word(b, 1, 2), 1u);
    EXPECT_EQ(le_word(b, 1, 3), std::bit_cast<std::uint32_t>(feed.k));
    EXPECT_EQ(le_word(b, 1, 4), 9u);  // other header words as read
    const PointRecord a = read(2);
    EXPECT_EQ(a.J[0], cfloat(0.0f, 0.0f));  // never visited
    EXPECT_EQ(a.dA, 4.0f);
}

TEST_F(Refgcu, SecondCallChangesNothing) {
    // Several blocks of records: currents replace, never add.
    SUBGEO(0.6f, 0.05f, 0.06f, 0.0f, 0.0f, HYPERBOLOID, {0.0f, 0.0f, 0.0781f}, 0.0036f, f);
    currents(f, feed);
    const auto once = file_bytes(f.path);
    ASSERT_GT(once.size(), 2u * BLOCK_RECORDS * 76u);
    currents(f, feed);
    EXPECT_EQ(file_bytes(f.path), once);
}

TEST_F(Refgcu, TurnedAndMovedFeedTurnsAndMovesTheCurrents) {
    // A feed B that is feed A turned by M and moved to F_B radiates at
    // P_B = F_B + M^T P_A the field M^T E_A(P_A), so a surface element with
    // the normal M^T n carries the current M^T J_A.  A at the origin,
    // unturned, is the reference; B goes through the same routine with every
    // term of its orientation and phase centre.  Tolerance: the angles of
    // the two evaluations round differently, k r = 67 radians of phase:
    // 2e-5 of |J|, while a wrong frame or centre is wrong by order 1.
    const Vec3 pos{0.0625f, 0.03125f, 0.3125f};
    const float s3 = 1.0f / std::sqrt(3.0f);
    const Vec3 n{-s3, s3, -s3};
    const float dA = 2.5e-5f;
    for (const float pol : {0.0f, 1.0f}) {
        const Feed A = astigmatic_feed(pol);
        write_points(f, {point(pos, n, dA)});
        REFGCU(A, BLOCKN, 0.0f, f, FeedEvaluation::general);
        const CVec3 JA = read(2).J;
        const double mag = std::sqrt(std::norm(JA[0]) + std::norm(JA[1]) + std::norm(JA[2]));
        ASSERT_GT(mag, 0.0);
        for (const Turn& t : turns) {
            for (const FeedEvaluation how : {FeedEvaluation::general, FeedEvaluation::direct}) {
                SCOPED_TRACE(std::string(t.what) + (pol == 0.0f ? ", linear" : ", circular") +
                             (how == FeedEvaluation::general ? ", general" : ", direct"));
                Feed B = A;
                B.M = t.M;
                B.F = moved_centre;
                Vec3 posB;
                VLINC(1.0f, moved_centre, 1.0f, times_transposed(t.M, pos), posB);
                write_points(f, {point(posB, times_transposed(t.M, n), dA)});
                REFGCU(B, BLOCKN, 0.0f, f, how);
                const CVec3 want = times_transposed(t.M, JA);
                const PointRecord b = read(2);
                for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::abs(b.J[i] - want[i]), 0.0, 2e-5 * mag) << i;
            }
        }
    }
}

using Powcog = ScratchTest;

TEST_F(Powcog, SinglePointReaction) {
    // Gamma = (j/2) E_f . J with no conjugation on either side: a complex J
    // of general phase, and a feed field of general phase at the point.
    const Vec3 pos{0.03f, -0.02f, 0.28f};
    PointRecord p = point(pos, {0, 0, -1}, 1e-5f);
    p.J = {cfloat(1e-6f, -3e-6f), cfloat(-2e-6f, 5e-7f), cfloat(4e-7f, 2e-6f)};
    write_points(f, {p});
    const auto E = field(feed, pos);
    cdouble EJ = 0;
    double scale = 0;
    for (int i = 0; i < 3; ++i) {
        EJ += E[i] * cdouble(p.J[i]);
        scale += std::abs(E[i]) * std::abs(p.J[i]);
    }
    const cfloat gamma = POWCOG(f, feed);
    EXPECT_NEAR(std::abs(cdouble(gamma) - cdouble(0, 0.5) * EJ), 0.0, 1e-6 * scale);

    // j on the current side: every stored J times j gives j Gamma (exact:
    // multiplying by j only swaps and negates parts).
    PointRecord q = p;
    for (auto& c : q.J) c = J1 * c;
    write_points(f, {q});
    EXPECT_EQ(POWCOG(f, feed), J1 * gamma);

    // j on the field side: a circular feed turned by 90 degrees about its
    // axis radiates j times its field; the stored currents stay.
    Feed circ = feed;
    circ.patg.s = 1.0f;
    write_points(f, {p});
    const cfloat g0 = POWCOG(f, circ);
    circ.M = Mat3{0, 1, 0, -1, 0, 0, 0, 0, 1};
    const cfloat g90 = POWCOG(f, circ);
    EXPECT_NEAR(std::abs(g90 - J1 * g0), 0.0f, 2e-6f * std::abs(g0));
}

TEST_F(Powcog, TranslationMovesThePointsNotTheCurrents) {
    const Vec3 T{0.01f, -0.005f, 0.02f};
    PointRecord p = point({0.03f, -0.02f, 0.28f}, {0, 0, -1}, 1e-5f);
    p.J = {cfloat(1e-6f, -3e-6f), cfloat(-2e-6f, 5e-7f), cfloat(4e-7f, 2e-6f)};
    write_points(f, {p});
    const cfloat moved = POWCOG(f, feed, {.T = T});
    // The same currents stored at P + T, used in place.
    for (int i = 0; i < 3; ++i) p.pos[i] = p.pos[i] + T[i];
    write_points(f, {p});
    EXPECT_EQ(moved, POWCOG(f, feed));
    EXPECT_NE(moved, POWCOG(f, feed, {.T = T}));  // and the shift did matter
}

TEST_F(Powcog, MagneticCurrentsReactWithTheFeedsMagneticField) {
    // Gamma = (j/2) (E_f . J - H_f . M), H_f = r^ x E_f / eta0 for the
    // outgoing wave (eta0 = 376.73 ohms), no conjugation.  One point with
    // M alone, then with J and M together, for both evaluations of the
    // feed's own (axial) field and for the astigmatic feed; E_f, H_f and the
    // sums in double.  Tolerance: a dozen float roundings of the terms.
    const Vec3 pos{0.03f, -0.02f, 0.28f};
    PointRecord p = point(pos, {0, 0, -1}, 1e-5f);
    const CVec3 J = {cfloat(1e-6f, -3e-6f), cfloat(-2e-6f, 5e-7f), cfloat(4e-7f, 2e-6f)};
    const CVec3 M = {cfloat(2e-4f, 7e-4f), cfloat(-5e-4f, 1e-4f), cfloat(3e-4f, -6e-4f)};
    struct Case {
        Feed feed;
        FeedEvaluation how;
        const char* what;
    };
    const Case cases[] = {{feed, FeedEvaluation::direct, "axial beam, direct"},
                          {feed, FeedEvaluation::general, "axial beam, general"},
                          {astigmatic_feed(0.0f), FeedEvaluation::direct, "astigmatic beam"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto E = field(c.feed, pos);
        const double r = std::sqrt(double(pos[0]) * pos[0] + double(pos[1]) * pos[1] + double(pos[2]) * pos[2]);
        std::array<cdouble, 3> H;
        for (int i = 0; i < 3; ++i)
            H[i] = (double(pos[(i + 1) % 3]) * E[(i + 2) % 3] - double(pos[(i + 2) % 3]) * E[(i + 1) % 3]) /
                   (r * expected::ETA0);
        cdouble EJ = 0, HM = 0;
        double scale = 0;
        for (int i = 0; i < 3; ++i) {
            EJ += E[i] * cdouble(J[i]);
            HM += H[i] * cdouble(M[i]);
            scale += std::abs(E[i]) * std::abs(J[i]) + std::abs(H[i]) * std::abs(M[i]);
        }
        ASSERT_GT(std::abs(HM), 0.1 * std::abs(EJ));  // the magnetic term is not negligible

        p.J = {};
        p.M = M;
        write_points(f, {p});
        EXPECT_NEAR(std::abs(cdouble(POWCOG(f, c.feed, {}, c.how)) - cdouble(0, -0.5) * HM), 0.0, 1e-6 * scale);
        p.J = J;
        write_points(f, {p});
        EXPECT_NEAR(std::abs(cdouble(POWCOG(f, c.feed, {}, c.how)) - cdouble(0, 0.5) * (EJ - HM)), 0.0, 1e-6 * scale);
    }
}

TEST_F(Powcog, PlacementTurnsAboutTheOriginThenTranslates) {
    // R a quarter turn about z (by columns: x -> y), origin O, translation T:
    // P - O = (-1/32, 1/16, 1/32), R^T (P - O) = (1/16, 1/32, 1/32), so
    // X = (9/64, -3/32, 1/4); J' = R^T J = (J_y, -J_x, J_z), the same for M.
    // Every value is exact in binary, so the placed point must give exactly
    // the Gamma of the same point stored at X with R^T J and R^T M.
    const Placement place{
        .T = {0.015625f, 0.0f, -0.03125f}, .R = {0, 1, 0, -1, 0, 0, 0, 0, 1}, .O = {0.0625f, -0.125f, 0.25f}};
    PointRecord p = point({0.03125f, -0.0625f, 0.28125f}, {0, 0, -1}, 1e-5f);
    p.J = {cfloat(1e-6f, -3e-6f), cfloat(-2e-6f, 5e-7f), cfloat(4e-7f, 2e-6f)};
    p.M = {cfloat(2e-4f, 7e-4f), cfloat(-5e-4f, 1e-4f), cfloat(3e-4f, -6e-4f)};
    PointRecord q = p;
    q.pos = {0.140625f, -0.09375f, 0.25f};
    q.J = {p.J[1], -p.J[0], p.J[2]};
    q.M = {p.M[1], -p.M[0], p.M[2]};
    for (const FeedEvaluation how : {FeedEvaluation::general, FeedEvaluation::direct, FeedEvaluation::scalar}) {
        SCOPED_TRACE(evaluation_name(how));
        write_points(f, {p});
        const cfloat placed = POWCOG(f, feed, place, how);
        EXPECT_NE(placed, POWCOG(f, feed, {}, how));  // the placement did matter
        write_points(f, {q});
        EXPECT_EQ(placed, POWCOG(f, feed, {}, how));
    }
}

TEST_F(Powcog, ReactionDoesNotChangeWhenFeedAndCurrentsMoveTogether) {
    // The reaction of a feed with a set of currents is a scalar of the
    // geometry: turn the feed by M and move it to F_B, and place the stored
    // points and currents by the same rigid motion (R = M about any origin
    // O, with T = F_B - O + M^T O), and Gamma stays that of the unmoved
    // feed and points.  Electric and magnetic currents, astigmatic linear
    // and circular feeds; tolerance as for the currents of a turned feed:
    // 2e-5 of the sum of the term magnitudes.
    std::vector<PointRecord> pts = {point({0.0625f, 0.03125f, 0.3125f}, {0, 0, -1}, 1e-5f),
                                    point({-0.046875f, 0.0625f, 0.296875f}, {0, 0, -1}, 1e-5f)};
    pts[0].J = {cfloat(1e-6f, -3e-6f), cfloat(-2e-6f, 5e-7f), cfloat(4e-7f, 2e-6f)};
    pts[0].M = {cfloat(2e-4f, 7e-4f), cfloat(-5e-4f, 1e-4f), cfloat(3e-4f, -6e-4f)};
    pts[1].J = {cfloat(-2e-6f, 1e-6f), cfloat(3e-6f, 3e-6f), cfloat(-1e-6f, 5e-7f)};
    pts[1].M = {cfloat(-4e-4f, 1e-4f), cfloat(6e-4f, -2e-4f), cfloat(1e-4f, 5e-4f)};
    const Vec3 origins[] = {{0.0f, 0.0f, 0.0f}, {0.0625f, -0.125f, 0.25f}};
    for (const float pol : {0.0f, 1.0f}) {
        const Feed A = astigmatic_feed(pol);
        write_points(f, pts);
        const cfloat gamma = POWCOG(f, A, {}, FeedEvaluation::general);
        ASSERT_GT(std::abs(gamma), 0.0f);
        double scale = 0;
        for (const PointRecord& p : pts) {
            const auto E = field(A, p.pos);
            for (int i = 0; i < 3; ++i)
                scale += std::abs(E[i]) * (std::abs(p.J[i]) + std::abs(p.M[i]) / expected::ETA0);
        }
        for (const Turn& t : turns) {
            for (const Vec3& O : origins) {
                SCOPED_TRACE(std::string(t.what) + (pol == 0.0f ? ", linear" : ", circular") +
                             (O == Vec3{} ? ", origin 0" : ", origin O"));
                Feed B = A;
                B.M = t.M;
                B.F = moved_centre;
                Placement place{.R = t.M, .O = O};
                const Vec3 turned_O = times_transposed(t.M, O);
                for (int i = 0; i < 3; ++i) place.T[i] = moved_centre[i] - O[i] + turned_O[i];
                EXPECT_NEAR(std::abs(POWCOG(f, B, place, FeedEvaluation::general) - gamma), 0.0, 2e-5 * scale);
                // No shortcut takes a feed it does not cover.
                EXPECT_EQ(POWCOG(f, B, place, FeedEvaluation::direct), POWCOG(f, B, place, FeedEvaluation::general));
            }
        }
    }
}

TEST_F(Powcog, FeedAmplitudeEntersSquared) {
    // A subreflector of some wavelengths; scaling the feed field by s scales
    // both the currents and the field they meet: Gamma times s^2.
    SUBGEO(0.1f, 0.05f, 0.06f, 0.0f, 0.0f, HYPERBOLOID, {0.0f, 0.0f, 0.0781f}, 0.0075f, f);
    currents(f, feed);
    const cfloat g1 = POWCOG(f, feed);
    ASSERT_GT(std::abs(g1), 0.0f);
    for (float s : {2.0f, 3.0f}) {
        Feed scaled = feed;
        scaled.patg.Cn = s * feed.patg.Cn;
        currents(f, scaled);
        // s = 2 is exact in binary; s = 3 rounds in every product: 1e-5.
        EXPECT_NEAR(std::abs(POWCOG(f, scaled) - s * s * g1), 0.0f, (s == 2.0f ? 0.0f : 1e-5f) * s * s * std::abs(g1));
    }
}

TEST_F(Powcog, EveryBlockIsRead) {
    // 5000 copies of one point span two blocks: Gamma is 5000 times that of
    // one copy (float sum of equal terms: relative error below N eps = 3e-4).
    const PointRecord p = point({0.01f, 0.02f, 0.3f}, {0, 0, -1}, 1e-5f);
    write_points(f, {p});
    currents(f, feed);
    const cfloat one = POWCOG(f, feed);
    write_points(f, std::vector<PointRecord>(5000, p));
    currents(f, feed);
    EXPECT_NEAR(std::abs(POWCOG(f, feed) - 5000.0f * one), 0.0f, 3e-4f * 5000.0f * std::abs(one));
}

TEST_F(Powcog, DirectEvaluationAgreesWithTheGeneralOne) {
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
    cfloat gamma[2];
    for (const FeedEvaluation how : {FeedEvaluation::general, FeedEvaluation::direct}) {
        REFGCU(feed, BLOCKN, 0.0f, f, how);
        gamma[how == FeedEvaluation::direct] = POWCOG(f, feed, {}, how);
    }
    ASSERT_GT(std::abs(gamma[0]), 1e-3f);
    EXPECT_LT(std::abs(gamma[1] - gamma[0]), 1e-4f * std::abs(gamma[0]));
}

}  // namespace

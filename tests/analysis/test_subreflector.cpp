// Rebuilding the subreflector conic and sampling it into point records.
#include "analysis/reference/sampling.h"
#include "analysis/reference/scratch_records.h"
#include "analysis/scratch.h"
#include "analysis/subreflector.h"
#include "expected_constants.h"
#include "reference_design.h"
#include "scratch_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float DEG = expected::DEG_FLOAT;

// The reference designs, solved by hand from DM = 10, LM = 1, LS = 3,
// TE = 20 degrees.
struct Design {
    int type;
    ReferenceDesign d;
    const char* what;
};
const Design designs[] = {
    {HYPERBOLOID, CASSEGRAIN_REFERENCE, "Cassegrain"},
    {ELLIPSOID, GREGORIAN_REFERENCE, "Gregorian"},
};
constexpr float TE = 20.0f * DEG;

TEST(Durgeo, RebuildsTheDesignConicWithTheRimUnderTheFeedAngle) {
    const float unit = expected::FOOT_FLOAT;  // feet
    for (const auto& [type, d, what] : designs) {
        SCOPED_TRACE(what);
        const float fd_eff = 1.0f / (4.0f * std::tan(TE / 2.0f));
        float As, Bs;
        Vec3 O, F;
        DURGEO(d.DM * unit, d.DS * unit, d.FM / d.DM, fd_eff, type, As, Bs, O, F);

        // The feed and the main focus are the foci: O midway, F at O - c.
        const float c = O[2] - F[2];
        EXPECT_NEAR(O[2] + c, d.FM * unit, 1e-5f);
        EXPECT_EQ(O[0], 0.0f);
        EXPECT_EQ(F[1], 0.0f);
        // Same conic as the design tables, in metres.  The hand-solved
        // design carries 6 digits; single-precision conics agree to ~1e-5.
        EXPECT_NEAR(As, d.A * unit, 2e-5f * d.A * unit);
        EXPECT_NEAR(c, d.FS * unit, 2e-5f * d.FS * unit);
        EXPECT_NEAR(Bs, std::sqrt(std::fabs(d.FS * d.FS - d.A * d.A)) * unit, 5e-5f * Bs);

        // The rim of the sampled branch seen from the feed (local z = -c)
        // under the feed half angle.  Tolerance: a few ulp of the angle after
        // the conic round trip.
        const float rho = d.DS * unit / 2.0f;
        const float root = type == HYPERBOLOID ? 1.0f + rho * rho / (Bs * Bs) : 1.0f - rho * rho / (Bs * Bs);
        const float z = As * std::sqrt(root);
        EXPECT_NEAR(std::atan2(rho, z + c), TE, 2e-6f);
    }
}

// Reads all point records of an analysis back.
std::vector<PointRecord> read_points(ScratchFile& f) {
    HeaderRecord h;
    read_header(f, h);
    std::vector<PointRecord> pts(static_cast<std::size_t>(h.w[0]));
    for (std::size_t n = 0; n < pts.size(); ++n) read_point(f, static_cast<std::int64_t>(n) + 2, pts[n]);
    return pts;
}

// Points per ring, rings told apart by their (unshifted) radius.
std::vector<int> ring_counts(const std::vector<PointRecord>& pts, const Vec3& O, float dr) {
    std::vector<int> counts;
    for (const auto& p : pts) {
        const float rho = std::hypot(p.pos[0] - O[0], p.pos[1] - O[1]);
        const auto ring = static_cast<std::size_t>(std::lround(rho / dr - 0.5f));
        if (ring >= counts.size()) counts.resize(ring + 1, 0);
        ++counts[ring];
    }
    return counts;
}

struct GridCase {
    float DS, s;
    std::vector<int> rings;
    const char* what;
};

TEST(Subgeo, RingsAndPointsOfThePolarGrid) {
    // n = int(2 pi rho_i / s + 0.5), N_phi = next multiple of 4 above n;
    // with rho_i = (i - 1/2) s these are, ring by ring:
    const GridCase cases[] = {
        {1.0f, 0.25f, {4, 12}, "1 wavelength at lambda/4"},
        {10.0f,
         0.25f,
         {4, 12, 20, 24, 32, 36, 44, 48, 56, 64, 68, 76, 80, 88, 92, 100, 108, 112, 120, 124},
         "10 wavelengths at lambda/4: 1308 points"},
        {0.2f, 0.25f, {}, "DS below the spacing: no ring, N = 0"},
    };
    TempDir dir;
    const Vec3 O{0.0f, 0.0f, 2.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFile f(dir.file("subrf.cur"));
        std::filesystem::remove(f.path);
        scratch_open(f);
        SUBGEO(c.DS, 1.0f, 8.0f, 0.0f, 0.0f, HYPERBOLOID, O, c.s, f);
        const auto pts = read_points(f);
        const float dr = c.rings.empty() ? 1.0f : c.DS / 2.0f / static_cast<float>(c.rings.size());
        EXPECT_EQ(ring_counts(pts, O, dr), c.rings);
        EXPECT_EQ(file_bytes(f.path).size(), (pts.size() + 1) * 76);
        if (pts.empty()) continue;
        // Nothing on the axis or on the rim: first ring at dr/2, last at DS/2 - dr/2.
        EXPECT_NEAR(std::hypot(pts.front().pos[0], pts.front().pos[1]), dr / 2.0f, 1e-6f);
        EXPECT_NEAR(std::hypot(pts.back().pos[0], pts.back().pos[1]), c.DS / 2.0f - dr / 2.0f, 1e-5f);
    }
}

TEST(Subgeo, InnermostRingHasFourPointsFromFiveRingsOn) {
    TempDir dir;
    // DS/s from 5 rings up, including grids whose ring width is not s.
    for (float ratio : {10.0f, 11.0f, 13.9f, 37.0f, 200.0f}) {
        SCOPED_TRACE(ratio);
        ScratchFile f(dir.file("subrf.cur"));
        scratch_open(f);
        SUBGEO(ratio * 0.01f, 1.0f, 8.0f, 0.0f, 0.0f, ELLIPSOID, {}, 0.01f, f);
        PointRecord p5;
        read_point(f, 6, p5);  // fifth point: first of the second ring
        const float r1 = std::hypot(p5.pos[0], p5.pos[1]);
        PointRecord p4;
        read_point(f, 5, p4);
        EXPECT_GT(r1, std::hypot(p4.pos[0], p4.pos[1]) * 2.0f);  // ring changes after 4 points
    }
}

// The conics of the two designs (A, B = sqrt|FS^2 - A^2|, DS), read as
// metres, for the area and normal checks.
struct Conic {
    int type;
    float As, Bs, DS;
    const char* what;
};
const Conic conics[] = {
    {HYPERBOLOID, 0.963241f, 1.794590f, 2.317261f, "hyperboloid"},
    {ELLIPSOID, 1.849280f, 1.447646f, 1.866680f, "ellipsoid"},
};

TEST(Subgeo, ProjectedAreaAndNormals) {
    TempDir dir;
    for (const auto& c : conics) {
        SCOPED_TRACE(c.what);
        ScratchFile f(dir.file("subrf.cur"));
        scratch_open(f);
        // About 20 thousand points: several blocks of the record buffer.
        SUBGEO(c.DS, c.As, c.Bs, 0.0f, 0.0f, c.type, {}, c.DS / 160.0f, f);
        const auto pts = read_points(f);
        ASSERT_GT(pts.size(), 2u * BLOCK_RECORDS);
        double area = 0.0;
        for (const auto& p : pts) {
            area += static_cast<double>(p.dA) * std::fabs(p.normal[2]);
            const float x = p.pos[0], y = p.pos[1], z = p.pos[2];
            // On the conic, on the branch z > 0.
            const float s = c.type == HYPERBOLOID ? 1.0f : -1.0f;
            ASSERT_NEAR(z * z / (c.As * c.As) - s * (x * x + y * y) / (c.Bs * c.Bs), 1.0f, 1e-5f);
            ASSERT_GT(z, 0.0f);
            // Unit normal along the gradient (x/B^2, y/B^2, -+z/A^2 form), toward the feed.
            const Vec3 g{s * x / (c.Bs * c.Bs), s * y / (c.Bs * c.Bs), -z / (c.As * c.As)};
            const float gl = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
            for (int i = 0; i < 3; ++i) ASSERT_NEAR(p.normal[i], g[i] / gl, 1e-6f);
            ASSERT_LT(p.normal[2], 0.0f);
        }
        // Sum of dA |n_z| = pi (DS/2)^2; every term carries a few roundings,
        // the double sum adds none: 1e-5 relative.
        const double disc = expected::PI * c.DS * c.DS / 4.0;
        EXPECT_NEAR(area, disc, 1e-5 * disc);
    }
}

TEST(Subgeo, GridOffsetShiftsEveryPointAndItsSurfaceData) {
    TempDir dir;
    const Conic& c = conics[0];
    const float x0 = 0.05f, y0 = -0.03f, s = c.DS / 20.0f;
    ScratchFile plain(dir.file("plain.cur")), shifted(dir.file("shifted.cur"));
    scratch_open(plain);
    scratch_open(shifted);
    SUBGEO(c.DS, c.As, c.Bs, 0.0f, 0.0f, c.type, {}, s, plain);
    SUBGEO(c.DS, c.As, c.Bs, x0, y0, c.type, {}, s, shifted);
    const auto a = read_points(plain), b = read_points(shifted);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t n = 0; n < a.size(); ++n) {
        EXPECT_NEAR(b[n].pos[0], a[n].pos[0] + x0, 1e-6f);
        EXPECT_NEAR(b[n].pos[1], a[n].pos[1] + y0, 1e-6f);
        const float x = b[n].pos[0], y = b[n].pos[1];
        EXPECT_NEAR(b[n].pos[2], c.As * std::sqrt(1.0f + (x * x + y * y) / (c.Bs * c.Bs)), 1e-6f);
        Vec3 nn;
        HYPNM(b[n].pos, c.As, c.Bs, nn);
        EXPECT_EQ(b[n].normal, nn);
        // Projected area element unchanged: same ring area factor.
        EXPECT_NEAR(b[n].dA * std::fabs(b[n].normal[2]), a[n].dA * std::fabs(a[n].normal[2]), 1e-6f * a[n].dA);
    }
}

TEST(Subgeo, SwappingTheTypeFlipsTheLateralNormalAndTheBranch) {
    TempDir dir;
    const float As = 1.5f, Bs = 1.2f, DS = 2.0f;
    ScratchFile h(dir.file("h.cur")), e(dir.file("e.cur"));
    scratch_open(h);
    scratch_open(e);
    SUBGEO(DS, As, Bs, 0.0f, 0.0f, HYPERBOLOID, {}, 0.25f, h);
    SUBGEO(DS, As, Bs, 0.0f, 0.0f, ELLIPSOID, {}, 0.25f, e);
    const auto a = read_points(h), b = read_points(e);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t n = 0; n < a.size(); ++n) {
        const float x = a[n].pos[0], y = a[n].pos[1];
        const float rb = (x * x + y * y) / (Bs * Bs);
        EXPECT_NEAR(a[n].pos[2], As * std::sqrt(1.0f + rb), 1e-6f);
        EXPECT_NEAR(b[n].pos[2], As * std::sqrt(1.0f - rb), 1e-6f);
        for (int i = 0; i < 2; ++i) {
            if (a[n].normal[i] != 0.0f) {
                EXPECT_EQ(std::signbit(a[n].normal[i]), !std::signbit(b[n].normal[i]));
            }
        }
        EXPECT_LT(a[n].normal[2], 0.0f);
        EXPECT_LT(b[n].normal[2], 0.0f);
    }
}

}  // namespace

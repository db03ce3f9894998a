// The profile of an analysed design, for CAD: every point of the main
// reflector must lie on the paraboloid (as far from the main focus as from
// the directrix z = -FM), every point of the subreflector on the conic whose
// foci are the feed and the main focus (distances to them differing by 2A
// for the hyperboloid, adding up to 2A for the ellipsoid), from the axis to
// the rim.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "report/profile.h"

namespace {

struct ProfilePoint {
    std::string surface;
    double rho, z;
};

std::vector<ProfilePoint> parse(const std::string& csv, std::string& header) {
    std::istringstream in(csv);
    std::getline(in, header);
    std::vector<ProfilePoint> points;
    for (std::string line; std::getline(in, line);) {
        const size_t a = line.find(','), b = line.find(',', a + 1);
        points.push_back({line.substr(0, a), std::stod(line.substr(a + 1, b - a - 1)), std::stod(line.substr(b + 1))});
    }
    return points;
}

// Feed at z = 1, main focus at z = 5 (FS 2); a hyperboloid of semi-axis 0.9
// (vertex at 3.9) and an ellipsoid of semi-axis 2.5 (vertex at 5.5).
Design conic(int type, double A, double DS) {
    Design d;
    d.T = type;
    d.DM = 10, d.FM = 5, d.LM = 1, d.FS = 2, d.A = A, d.DS = DS, d.LS = 5 - 2 + A - 1;
    return d;
}

TEST(Profile, PointsLieOnTheParaboloidAndTheSubreflectorConicFromAxisToRim) {
    const struct {
        const char* what;
        Design d;
    } designs[] = {{"Cassegrain", conic(-1, 0.9, 2.0)}, {"Gregorian", conic(1, 2.5, 2.0)}};
    for (const auto& c : designs) {
        SCOPED_TRACE(c.what);
        const Design& d = c.d;
        ASSERT_TRUE(drawable(d));
        std::string header;
        const std::vector<ProfilePoint> points = parse(profile_csv(d, "in."), header);
        EXPECT_EQ(header, "Surface,rho (in.),z (in.)");
        std::vector<ProfilePoint> main, sub;
        for (const ProfilePoint& p : points) (p.surface == "main" ? main : sub).push_back(p);
        ASSERT_GE(main.size(), 200u);
        ASSERT_EQ(main.size() + sub.size(), points.size());
        ASSERT_GE(sub.size(), 200u);
        // From the axis (the vertices) to the rims, rho rising.
        EXPECT_EQ(main.front().rho, 0.0);
        EXPECT_EQ(main.front().z, 0.0);
        EXPECT_EQ(main.back().rho, 5.0);
        EXPECT_EQ(sub.front().rho, 0.0);
        // Seven significant digits, as the design carries them.
        EXPECT_NEAR(sub.front().z, d.LM + d.LS, 5e-7 * (d.LM + d.LS));
        EXPECT_EQ(sub.back().rho, 1.0);
        for (size_t k = 1; k < main.size(); ++k) EXPECT_GT(main[k].rho, main[k - 1].rho);
        for (size_t k = 1; k < sub.size(); ++k) EXPECT_GT(sub[k].rho, sub[k - 1].rho);
        for (const ProfilePoint& p : main)
            ASSERT_NEAR(std::hypot(p.z - d.FM, p.rho), p.z + d.FM, 1e-6 * (p.z + d.FM)) << "main at rho " << p.rho;
        for (const ProfilePoint& p : sub) {
            const double to_focus = std::hypot(p.z - d.FM, p.rho), to_feed = std::hypot(p.z - d.LM, p.rho);
            const double two_a = d.T == -1 ? std::fabs(to_focus - to_feed) : to_focus + to_feed;
            ASSERT_NEAR(two_a, 2 * d.A, 1e-6 * (to_focus + to_feed)) << "subreflector at rho " << p.rho;
        }
    }
    EXPECT_EQ(profile_file_name(3), "table-04-profile.csv");
}

}  // namespace

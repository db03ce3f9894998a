#pragma once
#include <limits>
#include <string>
#include <vector>


struct Cell;
struct GeometryTable;

// The full design of one geometry-table row, put together from the row and
// its table's header lines, and the points of the antenna's cross-section.
//
// Axial positions z are measured from the main reflector's vertex towards
// its focus, r is the distance from the axis.  The main reflector is the
// paraboloid z = r^2/(4 FM) with its focus at z = FM.  The subreflector is
// a conic of revolution with its foci at the feed phase centre (z = LM) and
// at the main focus (z = FM = LM + 2 FS): centre at FM - FS, semi-axis A
// along the axis, vertex at FM - FS + A = LM + LS.  Its surface is
//     z(r) = FM - FS + A sqrt(1 + r^2 / (FS^2 - A^2)),
// a hyperbola branch (Cassegrain, FS > A) or half an ellipse (Gregorian,
// FS < A) through the vertex.

struct Design {
    // Lengths in the table's unit, TE in radians; NaN where unknown.
    static constexpr double UNKNOWN = std::numeric_limits<double>::quiet_NaN();
    double DM = UNKNOWN, FM = UNKNOWN, LM = UNKNOWN, DS = UNKNOWN, LS = UNKNOWN, TE = UNKNOWN, A = UNKNOWN,
           FS = UNKNOWN, TL = UNKNOWN, DF = UNKNOWN, LP = UNKNOWN;
    int T = 0;                         // -1 Cassegrain, +1 Gregorian, 0 not known
    bool type_from_shape = false;      // no geometry line: type taken from FS/A
    std::vector<std::string> derived;  // quantities not printed, worked out from the others
};

Design reconstruct_design(const GeometryTable& g, const std::vector<Cell>& row);

// Every quantity of the drawing is finite and the subreflector rim exists.
bool drawable(const Design& d);

struct Point {
    double z, r;
};

double main_surface_z(const Design& d, double r);
double sub_surface_z(const Design& d, double r);

// The edge ray in the upper half plane: from the feed phase centre to the
// subreflector rim (r = DS/2), then to the main reflector rim, which lies on
// the same side of the axis for the Cassegrain type (the reflected ray seems
// to come from the main focus behind the subreflector) and on the other side
// for the Gregorian type (the reflected ray passes through the main focus).
struct EdgeRay {
    Point feed, sub_rim, main_rim;
};
EdgeRay edge_ray(const Design& d);

// Main reflector half angle from the focus and feed angle from the geometry.
double feed_angle_from_geometry(const Design& d);

// The first relation of a real design that the values break by more than
// their printed rounding allows, or null when they keep all of them: the
// foci (FM = LM + 2 FS), the vertex (LS = A + FS), the subreflector rim on
// the line from the main focus to the main rim, the feed seeing that rim
// under TE, and the total length of the type.  half_digit is half a unit of
// the last printed digit of the lengths; TE is taken as printed to 0.01
// degree.  A design that cannot be drawn is not checked.
const char* broken_relation(const Design& d, double half_digit);

#pragma once
#include <limits>
#include <string>
#include <vector>

#include "report/rebuilt_design.h"

// Inline SVG for the page: line charts of table columns and the to-scale
// cross-section of a design.  Every picture has a fixed pixel size and its
// own text, so the page needs neither scripts nor external files.

struct Series {
    std::string name;
    std::vector<double> x, y;  // non-finite points are left out
};

// One point of a chart singled out with a ring and a label.
struct ChartMark {
    double x = 0, y = 0;
    std::string label;
    bool on = false;
};

// The frame of a chart: its size, the margins of the plot area (T leaves
// room for a legend above it) and the value ranges the plot area shows.
struct ChartFrame {
    double W = 370, H = 250, R = 14, B = 48;
    double L = 62;  // widened for long tick labels (left_margin)
    double T = 30;
    double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;

    double X(double x) const { return L + (x - xlo) / (xhi - xlo) * (W - L - R); }
    double Y(double y) const { return H - B - (y - ylo) / (yhi - ylo) * (H - T - B); }
};

// The opening tag of a picture of W by H pixels (class cls) and its white frame.
std::string svg_open(const char* cls, double W, double H, const std::string& title);

// The title above the plot (13 px, at y = 19) and the names of the axes
// (12 px): the x title centred under the plot at y = H - 10, the y title
// upright about x = 15.
std::string chart_titles(const ChartFrame& f, const std::string& title, const std::string& x_label,
                         const std::string& y_label);

// The left edge of the plot, so that the y-axis title stands left of the
// longest y tick label.
double left_margin(const ChartFrame& f);

// Grid lines and tick labels at round values (11 px, x labels at
// y = H - B + 15), and the axes.
std::string chart_axes(const ChartFrame& f);

// v with the given decimals, "-0" written "0".
std::string svg_num(double v, int decimals = 1);

// class="chart" svg; an empty chart says that it has no readable values.
// A series is drawn as a line through its points, broken where a point is
// missing (not finite).
std::string svg_chart(const std::string& title, const std::string& x_label, const std::string& y_label,
                      const std::vector<Series>& series, const ChartMark& mark = {});

// class="drawing" svg of the design's upper and lower half: main reflector,
// subreflector, feed phase centre, main focus, edge rays, values of the row;
// with a feed diameter DF (minimum blockage) also the feed horn, its
// aperture of diameter DF lying LP in front of the phase centre.  The
// labels (class="label") are placed clear of each other and of the rays.
// unit is the length unit's name or "" when not stated.
std::string svg_drawing(const Design& d, const std::string& title, const std::string& unit);

// Text made safe for HTML and XML.
std::string xml_escape(const std::string& s);

// Axis ticks: round numbers covering [lo, hi].
std::vector<double> nice_ticks(double lo, double hi, int target);

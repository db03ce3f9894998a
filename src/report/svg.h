#pragma once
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

#pragma once
#include <string>
#include <vector>

#include "report/design.h"

// Inline SVG for the page: line charts of table columns and the to-scale
// cross-section of a design.  Every picture has a fixed pixel size and its
// own text, so the page needs neither scripts nor external files.

struct Series {
    std::string name;
    std::vector<double> x, y;   // non-finite points are left out
};

// class="chart" svg; an empty chart says that it has no readable values.
std::string svg_chart(const std::string& title, const std::string& x_label, const std::string& y_label,
                      const std::vector<Series>& series);

// class="drawing" svg of the design's upper and lower half: main reflector,
// subreflector, feed phase centre, main focus, edge rays, values of the row.
// unit is the length unit's name or "" when not stated.
std::string svg_drawing(const Design& d, const std::string& title, const std::string& unit);

// Text made safe for HTML and XML.
std::string xml_escape(const std::string& s);

// Axis ticks: round numbers covering [lo, hi].
std::vector<double> nice_ticks(double lo, double hi, int target);

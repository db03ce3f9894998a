#include "report/svg.h"

#include "constants.h"
#include "report/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

std::string svg_num(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s == "-0" || s == "-0.0" || s == "-0.00") s = s.substr(1);
    return s;
}

namespace {

std::string num(double v, int decimals = 1) { return svg_num(v, decimals); }

// Shortest tick label that tells ticks of this spacing apart.
std::string tick_label(double v, double step) {
    int decimals = 0;
    while (decimals < 6 &&
           std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    return num(std::fabs(v) < step * 1e-9 ? 0.0 : v, decimals);
}

const char* const COLOURS[] = {"#1f5fa8", "#c2410c", "#15803d", "#7e22ce"};

}  // namespace

std::string xml_escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::vector<double> nice_ticks(double lo, double hi, int target) {
    std::vector<double> ticks;
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
    double raw = (hi - lo) / std::max(target, 1);
    double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = mag;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * mag >= raw) {
            step = m * mag;
            break;
        }
    for (double t = std::ceil(lo / step - 1e-9) * step; t <= hi + step * 1e-9; t += step) ticks.push_back(t);
    return ticks;
}

std::string svg_open(const char* cls, double W, double H, const std::string& title) {
    std::string o = std::string("<svg class=\"") + cls + "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    num(W, 0) + "\" height=\"" + num(H, 0) + "\" viewBox=\"0 0 " + num(W, 0) + " " + num(H, 0) +
                    "\" role=\"img\" aria-label=\"" + xml_escape(title) + "\">\n";
    o += "<rect x=\"0.5\" y=\"0.5\" width=\"" + num(W - 1, 0) + "\" height=\"" + num(H - 1, 0) +
         "\" fill=\"#fff\" stroke=\"#d0d7de\"/>\n";
    return o;
}

namespace {

// Spreads the range of the finite points of every series over the frame;
// returns the number of those points.
size_t fit_range(const std::vector<Series>& series, ChartFrame& f) {
    size_t points = 0;
    for (const Series& s : series)
        for (size_t i = 0; i < s.x.size() && i < s.y.size(); ++i)
            if (std::isfinite(s.x[i]) && std::isfinite(s.y[i])) {
                f.xlo = std::min(f.xlo, s.x[i]), f.xhi = std::max(f.xhi, s.x[i]);
                f.ylo = std::min(f.ylo, s.y[i]), f.yhi = std::max(f.yhi, s.y[i]);
                ++points;
            }
    return points;
}

// A little room around the points, or around a single value.
void widen(double& lo, double& hi) {
    if (hi > lo) {
        double pad = (hi - lo) * 0.06;
        lo -= pad, hi += pad;
    } else {
        double pad = std::max(std::fabs(lo) * 0.05, 0.5);
        lo -= pad, hi += pad;
    }
}

}  // namespace

// The title above the plot and the names of the axes.
std::string chart_titles(const ChartFrame& f, const std::string& title, const std::string& x_label,
                         const std::string& y_label) {
    const double W = f.W, H = f.H, L = f.L, R = f.R, B = f.B, T = f.T;
    std::string o = "<text x=\"" + num(W / 2) +
                    "\" y=\"19\" text-anchor=\"middle\" font-size=\"13\" font-weight=\"600\">" + xml_escape(title) +
                    "</text>\n";
    o += "<text x=\"" + num(L + (W - L - R) / 2) + "\" y=\"" + num(H - 10) +
         "\" text-anchor=\"middle\" font-size=\"12\">" + xml_escape(x_label) + "</text>\n";
    o += "<text class=\"y-title\" transform=\"translate(15," + num(T + (H - T - B) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\" font-size=\"12\">" + xml_escape(y_label) + "</text>\n";
    return o;
}

// The left edge of the plot, so that the y-axis title (12 px text turned
// upright about x = 15, reaching x = 19 at most) stands left of the longest
// y tick label (11 px digits take at most 0.6 em, 6.6 px, each), which ends
// 5 px left of the axis.
double left_margin(const ChartFrame& f) {
    const std::vector<double> yt = nice_ticks(f.ylo, f.yhi, 5);
    const double ystep = yt.size() > 1 ? yt[1] - yt[0] : 1;
    size_t longest = 0;
    for (double t : yt) longest = std::max(longest, tick_label(t, ystep).size());
    return std::max(f.L, 19 + 4 + 6.6 * static_cast<double>(longest) + 5);
}

// Grid lines and tick labels at round values, and the axes.
std::string chart_axes(const ChartFrame& f) {
    const double W = f.W, H = f.H, L = f.L, R = f.R, B = f.B, T = f.T;
    std::string o;
    std::vector<double> xt = nice_ticks(f.xlo, f.xhi, 5), yt = nice_ticks(f.ylo, f.yhi, 5);
    double xstep = xt.size() > 1 ? xt[1] - xt[0] : 1, ystep = yt.size() > 1 ? yt[1] - yt[0] : 1;
    for (double t : xt) {
        o += "<line x1=\"" + num(f.X(t)) + "\" y1=\"" + num(T) + "\" x2=\"" + num(f.X(t)) + "\" y2=\"" + num(H - B) +
             "\" stroke=\"#eef1f4\"/>\n";
        o += "<text x=\"" + num(f.X(t)) + "\" y=\"" + num(H - B + 15) + "\" text-anchor=\"middle\" font-size=\"11\">" +
             tick_label(t, xstep) + "</text>\n";
    }
    for (double t : yt) {
        o += "<line x1=\"" + num(L) + "\" y1=\"" + num(f.Y(t)) + "\" x2=\"" + num(W - R) + "\" y2=\"" + num(f.Y(t)) +
             "\" stroke=\"#eef1f4\"/>\n";
        o += "<text x=\"" + num(L - 5) + "\" y=\"" + num(f.Y(t) + 4) + "\" text-anchor=\"end\" font-size=\"11\">" +
             tick_label(t, ystep) + "</text>\n";
    }
    o += "<polyline points=\"" + num(L) + "," + num(T) + " " + num(L) + "," + num(H - B) + " " + num(W - R) + "," +
         num(H - B) + "\" fill=\"none\" stroke=\"#57606a\"/>\n";
    return o;
}

namespace {

// Each series as a line, broken where a value is missing, with a dot at
// every point; with more than one series, a legend above the plot.
std::string chart_series(const ChartFrame& f, const std::vector<Series>& series) {
    std::string o;
    double lx = series.size() > 3 ? 12 : f.L;
    for (size_t k = 0; k < series.size(); ++k) {
        const Series& s = series[k];
        const char* colour = COLOURS[k % 4];
        std::string pts, lines, marks;
        auto end_line = [&] {
            if (!pts.empty())
                lines +=
                    "<polyline points=\"" + pts + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n";
            pts.clear();
        };
        for (size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
            if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) {
                end_line();  // a gap where the value is missing
                continue;
            }
            pts += num(f.X(s.x[i])) + "," + num(f.Y(s.y[i])) + " ";
            marks += "<circle cx=\"" + num(f.X(s.x[i])) + "\" cy=\"" + num(f.Y(s.y[i])) + "\" r=\"3\" fill=\"" +
                     colour + "\"/>";
        }
        end_line();
        o += lines + marks + "\n";
        if (series.size() > 1) {
            o += "<line x1=\"" + num(lx) + "\" y1=\"33\" x2=\"" + num(lx + 16) + "\" y2=\"33\" stroke=\"" + colour +
                 "\" stroke-width=\"2\"/><text x=\"" + num(lx + 20) + "\" y=\"37\" font-size=\"11\">" +
                 xml_escape(s.name) + "</text>\n";
            lx += 20 + 6.5 * static_cast<double>(s.name.size()) + 12;
        }
    }
    return o;
}

// The ring around the marked point and its label, on the side of the
// point towards the middle of the plot; a white halo under the letters keeps
// the chart's lines out of them.
std::string chart_mark(const ChartFrame& f, const ChartMark& mark) {
    double mx = f.X(mark.x), my = f.Y(mark.y);
    bool left = mx > f.L + (f.W - f.L - f.R) / 2;
    double ty = std::max(f.T + 12, my - 10);
    if (ty > my - 6 && ty < my + 14) ty = my + 20;  // below the ring when there is no room above
    return "<g class=\"best\"><circle cx=\"" + num(mx) + "\" cy=\"" + num(my) +
           "\" r=\"7\" fill=\"none\" stroke=\"#111\" stroke-width=\"2\"/><text x=\"" + num(left ? mx - 10 : mx + 10) +
           "\" y=\"" + num(ty) + "\" text-anchor=\"" + (left ? "end" : "start") +
           "\" font-size=\"11\" font-weight=\"600\" fill=\"#111\" stroke=\"#fff\" stroke-width=\"4\" "
           "stroke-linejoin=\"round\" paint-order=\"stroke\">" +
           xml_escape(mark.label) + "</text></g>\n";
}

}  // namespace

std::string svg_chart(const std::string& title, const std::string& x_label, const std::string& y_label,
                      const std::vector<Series>& all_points, const ChartMark& mark) {
    // At most PAGE_ROWS points a series (every k-th, the last kept).
    std::vector<Series> series = all_points;
    for (Series& s : series) {
        const size_t n = std::min(s.x.size(), s.y.size());
        if (n <= PAGE_ROWS) continue;
        Series thin{s.name, {}, {}};
        for (size_t i : shown_rows(n)) thin.x.push_back(s.x[i]), thin.y.push_back(s.y[i]);
        s = std::move(thin);
    }
    ChartFrame f;
    f.T = series.size() > 1 ? 46 : 30;  // room for the legend above the plot
    size_t points = fit_range(series, f);
    if (points > 0) {
        widen(f.xlo, f.xhi);
        widen(f.ylo, f.yhi);
        f.L = left_margin(f);
    }
    std::string o = svg_open("chart", f.W, f.H, title) + chart_titles(f, title, x_label, y_label);
    if (points == 0) {
        o += "<text x=\"" + num(f.W / 2) + "\" y=\"" + num(f.H / 2) +
             "\" text-anchor=\"middle\" font-size=\"12\" fill=\"#8a3b12\">no readable values</text>\n</svg>\n";
        return o;
    }
    o += chart_axes(f) + chart_series(f, series);
    if (mark.on && std::isfinite(mark.x) && std::isfinite(mark.y)) o += chart_mark(f, mark);
    o += "</svg>\n";
    return o;
}

namespace {

struct Box {
    double x0, y0, x1, y1;
};

struct Segment {
    double x0, y0, x1, y1;
};

bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Liang-Barsky: does the segment pass through the box?
bool crosses(const Segment& s, const Box& b) {
    double t0 = 0, t1 = 1, dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x0 - b.x0, b.x1 - s.x0, s.y0 - b.y0, b.y1 - s.y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// A label of the drawing: its text, colour and the point it names.
struct Label {
    std::string text;
    const char* colour;
    std::vector<std::pair<double, double>> anchors;  // tried in order
};

constexpr double LABEL_FONT = 11;

// Extent of a label's text: generous for the common sans-serif fonts, so
// that the real text stays inside it.
double label_width(const std::string& t) { return 0.66 * LABEL_FONT * static_cast<double>(t.size()) + 2; }
constexpr double LABEL_HEIGHT = 1.25 * LABEL_FONT;

// Places each label at the first candidate position, around its anchors,
// whose box stays in the drawing area and meets neither a ray, nor a label
// placed before, nor (when possible) a reflector; returns the boxes.
std::vector<Box> place_labels(const std::vector<Label>& labels, const Box& area, const std::vector<Segment>& rays,
                              const std::vector<Segment>& curves, const std::vector<Box>& keep_out) {
    std::vector<Box> placed;
    const double dirs[][2] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
    const double gaps[] = {4, 9, 16, 26, 40};
    for (const Label& l : labels) {
        double w = label_width(l.text), h = LABEL_HEIGHT;
        Box best{};
        int best_cost = 1 << 30;
        for (const auto& [ax, ay] : l.anchors)
            for (double g : gaps)
                for (const auto& d : dirs) {
                    if (best_cost == 0) break;
                    double cx = ax + d[0] * (w / 2 + g), cy = ay + d[1] * (h / 2 + g);
                    Box b{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
                    int cost = 0;
                    if (b.x0 < area.x0 || b.x1 > area.x1 || b.y0 < area.y0 || b.y1 > area.y1) cost += 1000;
                    for (const Segment& s : rays) cost += crosses(s, b) ? 100 : 0;
                    for (const Box& o : placed) cost += overlap(o, b) ? 100 : 0;
                    for (const Box& o : keep_out) cost += overlap(o, b) ? 100 : 0;
                    for (const Segment& s : curves) cost += crosses(s, b) ? 1 : 0;
                    if (cost < best_cost) best_cost = cost, best = b;
                }
        placed.push_back(best);
    }
    return placed;
}

// The design's outline in its own lengths (z along the axis from the main
// vertex towards the subreflector, r from the axis) and the extent drawn.
struct Outline {
    EdgeRay ray;
    std::vector<Point> main_curve, sub_curve, horn_outline;
    bool horn = false;  // a feed of diameter DF
    double lp = 0;      // phase-centre depth behind the feed aperture
    double z_ap = 0;    // the feed aperture
    double zmin = 0, zmax = 0, z_out = 0, rmax = 0;
};

Outline outline(const Design& d) {
    Outline g;
    g.ray = edge_ray(d);
    const int n = 60;
    for (int i = 0; i <= n; ++i) {
        double r = -d.DM / 2 + d.DM * i / n;
        g.main_curve.push_back({main_surface_z(d, r), r});
        double rs = -d.DS / 2 + d.DS * i / n;
        g.sub_curve.push_back({sub_surface_z(d, rs), rs});
    }
    // A feed of diameter DF: a horn whose aperture lies LP in front of the
    // phase centre, flaring from a throat behind it.
    g.horn = std::isfinite(d.DF) && d.DF > 0;
    g.lp = std::isfinite(d.LP) ? d.LP : 0;
    g.z_ap = d.LM + g.lp;
    double horn_len = std::max(1.2 * d.DF, 1.2 * g.lp), z_throat = g.z_ap - horn_len;
    if (g.horn) g.horn_outline = {{z_throat, d.DF / 6}, {g.z_ap, d.DF / 2}, {g.z_ap, -d.DF / 2}, {z_throat, -d.DF / 6}};

    // The plane wave leaves the main aperture along +z; the outgoing rays
    // end a little beyond the farthest part of the antenna.
    double zmin = 0, zmax = 0;
    for (const auto* c : {&g.main_curve, &g.sub_curve, &g.horn_outline})
        for (const Point& p : *c) zmin = std::min(zmin, p.z), zmax = std::max(zmax, p.z);
    for (double z : {d.LM, d.FM}) zmin = std::min(zmin, z), zmax = std::max(zmax, z);
    double span = zmax - zmin;
    g.z_out = zmax + 0.12 * span;
    g.zmax = g.z_out;
    g.zmin = zmin - 0.04 * span;
    g.rmax = std::max({d.DM, d.DS, g.horn ? d.DF : 0.0}) / 2 * 1.08;
    return g;
}

// Where the outline lands in the picture: the largest scale that fits the
// width and the greatest height, with room above and below the antenna for
// labels that find no place beside it, then the scale bar and the row's
// values (three or four lines of TEXT height).
struct DrawingLayout {
    static constexpr double W = 370, MAXH = 330, PAD = 26, TOP = 34, MARGIN = 18;
    double zmin = 0, rmax = 0;
    double scale = 1, draw_w = 0, draw_h = 0, top = 0, H = 0, x0 = 0, TEXT = 0;

    double X(double z) const { return x0 + (z - zmin) * scale; }
    double Y(double r) const { return top + (rmax - r) * scale; }
    std::string path(const std::vector<Point>& c) const {
        std::string p;
        for (const Point& q : c) p += num(X(q.z)) + "," + num(Y(q.r)) + " ";
        return p;
    }
    void segments(const std::vector<Point>& c, std::vector<Segment>& out) const {
        for (size_t i = 1; i < c.size(); ++i) out.push_back({X(c[i - 1].z), Y(c[i - 1].r), X(c[i].z), Y(c[i].r)});
    }
};

DrawingLayout drawing_layout(const Outline& g) {
    DrawingLayout l;
    l.zmin = g.zmin;
    l.rmax = g.rmax;
    l.TEXT = g.horn ? 78 : 62;
    l.scale = (l.W - 2 * l.PAD) / (g.zmax - g.zmin);
    if (2 * g.rmax * l.scale > l.MAXH) l.scale = l.MAXH / (2 * g.rmax);
    l.draw_w = (g.zmax - g.zmin) * l.scale, l.draw_h = 2 * g.rmax * l.scale;
    l.top = l.TOP + l.MARGIN;
    l.H = l.top + l.draw_h + l.MARGIN + 22 + l.TEXT;
    l.x0 = (l.W - l.draw_w) / 2;
    return l;
}

// The axis, the edge rays, the main focus, the reflectors, the horn and the
// feed phase centre; the rays and the outlines as segments in pixels.
std::string drawing_shapes(const Design& d, const Outline& g, const DrawingLayout& l, std::vector<Segment>& rays,
                           std::vector<Segment>& curves) {
    // Axis of symmetry.
    std::string o = "<line x1=\"" + num(l.X(g.zmin)) + "\" y1=\"" + num(l.Y(0)) + "\" x2=\"" + num(l.X(g.zmax)) +
                    "\" y2=\"" + num(l.Y(0)) + "\" stroke=\"#8c959f\" stroke-dasharray=\"8 3 2 3\"/>\n";
    // Edge rays, upper and mirrored lower: feed, subreflector rim, main
    // reflector rim, then parallel to the axis out of the aperture.
    for (double s : {1.0, -1.0}) {
        std::vector<Point> r = {{g.ray.feed.z, 0},
                                {g.ray.sub_rim.z, s * g.ray.sub_rim.r},
                                {g.ray.main_rim.z, s * g.ray.main_rim.r},
                                {g.z_out, s * g.ray.main_rim.r}};
        l.segments(r, rays);
        o += "<polyline class=\"ray\" points=\"" + l.path(r) +
             "\" fill=\"none\" stroke=\"#15803d\" stroke-width=\"1.2\"/>\n";
    }
    l.segments(g.main_curve, curves);
    l.segments(g.sub_curve, curves);
    // The main focus under the reflectors: on a subreflector a few pixels
    // across, the mark must not hide it.
    const double fy = l.Y(0), mx = l.X(d.FM);
    o += "<path class=\"focus\" d=\"M" + num(mx - 4) + "," + num(fy - 4) +
         " l8,8 m0,-8 l-8,8\" stroke=\"#7e22ce\" stroke-width=\"1.5\"/>\n";
    o += "<polyline class=\"main\" points=\"" + l.path(g.main_curve) +
         "\" fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"3\"/>\n";
    o += "<polyline class=\"sub\" points=\"" + l.path(g.sub_curve) +
         "\" fill=\"none\" stroke=\"#c2410c\" stroke-width=\"3\"/>\n";
    if (g.horn) {
        l.segments(g.horn_outline, curves);
        o += "<polyline class=\"horn\" points=\"" + l.path(g.horn_outline) +
             "\" fill=\"#eef1f4\" stroke=\"#57606a\" stroke-width=\"1.5\"/>\n";
        o += "<line class=\"feed-aperture\" x1=\"" + num(l.X(g.z_ap)) + "\" y1=\"" + num(l.Y(d.DF / 2)) + "\" x2=\"" +
             num(l.X(g.z_ap)) + "\" y2=\"" + num(l.Y(-d.DF / 2)) + "\" stroke=\"#111\" stroke-width=\"2.5\"/>\n";
    }
    // Feed phase centre.
    o += "<circle cx=\"" + num(l.X(d.LM)) + "\" cy=\"" + num(fy) + "\" r=\"4.5\" fill=\"#111\"/>\n";
    return o;
}

// The scale bar below the antenna: a round length of at most a quarter of
// the drawn extent; bar_box is where it and its text lie.
std::string scale_bar(const Outline& g, const DrawingLayout& l, const std::string& unit_suffix, Box& bar_box) {
    const double W = l.W, PAD = l.PAD;
    double quarter = (g.zmax - g.zmin) / 4, mag = std::pow(10.0, std::floor(std::log10(quarter))), bar = mag;
    for (double m : {2.0, 5.0})
        if (m * mag <= quarter) bar = m * mag;
    double by = l.top + l.draw_h + l.MARGIN + 14;
    std::string bar_text = tick_label(bar, bar) + unit_suffix;
    bar_box = {W - PAD - bar * l.scale - 10 - label_width(bar_text), by - 12, W - 3, by + 6};
    return "<path d=\"M" + num(W - PAD - bar * l.scale) + "," + num(by) + " h" + num(bar * l.scale) +
           "\" stroke=\"#111\" stroke-width=\"2\"/><text x=\"" + num(W - PAD - bar * l.scale - 6) + "\" y=\"" +
           num(by + 4) + "\" text-anchor=\"end\" font-size=\"11\">" + xml_escape(bar_text) + "</text>\n";
}

// The names of the focus, the feed and the reflectors, each clear of the
// rays, of the others, of the scale bar and of the title.
std::string drawing_labels(const Design& d, const Outline& g, const DrawingLayout& l, const std::vector<Segment>& rays,
                           const std::vector<Segment>& curves, const Box& bar_box) {
    double fx = l.X(d.LM), fy = l.Y(0), mx = l.X(d.FM);
    double sub_vertex = l.X(d.LM + d.LS);
    const EdgeRay& ray = g.ray;
    std::vector<Label> labels = {
        {"focus", "#7e22ce", {{mx, fy}}},
        {g.horn ? "feed (DF)" : "feed", "#111", {{fx, fy}, {l.X(g.z_ap), l.Y(d.DF / 2)}}},
        {"subreflector",
         "#c2410c",
         {{l.X(ray.sub_rim.z), l.Y(ray.sub_rim.r)}, {l.X(ray.sub_rim.z), l.Y(-ray.sub_rim.r)}, {sub_vertex, fy}}},
        {"main reflector",
         "#1f5fa8",
         {{l.X(g.main_curve.back().z), l.Y(d.DM / 2)}, {l.X(g.main_curve.front().z), l.Y(-d.DM / 2)}, {l.X(0), fy}}},
    };
    Box area{3, l.top - l.MARGIN + 2, l.W - 3, l.top + l.draw_h + l.MARGIN};
    std::vector<Box> boxes = place_labels(labels, area, rays, curves, {bar_box, {0, 0, l.W, 26}});
    std::string o;
    for (size_t i = 0; i < labels.size(); ++i) {
        const Box& b = boxes[i];
        // Baseline: the box holds the ascent above and the descent below it.
        o += "<text class=\"label\" x=\"" + num((b.x0 + b.x1) / 2) + "\" y=\"" + num(b.y1 - 0.3 * LABEL_FONT) +
             "\" text-anchor=\"middle\" font-size=\"11\" fill=\"" + labels[i].colour + "\">" +
             xml_escape(labels[i].text) + "</text>\n";
    }
    return o;
}

// The row's values under the drawing, "?" for one not known.
std::string drawing_values(const Design& d, const Outline& g, const DrawingLayout& l, const std::string& unit) {
    auto v = [](double x, int dec = 4) { return std::isfinite(x) ? num(x, dec) : std::string("?"); };
    std::vector<std::string> lines = {
        "DM " + v(d.DM) + "  FM " + v(d.FM) + "  LM " + v(d.LM),
        "DS " + v(d.DS) + "  LS " + v(d.LS) + "  TE " + v(d.TE / double(DEG_TO_RAD), 2) + "\u00b0",
        "A " + v(d.A) + "  FS " + v(d.FS) + "  TL " + v(d.TL) + (unit.empty() ? "" : "  (" + unit + ")")};
    if (g.horn) lines.push_back("DF " + v(d.DF) + "  LP " + v(g.lp));
    std::string o;
    for (size_t i = 0; i < lines.size(); ++i)
        o += "<text x=\"12\" y=\"" + num(l.H - l.TEXT + 18 + 16 * static_cast<double>(i)) +
             "\" font-size=\"12\" font-family=\"monospace\">" + xml_escape(lines[i]) + "</text>\n";
    return o;
}

}  // namespace

std::string svg_drawing(const Design& d, const std::string& title, const std::string& unit) {
    Outline g = outline(d);
    DrawingLayout l = drawing_layout(g);
    std::string o = svg_open("drawing", l.W, l.H, title);
    o += "<text x=\"12\" y=\"20\" font-size=\"13\" font-weight=\"600\">" + xml_escape(title) + "</text>\n";
    std::vector<Segment> rays, curves;
    o += drawing_shapes(d, g, l, rays, curves);
    Box bar_box;
    o += scale_bar(g, l, unit.empty() ? "" : " " + unit, bar_box);
    o += drawing_labels(d, g, l, rays, curves, bar_box);
    o += drawing_values(d, g, l, unit);
    o += "</svg>\n";
    return o;
}

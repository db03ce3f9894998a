#include "report/svg.h"

#include "constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

std::string num(double v, int decimals = 1) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s == "-0" || s == "-0.0" || s == "-0.00") s = s.substr(1);
    return s;
}

// Shortest tick label that tells ticks of this spacing apart.
std::string tick_label(double v, double step) {
    int decimals = 0;
    while (decimals < 6 &&
           std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    return num(std::fabs(v) < step * 1e-9 ? 0.0 : v, decimals);
}

const char* const COLOURS[] = {"#1f5fa8", "#c2410c", "#15803d", "#7e22ce"};

// The y-axis title: 12 px text turned upright about x = 15, so that it
// spans x = 15 - 12 to 15 + 4 or so; tick labels of 11 px take at most
// TICK_CHAR_WIDTH per character (0.6 em, wider than any digit).
constexpr double Y_TITLE_RIGHT = 19, TICK_CHAR_WIDTH = 6.6;

std::string y_title(const std::string& y_label, double centre) {
    return "<text class=\"y-title\" transform=\"translate(15," + num(centre) +
           ") rotate(-90)\" text-anchor=\"middle\" font-size=\"12\">" + xml_escape(y_label) + "</text>\n";
}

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

std::string svg_chart(const std::string& title, const std::string& x_label, const std::string& y_label,
                      const std::vector<Series>& series, const ChartMark& mark) {
    const double W = 370, H = 250, R = 14, B = 48;
    double L = 62;                                 // left of the plot; widened below for long tick labels
    const double T = series.size() > 1 ? 46 : 30;  // room for the legend above the plot
    double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;
    size_t points = 0;
    for (const Series& s : series)
        for (size_t i = 0; i < s.x.size() && i < s.y.size(); ++i)
            if (std::isfinite(s.x[i]) && std::isfinite(s.y[i])) {
                xlo = std::min(xlo, s.x[i]), xhi = std::max(xhi, s.x[i]);
                ylo = std::min(ylo, s.y[i]), yhi = std::max(yhi, s.y[i]);
                ++points;
            }
    std::string o = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(W, 0) + "\" height=\"" +
                    num(H, 0) + "\" viewBox=\"0 0 " + num(W, 0) + " " + num(H, 0) + "\" role=\"img\" aria-label=\"" +
                    xml_escape(title) + "\">\n";
    o += "<rect x=\"0.5\" y=\"0.5\" width=\"" + num(W - 1, 0) + "\" height=\"" + num(H - 1, 0) +
         "\" fill=\"#fff\" stroke=\"#d0d7de\"/>\n";
    o += "<text x=\"" + num(W / 2) + "\" y=\"19\" text-anchor=\"middle\" font-size=\"13\" font-weight=\"600\">" +
         xml_escape(title) + "</text>\n";
    o += "<text x=\"" + num(L + (W - L - R) / 2) + "\" y=\"" + num(H - 10) +
         "\" text-anchor=\"middle\" font-size=\"12\">" + xml_escape(x_label) + "</text>\n";
    if (points == 0) {
        o += y_title(y_label, T + (H - T - B) / 2);
        o += "<text x=\"" + num(W / 2) + "\" y=\"" + num(H / 2) +
             "\" text-anchor=\"middle\" font-size=\"12\" fill=\"#8a3b12\">no readable values</text>\n</svg>\n";
        return o;
    }
    auto widen = [](double& lo, double& hi) {
        if (hi > lo) {
            double pad = (hi - lo) * 0.06;
            lo -= pad, hi += pad;
        } else {
            double pad = std::max(std::fabs(lo) * 0.05, 0.5);
            lo -= pad, hi += pad;
        }
    };
    widen(xlo, xhi);
    widen(ylo, yhi);
    auto X = [&](double x) { return L + (x - xlo) / (xhi - xlo) * (W - L - R); };
    auto Y = [&](double y) { return H - B - (y - ylo) / (yhi - ylo) * (H - T - B); };

    std::vector<double> xt = nice_ticks(xlo, xhi, 5), yt = nice_ticks(ylo, yhi, 5);
    double xstep = xt.size() > 1 ? xt[1] - xt[0] : 1, ystep = yt.size() > 1 ? yt[1] - yt[0] : 1;
    // The y-axis title stands left of the longest tick label, never over it.
    size_t longest = 0;
    for (double t : yt) longest = std::max(longest, tick_label(t, ystep).size());
    L = std::max(L, Y_TITLE_RIGHT + 4 + TICK_CHAR_WIDTH * static_cast<double>(longest) + 5);
    o += y_title(y_label, T + (H - T - B) / 2);
    for (double t : xt) {
        o += "<line x1=\"" + num(X(t)) + "\" y1=\"" + num(T) + "\" x2=\"" + num(X(t)) + "\" y2=\"" + num(H - B) +
             "\" stroke=\"#eef1f4\"/>\n";
        o += "<text x=\"" + num(X(t)) + "\" y=\"" + num(H - B + 15) + "\" text-anchor=\"middle\" font-size=\"11\">" +
             tick_label(t, xstep) + "</text>\n";
    }
    for (double t : yt) {
        o += "<line x1=\"" + num(L) + "\" y1=\"" + num(Y(t)) + "\" x2=\"" + num(W - R) + "\" y2=\"" + num(Y(t)) +
             "\" stroke=\"#eef1f4\"/>\n";
        o += "<text x=\"" + num(L - 5) + "\" y=\"" + num(Y(t) + 4) + "\" text-anchor=\"end\" font-size=\"11\">" +
             tick_label(t, ystep) + "</text>\n";
    }
    o += "<polyline points=\"" + num(L) + "," + num(T) + " " + num(L) + "," + num(H - B) + " " + num(W - R) + "," +
         num(H - B) + "\" fill=\"none\" stroke=\"#57606a\"/>\n";
    double lx = series.size() > 3 ? 12 : L;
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
            pts += num(X(s.x[i])) + "," + num(Y(s.y[i])) + " ";
            marks +=
                "<circle cx=\"" + num(X(s.x[i])) + "\" cy=\"" + num(Y(s.y[i])) + "\" r=\"3\" fill=\"" + colour + "\"/>";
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
    if (mark.on && std::isfinite(mark.x) && std::isfinite(mark.y)) {
        double mx = X(mark.x), my = Y(mark.y);
        bool left = mx > L + (W - L - R) / 2;
        double ty = std::max(T + 12, my - 10);
        if (ty > my - 6 && ty < my + 14) ty = my + 20;  // below the ring when there is no room above
        o += "<g class=\"best\"><circle cx=\"" + num(mx) + "\" cy=\"" + num(my) +
             "\" r=\"7\" fill=\"none\" stroke=\"#111\" stroke-width=\"2\"/><text x=\"" + num(left ? mx - 10 : mx + 10) +
             "\" y=\"" + num(ty) + "\" text-anchor=\"" + (left ? "end" : "start") +
             "\" font-size=\"11\" font-weight=\"600\" fill=\"#111\" stroke=\"#fff\" stroke-width=\"4\" "
             "stroke-linejoin=\"round\" paint-order=\"stroke\">" +
             xml_escape(mark.label) + "</text></g>\n";
    }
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

}  // namespace

std::string svg_drawing(const Design& d, const std::string& title, const std::string& unit) {
    const double W = 370, MAXH = 330, PAD = 26, TOP = 34;
    EdgeRay ray = edge_ray(d);
    std::vector<Point> main_curve, sub_curve;
    const int n = 60;
    for (int i = 0; i <= n; ++i) {
        double r = -d.DM / 2 + d.DM * i / n;
        main_curve.push_back({main_surface_z(d, r), r});
        double rs = -d.DS / 2 + d.DS * i / n;
        sub_curve.push_back({sub_surface_z(d, rs), rs});
    }
    // A feed of diameter DF: a horn whose aperture lies LP in front of the
    // phase centre, flaring from a throat behind it.
    bool horn = std::isfinite(d.DF) && d.DF > 0;
    double lp = std::isfinite(d.LP) ? d.LP : 0;
    double z_ap = d.LM + lp, horn_len = std::max(1.2 * d.DF, 1.2 * lp), z_throat = z_ap - horn_len;
    std::vector<Point> horn_outline;
    if (horn) horn_outline = {{z_throat, d.DF / 6}, {z_ap, d.DF / 2}, {z_ap, -d.DF / 2}, {z_throat, -d.DF / 6}};

    // The plane wave leaves the main aperture along +z; the outgoing rays
    // end a little beyond the farthest part of the antenna.
    double zmin = 0, zmax = 0;
    for (const auto* c : {&main_curve, &sub_curve, &horn_outline})
        for (const Point& p : *c) zmin = std::min(zmin, p.z), zmax = std::max(zmax, p.z);
    for (double z : {d.LM, d.FM}) zmin = std::min(zmin, z), zmax = std::max(zmax, z);
    double span = zmax - zmin;
    double z_out = zmax + 0.12 * span;
    zmax = z_out;
    zmin -= 0.04 * span;
    double rmax = std::max({d.DM, d.DS, horn ? d.DF : 0.0}) / 2 * 1.08;
    const double TEXT = horn ? 78 : 62;  // the row's values, three or four lines

    double scale = (W - 2 * PAD) / (zmax - zmin);
    if (2 * rmax * scale > MAXH) scale = MAXH / (2 * rmax);
    double draw_w = (zmax - zmin) * scale, draw_h = 2 * rmax * scale;
    // Room above and below the antenna for labels that find no place beside it.
    const double MARGIN = 18;
    double top = TOP + MARGIN;
    double H = top + draw_h + MARGIN + 22 + TEXT;
    double x0 = (W - draw_w) / 2;
    auto X = [&](double z) { return x0 + (z - zmin) * scale; };
    auto Y = [&](double r) { return top + (rmax - r) * scale; };
    auto path = [&](const std::vector<Point>& c) {
        std::string p;
        for (const Point& q : c) p += num(X(q.z)) + "," + num(Y(q.r)) + " ";
        return p;
    };
    auto segments = [&](const std::vector<Point>& c, std::vector<Segment>& out) {
        for (size_t i = 1; i < c.size(); ++i) out.push_back({X(c[i - 1].z), Y(c[i - 1].r), X(c[i].z), Y(c[i].r)});
    };
    std::string u = unit.empty() ? "" : " " + unit;

    std::string o = "<svg class=\"drawing\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(W, 0) +
                    "\" height=\"" + num(H, 0) + "\" viewBox=\"0 0 " + num(W, 0) + " " + num(H, 0) +
                    "\" role=\"img\" aria-label=\"" + xml_escape(title) + "\">\n";
    o += "<rect x=\"0.5\" y=\"0.5\" width=\"" + num(W - 1, 0) + "\" height=\"" + num(H - 1, 0) +
         "\" fill=\"#fff\" stroke=\"#d0d7de\"/>\n";
    o += "<text x=\"12\" y=\"20\" font-size=\"13\" font-weight=\"600\">" + xml_escape(title) + "</text>\n";
    // Axis of symmetry.
    o += "<line x1=\"" + num(X(zmin)) + "\" y1=\"" + num(Y(0)) + "\" x2=\"" + num(X(zmax)) + "\" y2=\"" + num(Y(0)) +
         "\" stroke=\"#8c959f\" stroke-dasharray=\"8 3 2 3\"/>\n";
    // Edge rays, upper and mirrored lower: feed, subreflector rim, main
    // reflector rim, then parallel to the axis out of the aperture.
    std::vector<Segment> rays, curves;
    for (double s : {1.0, -1.0}) {
        std::vector<Point> r = {{ray.feed.z, 0},
                                {ray.sub_rim.z, s * ray.sub_rim.r},
                                {ray.main_rim.z, s * ray.main_rim.r},
                                {z_out, s * ray.main_rim.r}};
        segments(r, rays);
        o += "<polyline class=\"ray\" points=\"" + path(r) +
             "\" fill=\"none\" stroke=\"#15803d\" stroke-width=\"1.2\"/>\n";
    }
    segments(main_curve, curves);
    segments(sub_curve, curves);
    // The main focus under the reflectors: on a subreflector a few pixels
    // across, the mark must not hide it.
    const double fy = Y(0), mx = X(d.FM);
    o += "<path class=\"focus\" d=\"M" + num(mx - 4) + "," + num(fy - 4) +
         " l8,8 m0,-8 l-8,8\" stroke=\"#7e22ce\" stroke-width=\"1.5\"/>\n";
    o += "<polyline class=\"main\" points=\"" + path(main_curve) +
         "\" fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"3\"/>\n";
    o += "<polyline class=\"sub\" points=\"" + path(sub_curve) +
         "\" fill=\"none\" stroke=\"#c2410c\" stroke-width=\"3\"/>\n";
    if (horn) {
        segments(horn_outline, curves);
        o += "<polyline class=\"horn\" points=\"" + path(horn_outline) +
             "\" fill=\"#eef1f4\" stroke=\"#57606a\" stroke-width=\"1.5\"/>\n";
        o += "<line class=\"feed-aperture\" x1=\"" + num(X(z_ap)) + "\" y1=\"" + num(Y(d.DF / 2)) + "\" x2=\"" +
             num(X(z_ap)) + "\" y2=\"" + num(Y(-d.DF / 2)) + "\" stroke=\"#111\" stroke-width=\"2.5\"/>\n";
    }
    // Feed phase centre.
    const double fx = X(d.LM);
    o += "<circle cx=\"" + num(fx) + "\" cy=\"" + num(fy) + "\" r=\"4.5\" fill=\"#111\"/>\n";

    // Scale bar.
    double quarter = (zmax - zmin) / 4, mag = std::pow(10.0, std::floor(std::log10(quarter))), bar = mag;
    for (double m : {2.0, 5.0})
        if (m * mag <= quarter) bar = m * mag;
    double by = top + draw_h + MARGIN + 14;
    std::string bar_text = tick_label(bar, bar) + u;
    o += "<path d=\"M" + num(W - PAD - bar * scale) + "," + num(by) + " h" + num(bar * scale) +
         "\" stroke=\"#111\" stroke-width=\"2\"/><text x=\"" + num(W - PAD - bar * scale - 6) + "\" y=\"" +
         num(by + 4) + "\" text-anchor=\"end\" font-size=\"11\">" + xml_escape(bar_text) + "</text>\n";

    // Labels, each clear of the rays and of the others.
    double sub_vertex = X(d.LM + d.LS);
    std::vector<Label> labels = {
        {"focus", "#7e22ce", {{mx, fy}}},
        {horn ? "feed (DF)" : "feed", "#111", {{fx, fy}, {X(z_ap), Y(d.DF / 2)}}},
        {"subreflector",
         "#c2410c",
         {{X(ray.sub_rim.z), Y(ray.sub_rim.r)}, {X(ray.sub_rim.z), Y(-ray.sub_rim.r)}, {sub_vertex, fy}}},
        {"main reflector",
         "#1f5fa8",
         {{X(main_curve.back().z), Y(d.DM / 2)}, {X(main_curve.front().z), Y(-d.DM / 2)}, {X(0), fy}}},
    };
    Box area{3, top - MARGIN + 2, W - 3, top + draw_h + MARGIN};
    Box bar_box{W - PAD - bar * scale - 10 - label_width(bar_text), by - 12, W - 3, by + 6};
    std::vector<Box> boxes = place_labels(labels, area, rays, curves, {bar_box, {0, 0, W, 26}});
    for (size_t i = 0; i < labels.size(); ++i) {
        const Box& b = boxes[i];
        // Baseline: the box holds the ascent above and the descent below it.
        o += "<text class=\"label\" x=\"" + num((b.x0 + b.x1) / 2) + "\" y=\"" + num(b.y1 - 0.3 * LABEL_FONT) +
             "\" text-anchor=\"middle\" font-size=\"11\" fill=\"" + labels[i].colour + "\">" +
             xml_escape(labels[i].text) + "</text>\n";
    }
    // The row's values.
    auto v = [](double x, int dec = 4) { return std::isfinite(x) ? num(x, dec) : std::string("?"); };
    std::vector<std::string> lines = {
        "DM " + v(d.DM) + "  FM " + v(d.FM) + "  LM " + v(d.LM),
        "DS " + v(d.DS) + "  LS " + v(d.LS) + "  TE " + v(d.TE / double(DEG_TO_RAD), 2) + "\u00b0",
        "A " + v(d.A) + "  FS " + v(d.FS) + "  TL " + v(d.TL) + (unit.empty() ? "" : "  (" + unit + ")")};
    if (horn) lines.push_back("DF " + v(d.DF) + "  LP " + v(lp));
    for (size_t i = 0; i < lines.size(); ++i)
        o += "<text x=\"12\" y=\"" + num(H - TEXT + 18 + 16 * static_cast<double>(i)) +
             "\" font-size=\"12\" font-family=\"monospace\">" + xml_escape(lines[i]) + "</text>\n";
    o += "</svg>\n";
    return o;
}

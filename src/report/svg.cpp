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
    while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    return num(std::fabs(v) < step * 1e-9 ? 0.0 : v, decimals);
}

const char* const COLOURS[] = {"#1f5fa8", "#c2410c", "#15803d", "#7e22ce"};

}  // namespace

std::string xml_escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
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
                      const std::vector<Series>& series) {
    const double W = 370, H = 250, L = 62, R = 14, B = 48;
    const double T = series.size() > 1 ? 46 : 30;   // room for the legend above the plot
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
    o += "<text x=\"" + num(L + (W - L - R) / 2) + "\" y=\"" + num(H - 10) + "\" text-anchor=\"middle\" font-size=\"12\">" +
         xml_escape(x_label) + "</text>\n";
    o += "<text transform=\"translate(15," + num(T + (H - T - B) / 2) + ") rotate(-90)\" text-anchor=\"middle\" font-size=\"12\">" +
         xml_escape(y_label) + "</text>\n";
    if (points == 0) {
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
    for (size_t k = 0; k < series.size(); ++k) {
        const Series& s = series[k];
        const char* colour = COLOURS[k % 4];
        std::string pts, marks;
        for (size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
            if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
            pts += num(X(s.x[i])) + "," + num(Y(s.y[i])) + " ";
            marks += "<circle cx=\"" + num(X(s.x[i])) + "\" cy=\"" + num(Y(s.y[i])) + "\" r=\"3\" fill=\"" + colour + "\"/>";
        }
        o += "<polyline points=\"" + pts + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n" + marks + "\n";
        if (series.size() > 1) {
            double lx = L + 130.0 * static_cast<double>(k);
            o += "<line x1=\"" + num(lx) + "\" y1=\"33\" x2=\"" + num(lx + 16) + "\" y2=\"33\" stroke=\"" + colour +
                 "\" stroke-width=\"2\"/><text x=\"" + num(lx + 20) + "\" y=\"37\" font-size=\"11\">" + xml_escape(s.name) +
                 "</text>\n";
        }
    }
    o += "</svg>\n";
    return o;
}

std::string svg_drawing(const Design& d, const std::string& title, const std::string& unit) {
    const double W = 370, MAXH = 330, PAD = 26, TOP = 34, TEXT = 62;
    EdgeRay ray = edge_ray(d);
    std::vector<Point> main_curve, sub_curve;
    const int n = 60;
    for (int i = 0; i <= n; ++i) {
        double r = -d.DM / 2 + d.DM * i / n;
        main_curve.push_back({main_surface_z(d, r), r});
        double rs = -d.DS / 2 + d.DS * i / n;
        sub_curve.push_back({sub_surface_z(d, rs), rs});
    }
    // The plane wave leaves the main aperture along +z; the outgoing rays
    // end a little beyond the farthest part of the antenna.
    double zmin = 0, zmax = 0;
    for (const auto* c : {&main_curve, &sub_curve})
        for (const Point& p : *c) zmin = std::min(zmin, p.z), zmax = std::max(zmax, p.z);
    for (double z : {d.LM, d.FM}) zmin = std::min(zmin, z), zmax = std::max(zmax, z);
    double span = zmax - zmin;
    double z_out = zmax + 0.12 * span;
    zmax = z_out;
    zmin -= 0.04 * span;
    double rmax = std::max(d.DM, d.DS) / 2 * 1.08;

    double scale = (W - 2 * PAD) / (zmax - zmin);
    if (2 * rmax * scale > MAXH) scale = MAXH / (2 * rmax);
    double draw_w = (zmax - zmin) * scale, draw_h = 2 * rmax * scale;
    double H = TOP + draw_h + 22 + TEXT;
    double x0 = (W - draw_w) / 2;
    auto X = [&](double z) { return x0 + (z - zmin) * scale; };
    auto Y = [&](double r) { return TOP + (rmax - r) * scale; };
    auto path = [&](const std::vector<Point>& c) {
        std::string p;
        for (const Point& q : c) p += num(X(q.z)) + "," + num(Y(q.r)) + " ";
        return p;
    };
    std::string u = unit.empty() ? "" : " " + unit;

    std::string o = "<svg class=\"drawing\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(W, 0) + "\" height=\"" +
                    num(H, 0) + "\" viewBox=\"0 0 " + num(W, 0) + " " + num(H, 0) + "\" role=\"img\" aria-label=\"" +
                    xml_escape(title) + "\">\n";
    o += "<rect x=\"0.5\" y=\"0.5\" width=\"" + num(W - 1, 0) + "\" height=\"" + num(H - 1, 0) +
         "\" fill=\"#fff\" stroke=\"#d0d7de\"/>\n";
    o += "<text x=\"12\" y=\"20\" font-size=\"13\" font-weight=\"600\">" + xml_escape(title) + "</text>\n";
    // Axis of symmetry.
    o += "<line x1=\"" + num(X(zmin)) + "\" y1=\"" + num(Y(0)) + "\" x2=\"" + num(X(zmax)) + "\" y2=\"" + num(Y(0)) +
         "\" stroke=\"#8c959f\" stroke-dasharray=\"8 3 2 3\"/>\n";
    // Edge rays, upper and mirrored lower: feed, subreflector rim, main
    // reflector rim, then parallel to the axis out of the aperture.
    for (double s : {1.0, -1.0}) {
        o += "<polyline class=\"ray\" points=\"" + num(X(ray.feed.z)) + "," + num(Y(0)) + " " + num(X(ray.sub_rim.z)) +
             "," + num(Y(s * ray.sub_rim.r)) + " " + num(X(ray.main_rim.z)) + "," + num(Y(s * ray.main_rim.r)) + " " +
             num(X(z_out)) + "," + num(Y(s * ray.main_rim.r)) + "\" fill=\"none\" stroke=\"#15803d\" stroke-width=\"1.2\"/>\n";
    }
    o += "<polyline class=\"main\" points=\"" + path(main_curve) + "\" fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"3\"/>\n";
    o += "<polyline class=\"sub\" points=\"" + path(sub_curve) + "\" fill=\"none\" stroke=\"#c2410c\" stroke-width=\"3\"/>\n";
    // Feed phase centre and main focus.
    double fx = X(d.LM), fy = Y(0), mx = X(d.FM);
    o += "<circle cx=\"" + num(fx) + "\" cy=\"" + num(fy) + "\" r=\"4.5\" fill=\"#111\"/>\n";
    o += "<text x=\"" + num(fx) + "\" y=\"" + num(fy + 17) + "\" text-anchor=\"middle\" font-size=\"11\">feed</text>\n";
    o += "<path d=\"M" + num(mx - 5) + "," + num(fy - 5) + " l10,10 m0,-10 l-10,10\" stroke=\"#7e22ce\" stroke-width=\"2\"/>\n";
    o += "<text x=\"" + num(mx) + "\" y=\"" + num(fy - 9) + "\" text-anchor=\"middle\" font-size=\"11\" fill=\"#7e22ce\">focus</text>\n";
    o += "<text x=\"" + num(X(main_curve.back().z) + 6) + "\" y=\"" + num(Y(d.DM / 2) + 4) +
         "\" font-size=\"11\" fill=\"#1f5fa8\">main reflector</text>\n";
    o += "<text x=\"" + num(X(ray.sub_rim.z)) + "\" y=\"" + num(Y(d.DS / 2) - 7) +
         "\" text-anchor=\"middle\" font-size=\"11\" fill=\"#c2410c\">subreflector</text>\n";
    // Scale bar.
    double quarter = (zmax - zmin) / 4, mag = std::pow(10.0, std::floor(std::log10(quarter))), bar = mag;
    for (double m : {2.0, 5.0})
        if (m * mag <= quarter) bar = m * mag;
    double by = TOP + draw_h + 14;
    o += "<path d=\"M" + num(W - PAD - bar * scale) + "," + num(by) + " h" + num(bar * scale) +
         "\" stroke=\"#111\" stroke-width=\"2\"/><text x=\"" + num(W - PAD - bar * scale - 6) + "\" y=\"" + num(by + 4) +
         "\" text-anchor=\"end\" font-size=\"11\">" + tick_label(bar, bar) + u + "</text>\n";
    // The row's values.
    auto v = [](double x, int dec = 4) { return std::isfinite(x) ? num(x, dec) : std::string("?"); };
    std::string lines[3] = {
        "DM " + v(d.DM) + "  FM " + v(d.FM) + "  LM " + v(d.LM),
        "DS " + v(d.DS) + "  LS " + v(d.LS) + "  TE " + v(d.TE / double(DEG_TO_RAD), 2) + "\u00b0",
        "A " + v(d.A) + "  FS " + v(d.FS) + "  TL " + v(d.TL) + (unit.empty() ? "" : "  (" + unit + ")")};
    for (int i = 0; i < 3; ++i)
        o += "<text x=\"12\" y=\"" + num(H - TEXT + 18 + 16 * i) + "\" font-size=\"12\" font-family=\"monospace\">" +
             xml_escape(lines[i]) + "</text>\n";
    o += "</svg>\n";
    return o;
}

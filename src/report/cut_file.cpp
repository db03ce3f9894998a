/*
 * Writes the radiation patterns of an analysis table as text cuts. pattern_cut walks the rows and
 * skips any row whose angle, co- and cross-polar vectors are shorter than three samples or differ
 * in length. For each remaining row it counts the leading samples that lie on a uniform grid from
 * 0 and emits three aperture-method cuts at phi 0, 45 and 90. When physical optics was computed,
 * it emits three more. append_cut writes each cut's title line, its header line, then one line of
 * four formatted values per sample.
 */
#include "report/cut_file.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

#include "report/columns.h"

std::string pattern_cut_file_name(size_t index) {
    char buf[64];
    // Index 0 gives "table-01-pattern.cut".
    std::snprintf(buf, sizeof buf, "table-%02zu-pattern.cut", index + 1);
    return buf;
}

namespace {

using cd = std::complex<double>;

std::string value(double v) {
    char buf[40];
    // Comparing with 0 turns -0.0 into +0.0, so a zero prints without a sign.
    std::snprintf(buf, sizeof buf, " %.10E", v == 0 ? 0.0 : v);  // no "-0"
    return buf;
}

void append_cut(std::string& out, const std::string& title, double step, double phi, const std::vector<cd>& co,
                const std::vector<cd>& cross, size_t n) {
    char buf[120];
    out += title;
    // phi goes both into the title line and into the header's plane field, together with the step
    // and the sample count n.
    std::snprintf(buf, sizeof buf, ", phi = %g\n0 %.10g %zu %g 3 1 2\n", phi, step, n, phi);
    out += buf;
    for (size_t i = 0; i < n; ++i)
        out += value(co[i].real()) + value(co[i].imag()) + value(cross[i].real()) + value(cross[i].imag()) + "\n";
}

}  // namespace

std::string pattern_cut(const Table& t) {
    const AnalysisTable& a = t.a;
    const std::string swept = swept_title(a);
    std::string out;
    for (const AnalysisRow& row : a.rows) {
        const AntennaPattern& p = row.radiation;
        if (p.angle_deg.size() < 3 || p.co_field.size() != p.angle_deg.size() ||
            p.cross_field.size() != p.angle_deg.size())
            continue;
        // The step comes from the first two samples; angles 0, 0.5, 1.0, ... give a step of 0.5.
        const double step = p.angle_deg[1] - p.angle_deg[0];
        size_t n = 0;
        // Sample n must sit at n times step, within a tolerance that grows with n. The first
        // sample off the grid stops the count and drops it and everything after it, and a first
        // angle other than 0 gives n = 0.
        while (n < p.angle_deg.size() && std::fabs(p.angle_deg[n] - static_cast<double>(n) * step) <= 1e-9 * (1 + n))
            ++n;
        // In a frequency sweep the row's first cell is the frequency; otherwise the table's
        // frequency line supplies it, and "?" appears when that does not parse.
        const Cell& f = a.kind == SweepKind::frequency ? row.cells[0] : a.frequency_line;
        const std::string head = swept + " = " + row.cells[0].text + ", " + (f.ok() ? f.text : std::string("?")) +
                                 " GHz, ";
        // The aperture method's co-polar field A and cross-polar field -A2 of
        // the 45-degree plane; A - A2 in the E-plane, A + A2 in the H-plane,
        // where the cross-polar field vanishes.
        std::vector<cd> E(n), H(n);
        // E is co plus cross and H is co minus cross, sample by sample.
        for (size_t i = 0; i < n; ++i) E[i] = p.co_field[i] + p.cross_field[i], H[i] = p.co_field[i] - p.cross_field[i];
        // The E- and H-plane cuts have no cross-polar part, so n zeros fill those columns.
        const std::vector<cd> none(n);
        append_cut(out, head + "aperture method", step, 0, E, none, n);
        append_cut(out, head + "aperture method", step, 45, p.co_field, p.cross_field, n);
        append_cut(out, head + "aperture method", step, 90, H, none, n);
        const DiffractionPattern& po = row.diffraction;
        // The PO cuts use the same step and sample count n as the aperture cuts.
        if (po.status == DiffractionStatus::computed && po.E_field.size() == p.angle_deg.size()) {
            append_cut(out, head + "PO subreflector", step, 0, po.E_field, none, n);
            append_cut(out, head + "PO subreflector", step, 45, po.co45_field, po.X45_field, n);
            append_cut(out, head + "PO subreflector", step, 90, po.H_field, none, n);
        }
    }
    return out;
}

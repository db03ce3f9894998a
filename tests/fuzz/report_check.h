#pragma once
// What must hold for any file given to vantorel-report, whatever it holds:
// the fuzz target over the report and the replay of its findings run the
// same checks.  The report is made as the program makes it (read, worked
// out under the default feed with the antenna's radiation (within the
// fuzzers' bounds, fuzz_limits.h), one CSV file per
// table and a pattern file per analysis, the page), and the efficiency of
// every geometry row once more under a horn.
#include <cmath>
#include <string>

#include "report/csv.h"
#include "report/evaluate.h"
#include "report/html.h"
#include "report/parse.h"
#include "report/pattern.h"
#include "report/radiation.h"
#include "fuzz_limits.h"

namespace report_check {

inline size_t occurrences(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t p = s.find(part); p != std::string::npos; p = s.find(part, p + 1)) ++n;
    return n;
}

// The cells of each line of a CSV text, quoted cells counted as one; -1
// for a line whose quotes do not close.
inline std::vector<long> csv_widths(const std::string& csv) {
    std::vector<long> widths;
    long cells = 1;
    bool quoted = false;
    for (char c : csv) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            ++cells;
        else if (c == '\n') {
            widths.push_back(quoted ? -1 : cells);
            cells = 1;
            quoted = false;
        }
    }
    return widths;
}

// The first coordinate or size attribute of a tag of the page whose value
// holds something that is not a number ("nan", "inf"), or "".  Text between
// the tags (the file's own text among it) is not looked at.
inline std::string unplaced_coordinate(const std::string& page) {
    static const char* const NUMERIC[] = {" x=\"",     " y=\"",      " x1=\"",     " y1=\"",        " x2=\"",
                                          " y2=\"",    " cx=\"",     " cy=\"",     " r=\"",         " d=\"",
                                          " width=\"", " height=\"", " points=\"", " transform=\"", " viewBox=\""};
    for (size_t open = page.find('<'); open != std::string::npos; open = page.find('<', open + 1)) {
        const size_t close = page.find('>', open);
        if (close == std::string::npos) break;
        const std::string tag = page.substr(open, close - open);
        for (const char* a : NUMERIC)
            for (size_t at = tag.find(a); at != std::string::npos; at = tag.find(a, at + 1)) {
                const size_t from = at + std::string(a).size();
                const std::string value = tag.substr(from, tag.find('"', from) - from);
                if (value.find("nan") != std::string::npos || value.find("inf") != std::string::npos) return value;
            }
    }
    return "";
}

inline bool fraction(double v) { return v >= -1e-12 && v <= 1 + 1e-12; }

inline std::string efficiencies_hold(const GeometryTable& g, const std::vector<RowEfficiency>& e) {
    if (e.size() != g.rows.size()) return "one efficiency per row";
    for (const RowEfficiency& r : e) {
        if (r.ok &&
            !(fraction(r.e.spillover) && fraction(r.e.taper) && fraction(r.e.blockage) && fraction(r.e.aperture)))
            return "an efficiency factor outside 0 to 1";
        if (!r.ok && r.why.empty()) return "a row without efficiency and without a reason";
    }
    return "";
}

}  // namespace report_check

// The first thing that does not hold for the report of `text`, or "".
inline std::string report_holds_together(const std::string& text) {
    using namespace report_check;
    ReportData r = parse_vantorel_out(text);
    evaluate_report(r, FeedChoice{});
    evaluate_radiation(r, AntennaSize{}, true, FUZZ_REPORT_LIMITS);
    for (const std::string& p : r.problems)
        if (p.empty() || p.find('\n') != std::string::npos) return "a problem that is not one line";

    FeedChoice horn;
    horn.kind = FeedChoice::Horn;
    horn.BW_deg = 20;
    horn.level_dB = 10;
    // A corrugated horn 2 wavelengths in radius with a slant length of 8
    // (the engineer's own feed, feed_source.h).
    FeedSource corrugated;
    corrugated.kind = FeedSource::Horn;
    corrugated.radius = 2, corrugated.slant = 8, corrugated.in_wavelengths = true;
    // The horn's pattern costs some tens of milliseconds a row with the
    // sanitizers: the first 8 geometry rows of the file only, so that a file
    // of many small tables stays within the fuzzer's time.
    size_t corrugated_rows = 8;
    for (const Table& t : r.tables) {
        if (t.kind != Table::Geometry) continue;
        const GeometryTable& g = t.g;
        std::vector<RowEfficiency> under_feed, under_horn, under_corrugated;
        for (const GeometryRow& row : g.rows) {
            under_feed.push_back(row.efficiency);
            under_horn.push_back(row_efficiency(g, row.cells, horn));
        }
        for (size_t k = 0; k < g.rows.size() && corrugated_rows > 0; ++k, --corrugated_rows)
            under_corrugated.push_back(row_efficiency(g, g.rows[k].cells, corrugated, 0));
        if (std::string why = efficiencies_hold(g, under_feed); !why.empty()) return why;
        if (std::string why = efficiencies_hold(g, under_horn); !why.empty()) return why + " (horn)";
        for (const RowEfficiency& e : under_corrugated) {
            if (e.ok && !(fraction(e.e.spillover) && fraction(e.e.taper) && fraction(e.e.blockage) &&
                          fraction(e.e.aperture) && fraction(e.e.phase) && fraction(e.e.polarisation)))
                return "an efficiency factor outside 0 to 1 (corrugated horn)";
            if (!e.ok && e.why.empty()) return "a row without efficiency and without a reason (corrugated horn)";
        }
        if (g.best_row < -1 || g.best_row >= static_cast<long>(g.rows.size())) return "a best row outside the table";
    }

    for (size_t i = 0; i < r.tables.size(); ++i) {
        const Table& t = r.tables[i];
        const std::string name = csv_file_name(t, i);
        if (name.rfind("table-", 0) != 0 || name.find('/') != std::string::npos) return "CSV file name " + name;
        const std::vector<long> widths = csv_widths(table_csv(t));
        const size_t rows = t.kind == Table::Geometry ? t.g.rows.size() : t.a.rows.size();
        if (widths.size() != rows + 1) return name + ": not one line per row after the heading";
        for (long w : widths)
            if (w != widths.front() || w < 1) return name + ": a line with another number of cells than the heading";
        if (t.kind == Table::Analysis)
            for (long w : csv_widths(pattern_csv(t)))
                if (w != 7)
                    return pattern_csv_file_name(i) +
                           ": a line without its seven cells (swept value, angle, gain, three PO subreflector gains, "
                           "cross-polar)";
    }

    const std::string page = render_page(r, "vantorel.out");
    if (page.rfind("<!DOCTYPE html>\n", 0) != 0 || page.size() < 8 || page.substr(page.size() - 8) != "</html>\n")
        return "page not one whole HTML document";
    if (occurrences(page, "<script") != 0) return "text of the file taken into the page as markup";
    if (occurrences(page, "<section") != r.tables.size()) return "not one section per table";
    if (std::string bad = unplaced_coordinate(page); !bad.empty())
        return "a coordinate of the page is not a number: " + bad;
    return "";
}

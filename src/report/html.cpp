/*
 * Builds the single HTML report page from parsed ReportData. render_page writes the head with the
 * inline STYLE, a summary, any problems and a contents list, then one section per table in file
 * order. geometry_section handles geometry tables and analysis_section handles return-loss
 * analyses. Each section appends the strings of smaller builders: charts through svg_chart,
 * cross-section drawings, the efficiency, trade and feed figures, and data_table last. Text taken
 * from the file passes through esc before it enters the markup. The section ids "table-N" tie the
 * contents list, and each analysis, back to its table.
 */
#include "report/html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "output_file/texts.h"
#include "report/catalogue_match.h"
#include "report/columns.h"
#include "report/csv.h"
#include "report/rebuilt_design.h"
#include "report/diffraction_rows.h"
#include "report/feed_chart.h"
#include "report/parse.h"
#include "report/pattern.h"
#include "report/profile.h"
#include "report/svg.h"
#include "report/text.h"

namespace {

std::string esc(const std::string& s) { return xml_escape(s); }

std::string trimmed(const std::string& s) {
    // Only spaces are trimmed, not tabs. A string of nothing but spaces gives an empty string.
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Column j of a table's rows as numbers, NaN where a cell holds none.
template <class Row>
std::vector<double> column(const std::vector<Row>& rows, size_t j) {
    std::vector<double> v;
    // A row shorter than j counts as a missing cell, so ragged rows still give one value per row
    // and stay aligned with the other columns.
    for (const Row& row : rows)
        v.push_back(j < row.cells.size() && row.cells[j].ok() ? row.cells[j].value : std::nan(""));
    return v;
}

std::string percent(double fraction, int decimals = 1) {
    char buf[32];
    // The fraction is scaled to percent: 0.7234 with one decimal gives "72.3%".
    std::snprintf(buf, sizeof buf, "%.*f%%", decimals, 100 * fraction);
    return buf;
}

std::string fraction(double v) { return fraction4_text(v); }

// "rows 2, 3 and 5"
std::string row_list(const std::vector<int>& rows) {
    // The indices are zero-based and printed plus one. One index takes the singular "row", and the
    // last two are joined by "and".
    std::string o = rows.size() == 1 ? "row " : "rows ";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) o += i + 1 == rows.size() ? " and " : ", ";
        o += std::to_string(rows[i] + 1);
    }
    return o;
}

std::string notes_html(const Table& t) {
    // A table without notes gets no list at all rather than an empty one.
    if (t.notes.empty()) return "";
    std::string o = "<ul class=\"notes\">\n";
    for (const std::string& n : t.notes) o += "<li>" + esc(n) + "</li>\n";
    return o + "</ul>\n";
}

// The values of a table, collapsed under their row count (open for a
// geometry table with a most efficient row).
std::string data_table(const Table& t, size_t index) {
    const bool geometry = t.kind == Table::Geometry;
    const size_t n = geometry ? t.g.rows.size() : t.a.rows.size();
    // Above PAGE_ROWS rows every k-th (and the banner's and the most
    // efficient row); every row is in the CSV file.
    std::vector<size_t> shown = shown_rows(n);
    // A thinned table still shows the banner's pick and the most efficient row. binary_search and
    // upper_bound assume shown is ascending, and inserting at upper_bound keeps it ascending for
    // the second key. A negative index means there is no such row.
    if (geometry && shown.size() < n)
        for (int keep : {t.g.ranking.pick, t.g.best_row})
            if (keep >= 0 && !std::binary_search(shown.begin(), shown.end(), static_cast<size_t>(keep)))
                shown.insert(std::upper_bound(shown.begin(), shown.end(), static_cast<size_t>(keep)), keep);
    const std::string note = rows_shown_note(shown.size(), n, csv_file_name(t, index));
    const std::string shown_note = note.empty() ? "" : "<p class=\"notes\">" + esc(note) + "</p>\n";
    // Headings over nothing would read as a table: say it instead.
    if (n == 0) return "<p class=\"notes\">No row of this table could be read.</p>\n";
    // The values open by default only when the banner picked a row, so its highlighted line is in
    // view.
    std::string o = std::string(geometry && t.g.ranking.pick >= 0 ? "<details open>" : "<details>") + "<summary>Values (" +
                    count(n, "row", "rows") + ")</summary>\n<table class=\"data\"><tr>";
    for (const std::string& h : column_titles(t)) o += "<th>" + esc(h) + "</th>";
    o += "</tr>\n";
    // Analysis rows are written by their column objects. Geometry rows, below, are written cell by
    // cell with the efficiency and radiation cells added.
    if (!geometry) {
        const std::vector<AnalysisColumn> columns = analysis_columns(t.a);
        for (size_t i : shown) {
            o += "<tr>";
            for (const AnalysisColumn& c : columns) o += c.html(t.a.rows[i]);
            o += "</tr>\n";
        }
        return o + "</table></details>\n" + shown_note;
    }
    for (size_t i : shown) {
        const GeometryRow& row = t.g.rows[i];
        // A row can be the banner's pick (highlighted), the most efficient (arrow), both or
        // neither. These are two separate tests.
        const bool best = static_cast<int>(i) == t.g.best_row;
        o += static_cast<int>(i) == t.g.ranking.pick ? "<tr class=\"best\" title=\"best design (see the banner)\">" : "<tr>";
        for (const Cell& c : row.cells) o += std::string(c.ok() ? "<td>" : "<td class=\"bad\">") + esc(c.text) + "</td>";
        const RowEfficiency& e = row.efficiency;
        // Either branch writes four cells' worth, as four values or as one cell spanning four, so
        // the following cells keep their columns.
        if (e.ok) {
            for (double v : {e.e.spillover, e.e.taper, e.e.blockage}) o += "<td>" + fraction(v) + "</td>";
            o += "<td>" + fraction(e.e.aperture) + (best ? " \u25c0 most efficient" : "") + "</td>";
        } else {
            o += "<td class=\"none\" colspan=\"4\">no efficiency: " + esc(e.why) + "</td>";
        }
        const AntennaPattern& p = row.radiation;
        // The gain and beamwidth cells, and the sized cells further on, appear only in sized
        // tables. The sidelobe cell is in every row.
        if (t.g.sized) o += "<td>" + gain_text(p.gain_dBi) + "</td><td>" + beamwidth_text(p.hpbw_deg) + "</td>";
        o += "<td>" + gain_text(p.sidelobe_dB) + "</td>";
        if (t.g.sized)
            for (const std::string& c : sized_cells(row)) o += "<td>" + c + "</td>";
        for (const std::string& c : feed_cells(row, t.g.own_feed)) o += "<td>" + c + "</td>";
        o += "</tr>\n";
    }
    return o + "</table></details>\n" + shown_note;
}

// The efficiency chart of a geometry table and, beside it, the feed used,
// the most efficient row and the rows without efficiency.
std::string efficiency_figure(const GeometryTable& g, const FeedChoice& feed, const FeedSource& source,
                              const std::string& xlabel) {
    // f holds spillover, taper, blockage and aperture in percent. A row without efficiency puts
    // NaN in all four, so every series keeps one entry per row, in line with x.
    std::vector<double> x, f[4];
    for (const GeometryRow& row : g.rows) {
        const RowEfficiency* e = row.efficiency.ok ? &row.efficiency : nullptr;
        // x is the first, varied column; an unreadable cell gives NaN.
        x.push_back(!row.cells.empty() && row.cells[0].ok() ? row.cells[0].value : std::nan(""));
        const double v[4] = {e ? e->e.spillover : NAN, e ? e->e.taper : NAN, e ? e->e.blockage : NAN,
                             e ? e->e.aperture : NAN};
        for (int k = 0; k < 4; ++k) f[k].push_back(100 * v[k]);
    }
    const char* names[4] = {"Spillover", "Taper", "Blockage", "Aperture"};
    std::vector<Series> series;
    for (int k = 0; k < 4; ++k) series.push_back({names[k], x, f[k]});
    ChartMark mark;
    // The mark sits on the aperture curve at the most efficient row. For example, aperture 0.7
    // plots at 70 and is labelled "70.0%".
    if (g.best_row >= 0) {
        size_t b = static_cast<size_t>(g.best_row);
        const Efficiency& best = g.rows[b].efficiency.e;
        mark = {x[b], f[3][b], "most efficient: row " + std::to_string(b + 1) + ", " + percent(best.aperture), true};
    }
    std::string o = "<figure class=\"efficiency\">\n";
    o += svg_chart("Aperture efficiency and its factors", xlabel, "Efficiency (%)", series, mark);
    o += "<figcaption>\n";
    if (g.best_row >= 0) {
        const size_t b = static_cast<size_t>(g.best_row);
        // The caption repeats the value with two decimals. When other rows tie within 0.0001 it
        // says the marked row is the first of them.
        o += "<p>Marked: the most efficient row, row " + std::to_string(b + 1) + ", " +
             percent(g.rows[b].efficiency.e.aperture, 2) + (g.tied_rows.empty() ? "" : " (the first of rows within 0.0001)") +
             ".</p>\n";
    }
    // The formula shown follows the feed. The Gaussian gives three factors; the engineer's own
    // feed gives five, adding polarisation and phase.
    if (!source.pattern())
        o += "<p>Feed: " + esc(describe_feed(feed)) +
             ". Aperture efficiency = spillover \u00d7 taper \u00d7 blockage, "
             "in the equivalent paraboloid of each row.</p>\n";
    else
        o += "<p>Feed: " + esc(describe_feed_source(source)) +
             ". Aperture efficiency = spillover \u00d7 polarisation \u00d7 taper \u00d7 phase \u00d7 blockage, "
             "in the equivalent paraboloid of each row (the phase and polarisation efficiency, the cross-polar peak "
             "and the feed's phase centre are in the table's last columns).</p>\n";
    // This note is added only when DM is the varied column.
    if (!g.columns.empty() && g.columns[0] == Qty::DM)
        o += "<p>With DM varied the gain also grows with DM\u00b2: the most efficient row is not the one with the "
             "highest gain.</p>\n";
    std::vector<int> none;
    // Every row without efficiency is listed one-based with its reason, under the chart.
    for (size_t i = 0; i < g.rows.size(); ++i)
        if (!g.rows[i].efficiency.ok) none.push_back(static_cast<int>(i));
    if (!none.empty()) {
        o += "<p class=\"notes\">Without efficiency (" + count(none.size(), "row", "rows") +
             "):</p>\n<ul class=\"notes\">\n";
        for (int i : none)
            o += "<li>Row " + std::to_string(i + 1) + ": " + esc(g.rows[static_cast<size_t>(i)].efficiency.why) + "</li>\n";
        o += "</ul>\n";
    }
    return o + "</figcaption>\n</figure>\n";
}

// The subreflector trade of a sized geometry table: the aperture method's
// and the PO gain against the varied quantity, the banner's row marked, and
// the PO return loss; then what was not computed, and why.
std::string trade_figure(const GeometryTable& g, const std::string& xlabel) {
    // Four parallel series with one entry per row. The PO gain is NaN unless the row was traded
    // and its PO computed. The return loss is read back from its printed text, and is NaN where it
    // was not computed.
    std::vector<double> x, gain, gain_po, rl;
    for (const GeometryRow& row : g.rows) {
        x.push_back(!row.cells.empty() && row.cells[0].ok() ? row.cells[0].value : NAN);
        gain.push_back(row.radiation.gain_dBi);
        const bool po = row.traded && row.trade.po.status == DiffractionStatus::computed;
        gain_po.push_back(po ? row.trade.po.gain_dBi : NAN);
        // strtod reads 0 from text that starts with no number.
        rl.push_back(row.trade.return_loss_computed ? std::strtod(row.trade.return_loss_text.c_str(), nullptr) : NAN);
    }
    ChartMark gain_mark, rl_mark;
    const int pick = g.ranking.pick;
    if (pick >= 0) {
        const size_t p = static_cast<size_t>(pick);
        // The gain mark follows the figure the banner ranked by: the PO curve when ranked by PO
        // gain, otherwise the aperture-method curve. Each mark is dropped when its point is not
        // finite.
        const double y = g.ranking.by == RankedBy::gain_po ? gain_po[p] : gain[p];
        const std::string label = "best: row " + std::to_string(pick + 1);
        if (std::isfinite(x[p]) && std::isfinite(y)) gain_mark = {x[p], y, label, true};
        if (std::isfinite(x[p]) && std::isfinite(rl[p])) rl_mark = {x[p], rl[p], label, true};
    }
    std::string o = "<div class=\"charts\">\n";
    o += svg_chart("Gain: aperture method and PO", xlabel, "Gain (dBi)",
                   {{"aperture method", x, gain}, {"PO subreflector", x, gain_po}}, gain_mark);
    o += svg_chart("Feed's PO return loss", xlabel, "Return loss (dB)", {{"PO return loss", x, rl}}, rl_mark);
    o += "</div>\n";
    std::vector<DiffractionPattern> po;
    std::vector<int> rl_missing;
    for (size_t i = 0; i < g.rows.size(); ++i) {
        // An untraded row contributes an empty pattern, so diffraction_note sees one entry per
        // row.
        po.push_back(g.rows[i].traded ? g.rows[i].trade.po : DiffractionPattern{});
        // A row counts as missing only when return loss was switched on and the traded row still
        // lacks it. Its number is passed to rows_text one-based.
        if (g.rows[i].traded && g.trade.return_loss && !g.rows[i].trade.return_loss_computed)
            rl_missing.push_back(static_cast<int>(i) + 1);
    }
    std::string notes;
    if (std::string n = diffraction_note(po, !g.trade.diffraction); !n.empty()) notes += "<li>" + esc(n) + "</li>\n";
    if (!g.trade.return_loss)
        notes += "<li>The PO return loss of the rows was switched off (--no-return-loss).</li>\n";
    else if (!rl_missing.empty())
        notes += "<li>PO return loss not computed in " + rows_text(rl_missing) +
                 ": the subreflector is more than 400 wavelengths across, where the analysis does not run its "
                 "physical optics.</li>\n";
    if (!notes.empty()) o += "<ul class=\"notes\">\n" + notes + "</ul>\n";
    return o;
}

std::string geometry_title(const GeometryTable& g) {
    // T of -1 names a Cassegrain and 1 a Gregorian; any other value leaves the type unnamed.
    std::string type = g.T == -1  ? "Cassegrain geometry"
                       : g.T == 1 ? "Gregorian geometry"
                                  : "Geometry (type not stated)";
    ColumnInfo v = column_info(g, 0);
    return type + ", " + catalogue_name(g.cat) + ", case " + std::to_string(g.case_no) + ": " + v.name + " varied";
}

std::string geometry_section(const Table& t, size_t index, const FeedChoice& feed, const FeedSource& source) {
    const GeometryTable& g = t.g;
    // case_no is one-based and must lie within the catalogue's cases, since it indexes them minus
    // one without a check.
    const CaseData& cd = g.cat->cases[g.case_no - 1];
    std::string given, solved;
    for (int e = 0; e < cd.nentries(); ++e)
        given += std::string(given.empty() ? "" : ", ") + qty_name(cd.entries[e].q).symbol;
    // The minimum-blockage catalogue is also given the feed diameter, and the phase-centre depth
    // when its line was read.
    if (g.cat == &MIN_BLOCKAGE)
        given +=
            g.has_phase_line ? ", the feed diameter DF and the phase-centre depth LP" : " and the feed diameter DF";
    // Column 0 is the varied quantity, so the solved quantities start at column 1.
    for (size_t j = 1; j < g.columns.size(); ++j)
        solved += std::string(solved.empty() ? "" : ", ") + qty_name(g.columns[j]).symbol;

    std::string o = "<section id=\"table-" + std::to_string(index + 1) + "\">\n<h2>Table " + std::to_string(index + 1) +
                    " \u2014 " + esc(geometry_title(g)) + "</h2>\n";
    o += "<p>Given " + esc(given) + "; each row solves " + esc(solved) + ". ";
    // The unit comes from the analysis after the table first, then from --unit, and otherwise none
    // is stated.
    if (!g.unit.empty())
        o += "Lengths in " + esc(g.unit) + ", as stated by the analysis that follows the table.";
    else if (!g.given_unit.empty())
        o += "The file states no length unit for this table (no analysis follows it); its lengths are read in " +
             esc(g.given_unit) + " (--unit).";
    else
        o += "The file states no length unit for this table (no analysis follows it).";
    o += " <a href=\"" + csv_file_name(t, index) + "\">" + csv_file_name(t, index) + "</a></p>\n";
    o += notes_html(t);
    // The banner: the best design and by what figure.  The success colour
    // only for a result; its absence is a note.
    o += "<p class=\"" + std::string(g.ranking.pick >= 0 ? "best" : "notes") + "\">" + esc(g.ranking.text) + "</p>\n";
    // The header is rebuilt as the file printed it: its header lines, then the two heading lines
    // after a blank line when the table had them.
    std::string header;
    for (const std::string& l : g.header_lines) header += l + "\n";
    if (g.has_heading) header += "\n" + g.heading1 + "\n" + g.heading2 + "\n";
    o += "<pre class=\"header\">" + esc(header) + "</pre>\n";

    ColumnInfo xc = column_info(g, 0);
    // The symbol is left out only when it is "f/D". Otherwise the label is name, symbol and unit:
    // a column named X with symbol DM in mm reads "X DM (mm)".
    std::string xlabel =
        xc.name + (xc.symbol == "f/D" ? "" : " " + xc.symbol) + (xc.unit.empty() ? "" : " (" + xc.unit + ")");
    std::vector<double> x = column(g.rows, 0);
    o += "<div class=\"charts\">\n";
    for (size_t j = 1; j < g.columns.size(); ++j) {
        ColumnInfo yc = column_info(g, j);
        std::string ylabel = yc.symbol + (yc.unit.empty() ? "" : " (" + yc.unit + ")");
        // One chart per solved column, each against the varied quantity.
        o += svg_chart(yc.name + " " + yc.symbol, xlabel, ylabel, {{yc.symbol, x, column(g.rows, j)}});
    }
    o += "</div>\n";
    o += efficiency_figure(g, feed, source, xlabel);
    // The engineer's own feed, drawn for the marked row (else the first with an efficiency).
    if (source.pattern()) {
        // The TE for the chart is rebuilt from that row's cells, and the row is passed one-based.
        // When no row has an efficiency, no feed figure is drawn.
        int shown = g.best_row;
        for (size_t i = 0; shown < 0 && i < g.rows.size(); ++i)
            if (g.rows[i].efficiency.ok) shown = static_cast<int>(i);
        if (shown >= 0) {
            const GeometryRow& row = g.rows[static_cast<size_t>(shown)];
            o += feed_figure(row.efficiency.feed, source, reconstruct_design(g, row.cells).TE, shown + 1);
        }
    }
    // Only sized tables get the trade charts and the budget note.
    if (g.sized) o += trade_figure(g, xlabel) + budget_note(t);

    if (!g.rows.empty()) {
        // First, middle and last rows without repeats: 1 row gives {0}, 2 rows give {0, 1}, and 5
        // rows give {0, 2, 4}.
        std::vector<size_t> picks{0};
        if (g.rows.size() > 2) picks.push_back((g.rows.size() - 1) / 2);
        if (g.rows.size() > 1) picks.push_back(g.rows.size() - 1);
        o += "<p class=\"legend\">Cross-sections to scale, axis of symmetry horizontal: "
             "<span style=\"color:#1f5fa8\">main reflector</span>, <span style=\"color:#c2410c\">subreflector</span>, "
             "<span style=\"color:#15803d\">edge rays</span> from the feed phase centre (\u25cf) to the subreflector "
             "rim, "
             "on to the main reflector rim and out of the aperture; <span style=\"color:#7e22ce\">\u00d7</span> main "
             "focus" +
             std::string(g.cat == &MIN_BLOCKAGE
                             ? "; the feed horn, its aperture (black) of diameter DF lying LP in front "
                               "of the phase centre"
                             : "") +
             ".</p>\n";
        o += "<div class=\"drawings\">\n";
        for (size_t i : picks) {
            // Each pick is rebuilt from its cells. A design that cannot be drawn gets a note in
            // place of the drawing and the loop moves on.
            Design d = reconstruct_design(g, g.rows[i].cells);
            std::string title = "Row " + std::to_string(i + 1) + ": " + xc.symbol + " = " + g.rows[i].cells[0].text +
                                (xc.unit.empty() || xc.unit == "length unit" ? "" : " " + xc.unit);
            if (!drawable(d)) {
                o += "<p class=\"notes\">" + esc(title) +
                     ": this design cannot be drawn (a value is missing, not finite, or "
                     "gives no subreflector rim).</p>\n";
                continue;
            }
            // When the type was inferred from the shape, the title says so: T of -1 as a
            // hyperbola, and anything else as an ellipse.
            if (d.type_from_shape) title += d.T == -1 ? " (hyperbola: FS > A)" : " (ellipse: FS < A)";
            o += svg_drawing(d, title, g.unit);
            if (!d.derived.empty()) {
                std::string list;
                for (const std::string& s : d.derived) list += (list.empty() ? "" : ", ") + s;
                o += "<p class=\"notes\">" + esc(title) + ": " + esc(list) + " worked out from the other values.</p>\n";
            }
        }
        o += "</div>\n";
    }
    // The full values table comes last in the section.
    o += data_table(t, index);
    return o + "</section>\n";
}

// The design handed to the analysis as a reader names it.  The feed
// angle's echo line repeats its prompt ("Feed half subtended angle or - f/D
// (effective)"): the sign of the value tells which of the two it is.
std::string analysed_value_text(const std::string& echo) {
    const std::string_view label = qty_text(Qty::TE).echo_label;
    // A line that does not begin with the TE echo label is returned trimmed. Otherwise the number
    // after the label decides: "-0.45" reads "effective f/D 0.45", and a positive value reads as
    // an angle in degrees.
    if (echo.rfind(label, 0) != 0) return trimmed(echo);
    const Cell v = parse_cell(std::string_view(echo).substr(label.size()));
    if (!v.ok()) return trimmed(echo);
    if (v.value < 0) return "effective f/D " + (v.text[0] == '-' ? v.text.substr(1) : v.text);
    return "feed half subtended angle TE " + v.text + "\u00b0";
}

std::string analysis_section(const ReportData& r, const Table& t, size_t index) {
    const AnalysisTable& a = t.a;
    const std::string kind = a.kind == SweepKind::frequency   ? "frequency"
                             : a.kind == SweepKind::beamwidth ? "feed beamwidth"
                                                              : "feed edge taper";
    std::string o = "<section id=\"table-" + std::to_string(index + 1) + "\">\n<h2>Table " + std::to_string(index + 1) +
                    " \u2014 Return-loss analysis: " + kind + " swept</h2>\n<p>";
    // The link back is built only when the analysis follows a geometry table. Its anchor matches
    // that section's id.
    std::string link = a.after_geometry >= 0 ? "<a href=\"#table-" + std::to_string(a.after_geometry + 1) +
                                                   "\">table " + std::to_string(a.after_geometry + 1) + "</a>"
                                             : "";
    if (!a.echo_line.empty())
        o += "Design analysed: " + esc(analysed_value_text(a.echo_line));
    else
        o += "The design analysed is not named in the file";
    // There are three wordings: a known row of the linked table, a design of that table's case
    // that is none of its rows, or no link at all.
    if (a.after_geometry >= 0 && a.design_row >= 0)
        o += " (from " + link + "), row " + std::to_string(a.design_row + 1) + " of that table";
    else if (a.after_geometry >= 0)
        o += ", a design of the case of " + link + " that is not one of its rows";
    o += ". Feed return loss caused by the subreflector, by physical optics (PO) and by geometrical optics (GO), and "
         "the feed gain towards the subreflector vertex. <a href=\"" +
         csv_file_name(t, index) + "\">" + csv_file_name(t, index) + "</a>";
    // The analysed design's cross-section for CAD, written beside the page
    // when the design can be drawn.
    const bool can_draw = a.after_geometry >= 0 && a.design_known && drawable(a.design);
    // The profile link is written only when the design is known, follows a geometry table and can
    // be drawn. The same test decides the drawing further on.
    if (can_draw)
        o += "; the profile of the design (z against \u03c1, for CAD): <a href=\"" + profile_file_name(index) + "\">" +
             profile_file_name(index) + "</a>";
    o += "</p>\n";
    o += notes_html(t);
    std::vector<int> skipped;
    double largest = 0;
    std::vector<DiffractionPattern> diffraction;
    // Rows whose PO was skipped are collected, with the largest electrical size among them, which
    // is printed rounded to a whole number. Every row's diffraction goes to diffraction_note.
    for (size_t i = 0; i < a.rows.size(); ++i) {
        if (a.rows[i].po_not_computed)
            skipped.push_back(static_cast<int>(i)), largest = std::max(largest, a.rows[i].electrical_size);
        diffraction.push_back(a.rows[i].diffraction);
    }
    if (!skipped.empty()) {
        char size[32];
        std::snprintf(size, sizeof size, "%.0f", largest);
        o += "<p class=\"notes\">PO not computed in " + row_list(skipped) + ": the subreflector is more than 400 " +
             "wavelengths across there (up to " + size + "), where the analysis skips the physical optics. The 0.00 " +
             "printed as their PO return loss is no result: the PO curve has a gap and the CSV cell is empty.</p>\n";
    }
    if (const std::string note = diffraction_note(diffraction, a.diffraction_off); !note.empty())
        o += "<p class=\"notes\">" + esc(note) + "</p>\n";
    std::vector<std::string> titles = column_titles(t);
    std::vector<double> x = column(a.rows, 0), po = column(a.rows, 1);
    // The printed 0.00 of a skipped row is replaced by NaN, so the PO curve shows no false point
    // there.
    for (size_t i = 0; i < po.size(); ++i)
        if (a.rows[i].po_not_computed) po[i] = std::nan("");
    // The caption lines as printed, but the feed line as a sentence.
    std::string caption, feed;
    const FeedLine& fl = a.feed_line;
    // The feed line becomes a sentence only when all three of its values were read. Only then is
    // its raw line dropped from the caption; otherwise it stays as printed.
    const bool feed_read = fl.present && fl.BW.ok() && fl.level.ok() && fl.gain.ok();
    if (feed_read)
        feed = "<p>Feed: beamwidth " + esc(fl.BW.text) + "\u00b0 at " + esc(fl.level.text) + " dB, far-field gain " +
               esc(fl.gain.text) + " dBi.</p>\n";
    for (const std::string& l : a.caption_lines)
        if (!(feed_read && l.rfind(FEED_BEAMWIDTH.label, 0) == 0)) caption += trimmed(l) + "\n";
    // The engineer's own feed feeds a frequency sweep's rows; the others keep their swept Gaussian.
    if (r.source.pattern())
        feed += a.kind == SweepKind::frequency
                    ? "<p>Antenna gain, pattern and PO columns: the feed " + esc(describe_feed_source(r.source)) +
                          " (the feed line above is the console's Gaussian, which its return loss keeps).</p>\n"
                    : "<p>" + esc(std::string(SWEPT_GAUSSIAN_NOTE)) + "</p>\n";
    o += "<figure>\n<div class=\"charts\">\n";
    o += svg_chart("Return loss", titles[0], "Return loss (dB)",
                   {{"PO return loss", x, po}, {"GO return loss", x, column(a.rows, 2)}});
    o += svg_chart("Feed gain", titles[0], "Gain (dB)", {{"Gain", x, column(a.rows, 3)}});
    // after_geometry indexes r.tables, and the table it names is read as a geometry table.
    if (a.after_geometry >= 0) {
        const GeometryTable& g = r.tables[static_cast<size_t>(a.after_geometry)].g;
        if (can_draw)
            o += svg_drawing(a.design,
                             a.design_row >= 0 ? "Design analysed: row " + std::to_string(a.design_row + 1) +
                                                     " of table " + std::to_string(a.after_geometry + 1)
                                               : std::string("Design analysed"),
                             g.unit);
        else
            o += "<p class=\"notes\">The design analysed cannot be drawn.</p>\n";
    }
    // With no caption lines, a placeholder says none preceded the table.
    o += "</div>\n<figcaption>" + feed + "<pre>" +
         esc(caption.empty() ? "(no unit, beamwidth or frequency lines before this table)\n" : caption) +
         "</pre></figcaption>\n</figure>\n";
    // The radiation pattern, budget note and elevation figures follow the charts, and the values
    // table ends the section.
    o += pattern_figure(t, index);
    o += budget_note(t);
    o += elevation_figure(t, index);
    o += data_table(t, index);
    return o + "</section>\n";
}

// The style is inline, so the page needs no stylesheet beside it. The class names used by the
// builders above are defined here.
const char* STYLE =
    R"(body{font-family:system-ui,sans-serif;margin:24px auto;max-width:1320px;
padding:0 16px;color:#1f2328;line-height:1.4}
h1{font-size:1.6em;margin-bottom:.2em}
h2{font-size:1.2em;border-bottom:1px solid #d0d7de;padding-bottom:4px;margin-top:2em}
pre{background:#f6f8fa;padding:8px 10px;overflow-x:auto;font-size:12px;margin:6px 0}
figure{margin:0}figcaption pre{display:inline-block}
.charts,.drawings{display:flex;flex-wrap:wrap;gap:10px;margin:8px 0}
.notes{color:#8a3b12}ul.notes{background:#fff4e5;border:1px solid #f0c36d;padding:6px 6px 6px 28px}
.problems{background:#fff4e5;border:1px solid #f0c36d;padding:8px 14px}
table.data{border-collapse:collapse;font-family:monospace;font-size:12px;margin-top:6px}
table.data th,table.data td{border:1px solid #d0d7de;padding:2px 8px;text-align:right}
table.data th{background:#f6f8fa;font-family:system-ui,sans-serif}
td.bad{background:#ffe1e1}.legend{font-size:.9em;color:#57606a}
td.skipped,td.none{color:#8a3b12;text-align:left}tr.best td{background:#e6f4ea;font-weight:600}
figure.efficiency{display:flex;flex-wrap:wrap;gap:14px;align-items:flex-start;margin:8px 0}
figure.efficiency figcaption{max-width:560px;font-size:.95em}p.best{font-weight:600;color:#15803d}
)";

}  // namespace

std::string render_page(const ReportData& r, const std::string& source) {
    size_t ng = 0, na = 0;
    // Each table increments one of the two counters, picked through the reference the conditional
    // yields.
    for (const Table& t : r.tables) (t.kind == Table::Geometry ? ng : na)++;
    std::string o =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>vantorel report \u2014 " +
        esc(source) + "</title>\n<style>\n" + STYLE + "</style>\n</head>\n<body>\n";
    o += "<h1>Dual-reflector antenna report</h1>\n<p>Read from <code>" + esc(source) +
         "</code>: " + count(r.tables.size(), "table", "tables") + ", " + std::to_string(ng) + " geometry and " +
         count(na, "return-loss analysis", "return-loss analyses") +
         ". Each geometry table steps one quantity and solves the others; its charts show every "
         "solved column against the stepped quantity, its efficiency chart the aperture efficiency of every row with "
         "the feed named beside it, and its drawings show the first, middle and last design to scale. "
         "Each analysis table shows the return loss and gain of one design over a sweep. The values of every table are "
         "also in a CSV file beside this page.</p>\n";
    // An interruption is shown in bold ahead of the list of problems.
    if (!r.interruption.empty()) o += "<p class=\"problems\"><strong>" + esc(r.interruption) + "</strong></p>\n";
    if (!r.problems.empty()) {
        o += "<div class=\"problems\"><strong>Not everything could be read:</strong>\n<ul>\n";
        for (const std::string& p : r.problems) o += "<li>" + esc(p) + "</li>\n";
        o += "</ul></div>\n";
    }
    // With no table read, the page says so and has no contents list.
    if (r.tables.empty())
        o += "<p class=\"notes\">Nothing in this file could be read as vantorel output.</p>\n";
    else {
        o += "<nav><ol>\n";
        for (size_t i = 0; i < r.tables.size(); ++i) {
            const Table& t = r.tables[i];
            // The contents titles for analyses are shorter than their section headings,
            // "beamwidth" against "feed beamwidth".
            std::string title = t.kind == Table::Geometry ? geometry_title(t.g)
                                                          : std::string("Return-loss analysis, ") +
                                                                (t.a.kind == SweepKind::frequency   ? "frequency"
                                                                 : t.a.kind == SweepKind::beamwidth ? "beamwidth"
                                                                                                    : "edge taper") +
                                                                " swept";
            o += "<li><a href=\"#table-" + std::to_string(i + 1) + "\">" + esc(title) + "</a></li>\n";
        }
        o += "</ol></nav>\n";
    }
    // Sections keep file order. Index i gives each section its id, its number and its CSV file
    // name.
    for (size_t i = 0; i < r.tables.size(); ++i)
        o += r.tables[i].kind == Table::Geometry ? geometry_section(r.tables[i], i, r.feed, r.source)
                                                 : analysis_section(r, r.tables[i], i);
    return o + "</body>\n</html>\n";
}

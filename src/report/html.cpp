#include "report/html.h"

#include <cmath>

#include "report/catalogue_match.h"
#include "report/csv.h"
#include "report/design.h"
#include "report/svg.h"

namespace {

std::string esc(const std::string& s) { return xml_escape(s); }

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::vector<double> column(const std::vector<std::vector<Cell>>& rows, size_t j) {
    std::vector<double> v;
    for (const auto& row : rows)
        v.push_back(j < row.size() && row[j].ok() ? row[j].value : std::nan(""));
    return v;
}

std::string notes_html(const Table& t) {
    if (t.notes.empty()) return "";
    std::string o = "<ul class=\"notes\">\n";
    for (const std::string& n : t.notes) o += "<li>" + esc(n) + "</li>\n";
    return o + "</ul>\n";
}

std::string data_table(const Table& t) {
    std::vector<std::string> titles = column_titles(t);
    const auto& rows = t.kind == Table::Geometry ? t.g.rows : t.a.rows;
    std::string o = "<details><summary>Values (" + std::to_string(rows.size()) + " rows)</summary>\n<table class=\"data\"><tr>";
    for (const std::string& h : titles) o += "<th>" + esc(h) + "</th>";
    o += "</tr>\n";
    for (const auto& row : rows) {
        o += "<tr>";
        for (const Cell& c : row) o += std::string(c.ok() ? "<td>" : "<td class=\"bad\">") + esc(c.text) + "</td>";
        o += "</tr>\n";
    }
    return o + "</table></details>\n";
}

std::string geometry_title(const GeometryTable& g) {
    std::string type = g.T == -1 ? "Cassegrain geometry" : g.T == 1 ? "Gregorian geometry" : "Geometry (type not stated)";
    ColumnInfo v = column_info(g, 0);
    return type + ", " + catalogue_name(g.cat) + ", case " + std::to_string(g.case_no) + ": " + v.name +
           " varied";
}

std::string geometry_section(const Table& t, size_t index) {
    const GeometryTable& g = t.g;
    const CaseData& cd = g.cat->cases[g.case_no - 1];
    std::string given, solved;
    for (int e = 0; e < cd.nentries(); ++e) given += std::string(given.empty() ? "" : ", ") + qty_symbol(cd.entries[e].q);
    if (g.cat == &MIN_BLOCKAGE)
        given += g.has_phase_line ? ", the feed diameter DF and the phase-centre depth LP" : " and the feed diameter DF";
    for (size_t j = 1; j < g.columns.size(); ++j) solved += std::string(solved.empty() ? "" : ", ") + qty_symbol(g.columns[j]);

    std::string o = "<section id=\"table-" + std::to_string(index + 1) + "\">\n<h2>Table " + std::to_string(index + 1) +
                    " \u2014 " + esc(geometry_title(g)) + "</h2>\n";
    o += "<p>Given " + esc(given) + "; each row solves " + esc(solved) + ". ";
    o += g.unit.empty() ? "The file states no length unit for this table (no analysis follows it)."
                        : "Lengths in " + esc(g.unit) + ", as stated by the analysis that follows the table.";
    o += " <a href=\"" + csv_file_name(t, index) + "\">" + csv_file_name(t, index) + "</a></p>\n";
    o += notes_html(t);
    std::string header;
    for (const std::string& l : g.header_lines) header += l + "\n";
    if (g.has_heading) header += "\n" + g.heading1 + "\n" + g.heading2 + "\n";
    o += "<pre class=\"header\">" + esc(header) + "</pre>\n";

    ColumnInfo xc = column_info(g, 0);
    std::string xlabel = xc.name + (xc.symbol == "f/D" ? "" : " " + xc.symbol) + (xc.unit.empty() ? "" : " (" + xc.unit + ")");
    std::vector<double> x = column(g.rows, 0);
    o += "<div class=\"charts\">\n";
    for (size_t j = 1; j < g.columns.size(); ++j) {
        ColumnInfo yc = column_info(g, j);
        std::string ylabel = yc.symbol + (yc.unit.empty() ? "" : " (" + yc.unit + ")");
        o += svg_chart(yc.name + " " + yc.symbol, xlabel, ylabel, {{yc.symbol, x, column(g.rows, j)}});
    }
    o += "</div>\n";

    if (!g.rows.empty()) {
        std::vector<size_t> picks{0};
        if (g.rows.size() > 2) picks.push_back((g.rows.size() - 1) / 2);
        if (g.rows.size() > 1) picks.push_back(g.rows.size() - 1);
        o += "<p class=\"legend\">Cross-sections to scale, axis of symmetry horizontal: "
             "<span style=\"color:#1f5fa8\">main reflector</span>, <span style=\"color:#c2410c\">subreflector</span>, "
             "<span style=\"color:#15803d\">edge rays</span> from the feed phase centre (\u25cf) to the subreflector rim, "
             "on to the main reflector rim and out of the aperture; <span style=\"color:#7e22ce\">\u00d7</span> main focus.</p>\n";
        o += "<div class=\"drawings\">\n";
        for (size_t i : picks) {
            Design d = reconstruct_design(g, g.rows[i]);
            std::string title = "Row " + std::to_string(i + 1) + ": " + xc.symbol + " = " + g.rows[i][0].text +
                                (xc.unit.empty() || xc.unit == "length unit" ? "" : " " + xc.unit);
            if (!drawable(d)) {
                o += "<p class=\"notes\">" + esc(title) + ": this design cannot be drawn (a value is missing, not finite, or "
                     "gives no subreflector rim).</p>\n";
                continue;
            }
            if (d.type_from_shape)
                title += d.T == -1 ? " (hyperbola: FS > A)" : " (ellipse: FS < A)";
            o += svg_drawing(d, title, g.unit);
            if (!d.derived.empty()) {
                std::string list;
                for (const std::string& s : d.derived) list += (list.empty() ? "" : ", ") + s;
                o += "<p class=\"notes\">" + esc(title) + ": " + esc(list) + " worked out from the other values.</p>\n";
            }
        }
        o += "</div>\n";
    }
    o += data_table(t);
    return o + "</section>\n";
}

std::string analysis_section(const Table& t, size_t index) {
    const AnalysisTable& a = t.a;
    const char* swept[] = {"frequency", "feed beamwidth", "feed edge taper"};
    std::string kind = a.kind >= 1 && a.kind <= 3 ? swept[a.kind - 1] : "sweep";
    std::string o = "<section id=\"table-" + std::to_string(index + 1) + "\">\n<h2>Table " + std::to_string(index + 1) +
                    " \u2014 Return-loss analysis: " + kind + " swept</h2>\n<p>";
    if (!a.echo_line.empty()) o += "Design analysed: " + esc(trimmed(a.echo_line));
    else o += "The design analysed is not named in the file";
    if (a.after_geometry >= 0)
        o += " (from <a href=\"#table-" + std::to_string(a.after_geometry + 1) + "\">table " +
             std::to_string(a.after_geometry + 1) + "</a>)";
    o += ". Feed return loss caused by the subreflector, by physical optics (PO) and by geometrical optics (GO), and "
         "the feed gain towards the subreflector vertex. <a href=\"" + csv_file_name(t, index) + "\">" +
         csv_file_name(t, index) + "</a></p>\n";
    o += notes_html(t);
    std::vector<std::string> titles = column_titles(t);
    std::vector<double> x = column(a.rows, 0);
    std::string caption;
    for (const std::string& l : a.caption_lines) caption += trimmed(l) + "\n";
    o += "<figure>\n<div class=\"charts\">\n";
    o += svg_chart("Return loss", titles[0], "Return loss (dB)",
                   {{"PO return loss", x, column(a.rows, 1)}, {"GO return loss", x, column(a.rows, 2)}});
    o += svg_chart("Feed gain", titles[0], "Gain (dB)", {{"Gain", x, column(a.rows, 3)}});
    o += "</div>\n<figcaption><pre>" + esc(caption.empty() ? "(no unit, beamwidth or frequency lines before this table)\n" : caption) +
         "</pre></figcaption>\n</figure>\n";
    o += data_table(t);
    return o + "</section>\n";
}

const char* STYLE = R"(body{font-family:system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;margin:24px auto;max-width:1320px;padding:0 16px;color:#1f2328;line-height:1.4}
h1{font-size:1.6em;margin-bottom:.2em}h2{font-size:1.2em;border-bottom:1px solid #d0d7de;padding-bottom:4px;margin-top:2em}
pre{background:#f6f8fa;padding:8px 10px;overflow-x:auto;font-size:12px;margin:6px 0}
figure{margin:0}figcaption pre{display:inline-block}
.charts,.drawings{display:flex;flex-wrap:wrap;gap:10px;margin:8px 0}
.notes{color:#8a3b12}ul.notes{background:#fff4e5;border:1px solid #f0c36d;padding:6px 6px 6px 28px}
.problems{background:#fff4e5;border:1px solid #f0c36d;padding:8px 14px}
table.data{border-collapse:collapse;font-family:monospace;font-size:12px;margin-top:6px}
table.data th,table.data td{border:1px solid #d0d7de;padding:2px 8px;text-align:right}table.data th{background:#f6f8fa;font-family:system-ui,sans-serif}
td.bad{background:#ffe1e1}.legend{font-size:.9em;color:#57606a}
)";

}  // namespace

std::string render_page(const ReportData& r, const std::string& source) {
    size_t ng = 0, na = 0;
    for (const Table& t : r.tables) (t.kind == Table::Geometry ? ng : na)++;
    std::string o = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>vantorel report \u2014 " +
                    esc(source) + "</title>\n<style>\n" + STYLE + "</style>\n</head>\n<body>\n";
    o += "<h1>Dual-reflector antenna report</h1>\n<p>Read from <code>" + esc(source) + "</code>: " +
         std::to_string(r.tables.size()) + " tables, " + std::to_string(ng) + " geometry and " + std::to_string(na) +
         " return-loss analysis. Each geometry table steps one quantity and solves the others; its charts show every "
         "solved column against the stepped quantity and its drawings show the first, middle and last design to scale. "
         "Each analysis table shows the return loss and gain of one design over a sweep. The values of every table are "
         "also in a CSV file beside this page.</p>\n";
    if (!r.problems.empty()) {
        o += "<div class=\"problems\"><strong>Not everything could be read:</strong>\n<ul>\n";
        for (const std::string& p : r.problems) o += "<li>" + esc(p) + "</li>\n";
        o += "</ul></div>\n";
    }
    if (r.tables.empty()) o += "<p class=\"notes\">Nothing in this file could be read as vantorel output.</p>\n";
    else {
        o += "<nav><ol>\n";
        for (size_t i = 0; i < r.tables.size(); ++i) {
            const Table& t = r.tables[i];
            std::string title = t.kind == Table::Geometry ? geometry_title(t.g)
                                                          : std::string("Return-loss analysis, ") +
                                                                (t.a.kind == 1 ? "frequency" : t.a.kind == 2 ? "beamwidth" : "edge taper") +
                                                                " swept";
            o += "<li><a href=\"#table-" + std::to_string(i + 1) + "\">" + esc(title) + "</a></li>\n";
        }
        o += "</ol></nav>\n";
    }
    for (size_t i = 0; i < r.tables.size(); ++i)
        o += r.tables[i].kind == Table::Geometry ? geometry_section(r.tables[i], i) : analysis_section(r.tables[i], i);
    // Optional: records the drawn size of every picture for automated checks.
    o += "<script>(function(){var o=[];document.querySelectorAll('svg').forEach(function(s,i){var b=s.getBBox();"
         "o.push((s.getAttribute('class')||'svg')+' '+i+' '+b.width.toFixed(1)+' '+b.height.toFixed(1));});"
         "var p=document.createElement('pre');p.id='svg-boxes';p.hidden=true;p.textContent=o.join('\\n');"
         "document.body.appendChild(p);})();</script>\n";
    return o + "</body>\n</html>\n";
}

/*
 * Turns one parsed report table into CSV text and names its file. table_csv writes a header line
 * from column_titles and then one line per row. An analysis table takes each cell from its
 * AnalysisColumn's csv formatter. A geometry table builds its cells from the row's printed cells,
 * its four efficiency factors, its radiation figures and its feed cells. append_line joins fields
 * with commas and adds no quoting or escaping of its own.
 */
#include "report/csv.h"

#include <cstdio>

#include "report/columns.h"
#include "report/text.h"

std::string csv_file_name(const Table& t, size_t index) {
    char buf[64];
    // index is 0-based and the name counts from 1, padded to two digits: index 2 gives
    // "table-03-geometry.csv". Any kind other than Geometry is named analysis.
    std::snprintf(buf, sizeof buf, "table-%02zu-%s.csv", index + 1,
                  t.kind == Table::Geometry ? "geometry" : "analysis");
    return buf;
}

namespace {

void append_line(std::string& out, const std::vector<std::string>& fields) {
    for (size_t j = 0; j < fields.size(); ++j) {
        // A comma goes before every field but the first; an empty vector still yields a bare
        // newline.
        if (j) out += ',';
        out += fields[j];
    }
    out += "\n";
}

}  // namespace

std::string table_csv(const Table& t) {
    std::string out;
    std::vector<std::string> titles;
    for (const std::string& title : column_titles(t)) titles.push_back(csv_field(title));
    append_line(out, titles);
    // Analysis tables return early, so the rest of the function handles geometry tables only.
    if (t.kind == Table::Analysis) {
        // The columns are computed once per table so every row gets the same fields in the same
        // order.
        const std::vector<AnalysisColumn> columns = analysis_columns(t.a);
        for (const AnalysisRow& row : t.a.rows) {
            std::vector<std::string> cells;
            for (const AnalysisColumn& c : columns) cells.push_back(c.csv(row));
            append_line(out, cells);
        }
        return out;
    }
    for (const GeometryRow& row : t.g.rows) {
        std::vector<std::string> cells;
        for (const Cell& c : row.cells) {
            // Only numeric kinds, NaN and infinities included, keep their printed text; any other
            // kind becomes an empty field, so the row keeps one field per cell.
            const bool value = c.kind == Cell::Number || c.kind == Cell::NotANumber || c.kind == Cell::Infinite;
            cells.push_back(value ? csv_field(c.text) : "");
        }
        // The four factors, or four empty cells for a row without efficiency.
        const RowEfficiency& e = row.efficiency;
        for (double v : {e.e.spillover, e.e.taper, e.e.blockage, e.e.aperture})
            cells.push_back(e.ok ? fraction6_text(v) : "");
        const AntennaPattern& p = row.radiation;
        // Gain and beamwidth are written only for a sized table, but the sidelobe level is written
        // for every table.
        if (t.g.sized) cells.insert(cells.end(), {gain_text(p.gain_dBi), beamwidth_text(p.hpbw_deg)});
        cells.push_back(gain_text(p.sidelobe_dB));
        if (t.g.sized)
            for (const std::string& c : sized_cells(row)) cells.push_back(c);
        for (const std::string& c : feed_cells(row, t.g.own_feed)) cells.push_back(c);
        append_line(out, cells);
    }
    return out;
}

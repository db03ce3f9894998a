#include "report/csv.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "report/catalogue_match.h"
#include "report/diffraction_rows.h"
#include "report/radiation.h"

namespace {

std::string csv_cell(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

}  // namespace

std::string csv_file_name(const Table& t, size_t index) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "table-%02zu-%s.csv", index + 1,
                  t.kind == Table::Geometry ? "geometry" : "analysis");
    return buf;
}

std::vector<std::string> column_titles(const Table& t) {
    std::vector<std::string> titles;
    if (t.kind == Table::Geometry) {
        for (size_t j = 0; j < t.g.columns.size(); ++j) {
            ColumnInfo c = column_info(t.g, j);
            std::string title = c.name;
            if (c.symbol != "f/D") title += " " + c.symbol;
            if (!c.unit.empty()) title += " (" + c.unit + ")";
            titles.push_back(title);
        }
        titles.insert(titles.end(), std::begin(EFFICIENCY_TITLES), std::end(EFFICIENCY_TITLES));
        if (t.g.sized) titles.insert(titles.end(), {RADIATION_TITLES[0], RADIATION_TITLES[1]});
        titles.push_back(RADIATION_TITLES[2]);
    } else {
        const char* swept[] = {"Frequency (GHz)", "Feed beamwidth (deg)", "Edge taper (dB)"};
        titles.push_back(t.a.kind >= 1 && t.a.kind <= 3 ? swept[t.a.kind - 1] : "Swept value");
        if (t.a.kind == 1 && t.a.wavelengths) titles[0] = "Normalized frequency (GHz)";
        titles.insert(titles.end(), {"PO return loss (dB)", "GO return loss (dB)", "Gain (dB)"});
        titles.insert(titles.end(), std::begin(RADIATION_TITLES), std::end(RADIATION_TITLES));
        titles.push_back(VSWR_TITLE);
        titles.insert(titles.end(), std::begin(DIFFRACTION_TITLES), std::end(DIFFRACTION_TITLES));
    }
    return titles;
}

double po_vswr(const AnalysisTable& a, size_t i) {
    if (i >= a.rows.size() || a.rows[i].size() < 2 || !a.rows[i][1].ok()) return std::nan("");
    if (i < a.po_not_computed.size() && a.po_not_computed[i]) return std::nan("");
    return vswr_of_return_loss(a.rows[i][1].value);
}

std::string table_csv(const Table& t) {
    std::string out;
    std::vector<std::string> titles = column_titles(t);
    for (size_t j = 0; j < titles.size(); ++j) {
        if (j) out += ',';
        out += csv_cell(titles[j]);
    }
    out += "\n";
    const auto& rows = t.kind == Table::Geometry ? t.g.rows : t.a.rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        for (size_t j = 0; j < row.size(); ++j) {
            const Cell& c = row[j];
            bool value = c.kind == Cell::Number || c.kind == Cell::NotANumber || c.kind == Cell::Infinite;
            if (t.kind == Table::Analysis && j == 1 && i < t.a.po_not_computed.size() && t.a.po_not_computed[i])
                value = false;
            if (j) out += ',';
            if (value) out += csv_cell(c.text);
        }
        if (t.kind == Table::Geometry) {
            // The four factors, or four empty cells for a row without efficiency.
            bool ok = i < t.g.efficiency.size() && t.g.efficiency[i].ok;
            const Efficiency e = ok ? t.g.efficiency[i].e : Efficiency{};
            for (double v : {e.spillover, e.taper, e.blockage, e.aperture}) {
                char buf[32];
                std::snprintf(buf, sizeof buf, ",%.6f", v);
                out += ok ? buf : ",";
            }
            const AntennaPattern p = i < t.g.radiation.size() ? t.g.radiation[i] : AntennaPattern{};
            std::vector<std::string> cells;
            if (t.g.sized) cells = {gain_text(p.gain_dBi), beamwidth_text(p.hpbw_deg)};
            cells.push_back(gain_text(p.sidelobe_dB));
            for (const std::string& c : cells) out.append(1, ',').append(c);
        } else {
            const AntennaPattern p = i < t.a.radiation.size() ? t.a.radiation[i] : AntennaPattern{};
            for (const std::string& c : {gain_text(p.gain_dBi), beamwidth_text(p.hpbw_deg), gain_text(p.sidelobe_dB),
                                         vswr_text(po_vswr(t.a, i))})
                out.append(1, ',').append(c);
            // The antenna with the subreflector by physical optics; empty where not computed.
            const bool po = i < t.a.diffraction.size() && t.a.diffraction[i].status == DiffractionStatus::computed;
            const DiffractionPattern& d = po ? t.a.diffraction[i] : DiffractionPattern{};
            char spill[64] = ",,";
            if (po) std::snprintf(spill, sizeof spill, ",%.6f,%.6f", d.sub_spillover, d.main_spillover);
            out.append(1, ',').append(po ? gain_text(d.gain_dBi) : std::string()).append(spill);
        }
        out += "\n";
    }
    return out;
}

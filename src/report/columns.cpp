/*
 * Builds the report's columns. An analysis table gets a list of AnalysisColumn entries, each
 * pairing a title with two plain function pointers that give a row's cell as CSV text and as a
 * <td>. A geometry table gets its header titles plus text for its trade, budget and feed cells.
 * analysis_columns sets the order: printed fields, radiation, VSWR, PO diffraction, six budget
 * columns, then the feed. column_titles reads an analysis table's titles from that same list. Each
 * cell template takes its column index as a template parameter, so every instance is a
 * capture-free function that converts to the pointer fields.
 */
#include "report/columns.h"

#include <iterator>
#include <utility>

#include "report/catalogue_match.h"
#include "report/diffraction_rows.h"
#include "report/radiation.h"
#include "report/svg.h"
#include "report/text.h"

namespace {

// A field the file printed: its text where it holds a number, NaN or an
// infinity; empty otherwise and for a PO return loss that was not computed.
template <size_t J>
std::string printed_csv(const AnalysisRow& row) {
    // An index past the row's cells gives an empty field. Only number, NaN and infinity cells are
    // written, and a PO return loss the analysis did not compute is left empty.
    if (J >= row.cells.size()) return "";
    const Cell& c = row.cells[J];
    bool value = c.kind == Cell::Number || c.kind == Cell::NotANumber || c.kind == Cell::Infinite;
    if (J == 1 && row.po_not_computed) value = false;
    return value ? csv_field(c.text) : "";
}

template <size_t J>
std::string printed_html(const AnalysisRow& row) {
    if (J >= row.cells.size()) return "";
    const Cell& c = row.cells[J];
    // Every other cell is shown even when it is not a number; cells whose ok() is false get the
    // "bad" class.
    if (J == 1 && row.po_not_computed) return "<td class=\"skipped\">not computed</td>";
    return std::string(c.ok() ? "<td>" : "<td class=\"bad\">") + xml_escape(c.text) + "</td>";
}

std::string td(const std::string& s) { return "<td>" + s + "</td>"; }

bool po_computed(const AnalysisRow& row) { return row.diffraction.status == DiffractionStatus::computed; }

// The budget's cell J (budget_rows.h).
template <size_t J>
std::string budget_csv(const AnalysisRow& row) {
    // budget_cells builds all six texts, and this keeps the one at index J.
    return budget_cells(row.budget)[J];
}
template <size_t J>
std::string budget_html(const AnalysisRow& row) {
    return td(budget_cells(row.budget)[J]);
}

template <size_t... J>
void add_budget_columns(std::vector<AnalysisColumn>& columns, const std::vector<std::string>& titles,
                        std::index_sequence<J...>) {
    (columns.push_back({titles[J], budget_csv<J>, budget_html<J>}), ...);
}

template <size_t J>
std::string feed_csv(const AnalysisRow& r) {
    // Cells are built with own_feed true so index 3 always exists; analysis_columns adds that
    // column only for a.own_feed. r.radiated serves as the known flag.
    return feed_cells(r.radiated, r.efficiency, r.cross_polar_peak_dB, r.phase_centre, true)[J];
}

template <size_t J>
std::string feed_html(const AnalysisRow& r) {
    return td(feed_csv<J>(r));
}

}  // namespace

std::string csv_field(const std::string& s) {
    // A field with a comma, quote or newline is wrapped in quotes with inner quotes doubled, so
    // 2"x3 becomes "2""x3".
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::string swept_title(const AnalysisTable& a) {
    switch (a.kind) {
        case SweepKind::frequency:
            // With wavelengths the frequency is normalized. A kind outside the three cases falls
            // through to "Swept value".
            return a.wavelengths ? "Normalized frequency (GHz)" : "Frequency (GHz)";
        case SweepKind::beamwidth:
            return "Feed beamwidth (deg)";
        case SweepKind::edge_taper:
            return "Edge taper (dB)";
    }
    return "Swept value";
}

std::vector<std::string> feed_titles(bool own_feed) {
    // Copies the first three FEED_TITLES, or all four with the engineer's own feed.
    return {FEED_TITLES, FEED_TITLES + (own_feed ? 4 : 3)};
}

std::vector<std::string> feed_cells(bool known, const Efficiency& e, double cross_polar_peak_dB, double phase_centre,
                                    bool own_feed) {
    // Unknown values still produce empty strings, so the cell count always matches feed_titles.
    // The phase centre also needs a finite value.
    std::vector<std::string> c;
    c.push_back(known ? fraction6_text(e.phase) : "");
    c.push_back(known ? fraction6_text(e.polarisation) : "");
    c.push_back(known ? gain_text(cross_polar_peak_dB) : "");
    if (own_feed) c.push_back(known && std::isfinite(phase_centre) ? fixed_text(phase_centre, 4) : "");
    return c;
}

std::vector<std::string> feed_cells(const GeometryRow& row, bool own_feed) {
    const RowEfficiency& e = row.efficiency;
    return feed_cells(e.ok, e.e, e.cross_polar_peak_dB, e.phase_centre, own_feed);
}

std::vector<AnalysisColumn> analysis_columns(const AnalysisTable& a) {
    using R = const AnalysisRow&;
    std::vector<AnalysisColumn> columns = {
        {swept_title(a), printed_csv<0>, printed_html<0>},
        {"PO return loss (dB)", printed_csv<1>, printed_html<1>},
        {"GO return loss (dB)", printed_csv<2>, printed_html<2>},
        // The console's "Gain dB": the feed's gain towards the subreflector vertex.
        {"Feed gain at subreflector (dB)", printed_csv<3>, printed_html<3>},
        {RADIATION_TITLES[0], [](R r) { return gain_text(r.radiation.gain_dBi); },
         [](R r) { return td(gain_text(r.radiation.gain_dBi)); }},
        {RADIATION_TITLES[1], [](R r) { return beamwidth_text(r.radiation.hpbw_deg); },
         [](R r) { return td(beamwidth_text(r.radiation.hpbw_deg)); }},
        {RADIATION_TITLES[2], [](R r) { return gain_text(r.radiation.sidelobe_dB); },
         [](R r) { return td(gain_text(r.radiation.sidelobe_dB)); }},
        {VSWR_TITLE, [](R r) { return vswr_text(po_vswr(r)); }, [](R r) { return td(vswr_text(po_vswr(r))); }},
        // The antenna with the subreflector by physical optics; empty where not computed.
        {DIFFRACTION_TITLES[0], [](R r) { return po_computed(r) ? gain_text(r.diffraction.gain_dBi) : ""; },
         [](R r) { return td(po_computed(r) ? gain_text(r.diffraction.gain_dBi) : ""); }},
        {DIFFRACTION_TITLES[1], [](R r) { return po_computed(r) ? fraction6_text(r.diffraction.sub_spillover) : ""; },
         [](R r) { return td(po_computed(r) ? fraction4_text(r.diffraction.sub_spillover) : ""); }},
        {DIFFRACTION_TITLES[2], [](R r) { return po_computed(r) ? fraction6_text(r.diffraction.main_spillover) : ""; },
         [](R r) { return td(po_computed(r) ? fraction4_text(r.diffraction.main_spillover) : ""); }},
    };
    // Noise temperature, G/T, surface and envelope.
    add_budget_columns(columns, budget_titles(analysis_length_unit(a)), std::make_index_sequence<BUDGET_COLUMNS>{});
    // The feed's columns (the fourth with the engineer's own feed only).
    columns.push_back({FEED_TITLES[0], feed_csv<0>, feed_html<0>});
    columns.push_back({FEED_TITLES[1], feed_csv<1>, feed_html<1>});
    columns.push_back({FEED_TITLES[2], feed_csv<2>, feed_html<2>});
    if (a.own_feed) columns.push_back({FEED_TITLES[3], feed_csv<3>, feed_html<3>});
    return columns;
}

// An analysis table's titles come from analysis_columns itself, so they line up with its cells.
std::vector<std::string> column_titles(const Table& t) {
    std::vector<std::string> titles;
    if (t.kind == Table::Analysis) {
        for (const AnalysisColumn& c : analysis_columns(t.a)) titles.push_back(c.title);
        return titles;
    }
    for (size_t j = 0; j < t.g.columns.size(); ++j) {
        ColumnInfo c = column_info(t.g, j);
        std::string title = c.name;
        // The symbol follows the name except for the f/D column, whose name already says it; the
        // unit is added in parentheses when there is one.
        if (c.symbol != "f/D") title += " " + c.symbol;
        if (!c.unit.empty()) title += " (" + c.unit + ")";
        titles.push_back(title);
    }
    titles.insert(titles.end(), std::begin(EFFICIENCY_TITLES), std::end(EFFICIENCY_TITLES));
    if (t.g.sized) titles.insert(titles.end(), {RADIATION_TITLES[0], RADIATION_TITLES[1]});
    titles.push_back(RADIATION_TITLES[2]);
    if (t.g.sized) titles.insert(titles.end(), std::begin(TRADE_TITLES), std::end(TRADE_TITLES));
    if (t.g.sized) {
        // Uses the same unit fallback as column_info's length columns.
        const std::string unit = !t.g.unit.empty() ? t.g.unit : !t.g.given_unit.empty() ? t.g.given_unit : "length unit";
        for (const std::string& title : budget_titles(unit)) titles.push_back(title);
    }
    for (const std::string& f : feed_titles(t.g.own_feed)) titles.push_back(f);
    return titles;
}

std::vector<std::string> trade_cells(const GeometryRow& row) {
    const DiffractionPattern& po = row.trade.po;
    // PO values are written only for a traded row whose diffraction was computed. The return loss
    // text and the VSWR are always written, giving five cells in TRADE_TITLES order.
    const bool computed = row.traded && po.status == DiffractionStatus::computed;
    return {computed ? gain_text(po.gain_dBi) : "", computed ? fraction6_text(po.sub_spillover) : "",
            computed ? fraction6_text(po.main_spillover) : "", row.trade.return_loss_text,
            vswr_text(row.trade.vswr)};
}

std::vector<std::string> sized_cells(const GeometryRow& row) {
    // Five trade cells then six budget cells, eleven in all, matching the titles column_titles
    // appends for a sized table.
    std::vector<std::string> cells = trade_cells(row);
    for (const std::string& c : budget_cells(row.budget)) cells.push_back(c);
    return cells;
}

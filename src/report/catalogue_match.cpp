/*
 * Works out which catalogue case, varied entry and heading a parsed geometry table comes from, and
 * names its columns. identify_case builds every (catalogue, case, entry, heading) candidate,
 * filters them by the table's two heading lines, then by its fixed-value lines, by the lines only
 * minimum blockage writes and by the first row's width, and takes the first survivor. Each filter
 * keeps the previous set when it would leave nothing, so a partly matching table is still read,
 * with a note saying why. The chosen case fills g's cat, case_no, entry, heading_kind and columns,
 * which fixed_quantity and column_info then read.
 */
#include "report/catalogue_match.h"

#include <algorithm>
#include <string>

#include "report/text.h"

namespace {

// Every scan goes through the catalogues in this order, so when candidates survive from both, the
// no-condition one comes first and take_first picks it.
const Catalogue* const CATALOGUES[] = {&NO_CONDITION, &MIN_BLOCKAGE};

// A null catalogue text never matches, and trailing blanks are ignored on both sides.
bool same_text(const char* catalogue_text, std::string_view file_text) {
    return catalogue_text && rtrim(catalogue_text) == rtrim(file_text);
}

// case_no is 1-based, so code reads cases[case_no - 1]; heading_kind indexes the entry's two
// headings.
struct Candidate {
    const Catalogue* cat;
    int case_no;
    int entry;
    int heading_kind;
};

bool fixed_lines_match(const VaryEntry& e, const GeometryTable& g) {
    // The labels must agree in count and in order, position by position.
    if (static_cast<size_t>(e.nfixed()) != g.fixed_labels.size()) return false;
    for (int i = 0; i < e.nfixed(); ++i)
        if (std::string_view(e.fixed[i].label) != g.fixed_labels[static_cast<size_t>(i)]) return false;
    // The feed-angle line appears only where the entry writes one (and is
    // left out for an angle entry of 0).
    if (!e.angle_line && g.angle != AngleLine::None) return false;
    return true;
}

std::string describe(const Candidate& c) {
    // Gives text such as "no condition case 3 with" followed by the varied quantity's symbol and "
    // varied".
    const VaryEntry& e = c.cat->cases[c.case_no - 1].entries[c.entry];
    return std::string(catalogue_name(c.cat)) + " case " + std::to_string(c.case_no) + " with " + qty_name(e.q).symbol +
           " varied";
}

std::vector<Qty> columns_of(const Candidate& c) {
    const CaseData& cd = c.cat->cases[c.case_no - 1];
    // Row order: the varied quantity, the case's nrow() row quantities, then TL. This is the same
    // count row_field_count gives.
    std::vector<Qty> cols{cd.entries[c.entry].q};
    for (int i = 0; i < c.cat->nrow(); ++i) cols.push_back(cd.row[i]);
    cols.push_back(Qty::TL);
    return cols;
}

}  // namespace

// Returns the first match, scanning both catalogues in order; q is left untouched when no label
// matches.
bool fixed_label_quantity(std::string_view label, Qty& q) {
    for (const Catalogue* cat : CATALOGUES)
        for (const CaseData& cd : cat->cases)
            for (int e = 0; e < cd.nentries(); ++e)
                for (int i = 0; i < cd.entries[e].nfixed(); ++i)
                    if (label == cd.entries[e].fixed[i].label) {
                        q = cd.entries[e].fixed[i].q;
                        return true;
                    }
    return false;
}

// Only headings with both lines set count, so an entry without a second heading cannot match
// through it.
bool is_heading_line1(std::string_view line) {
    for (const Catalogue* cat : CATALOGUES)
        for (const CaseData& cd : cat->cases)
            for (int e = 0; e < cd.nentries(); ++e)
                for (const Heading& h : cd.entries[e].heading)
                    if (h.line1 && h.line2 && same_text(h.line1, line)) return true;
    return false;
}

int row_field_count(const Catalogue& cat) { return cat.nrow() + 2; }

// Sums the widths of the row_field_count fields; narrow_by_lines compares this with the first
// row's trimmed length.
int row_width(const Catalogue& cat) {
    int w = 0;
    for (int i = 0; i < row_field_count(cat); ++i) w += cat.fields[i].width;
    return w;
}

namespace {

const VaryEntry& entry_of(const Candidate& c) { return c.cat->cases[c.case_no - 1].entries[c.entry]; }

// Every Vary entry of both catalogues with each of its headings.
std::vector<Candidate> every_candidate() {
    std::vector<Candidate> all;
    for (const Catalogue* cat : CATALOGUES)
        for (int k = 0; k < 7; ++k) {
            const CaseData& cd = cat->cases[k];
            for (int e = 0; e < cd.nentries(); ++e)
                for (int h = 0; h < 2; ++h) {
                    if (h == 1 && !cd.entries[e].heading[h].line1) continue;
                    all.push_back({cat, k + 1, e, h});
                }
        }
    return all;
}

// The candidates the column heading names; without a heading, the
// feed-angle tables stepped with an input type other than 1 or 2 (their
// values are angles in degrees).
std::vector<Candidate> by_heading(const GeometryTable& g, const std::vector<Candidate>& all,
                                  std::vector<std::string>& notes) {
    std::vector<Candidate> cands;
    for (const Candidate& c : all) {
        const Heading& hd = entry_of(c).heading[c.heading_kind];
        // With a heading, both lines must match. Without one, only the first heading of entries
        // that vary TE qualifies.
        if (g.has_heading ? same_text(hd.line1, g.heading1) && same_text(hd.line2, g.heading2)
                          : c.heading_kind == 0 && entry_of(c).q == Qty::TE)
            cands.push_back(c);
    }
    // A table without a heading gets no note here, even when nothing matched.
    if (g.has_heading && cands.empty()) notes.push_back("its column heading is not one of the catalogue's headings");
    return cands;
}

// Keeps the candidates that pass keep, unless none does: then all stay and
// why (when given) is noted.
template <typename Keep>
void narrow(std::vector<Candidate>& cands, Keep keep, const char* why, std::vector<std::string>& notes) {
    // If three candidates come in and none passes keep, all three stay. A null why keeps the
    // fallback silent.
    std::vector<Candidate> kept;
    for (const Candidate& c : cands)
        if (keep(c)) kept.push_back(c);
    if (!kept.empty()) {
        cands = kept;
    } else if (!cands.empty() && why) {
        notes.push_back(why);
    }
}

// Narrows by the fixed-value lines, the lines only minimum blockage writes
// and the width of the first row.  With no candidate from the heading, the
// fixed-value lines alone may still tell the case.
void narrow_by_lines(const GeometryTable& g, std::string_view first_row, const std::vector<Candidate>& all,
                     std::vector<Candidate>& cands, std::vector<std::string>& notes) {
    // An empty set means the heading named nothing, so the set is rebuilt from the fixed lines,
    // using first headings only. Otherwise the fixed lines narrow the existing set.
    if (cands.empty()) {
        for (const Candidate& c : all)
            if (c.heading_kind == 0 && fixed_lines_match(entry_of(c), g)) cands.push_back(c);
    } else {
        narrow(
            cands, [&](const Candidate& c) { return fixed_lines_match(entry_of(c), g); },
            "its fixed-value lines do not match those of the case its heading names", notes);
    }
    // The feed diameter is a fixed value only in the minimum-blockage catalogue.
    const auto is_feed_diameter = [](const std::string& label) {
        Qty q;
        return fixed_label_quantity(label, q) && q == Qty::DF;
    };
    // A phase line or a feed-diameter label marks the table as minimum blockage; without either,
    // only no-condition candidates are kept, unless that would leave none.
    bool blockage_lines =
        g.has_phase_line || std::any_of(g.fixed_labels.begin(), g.fixed_labels.end(), is_feed_diameter);
    narrow(
        cands, [&](const Candidate& c) { return (c.cat == &MIN_BLOCKAGE) == blockage_lines; }, nullptr, notes);
    if (!first_row.empty())
        narrow(
            cands, [&](const Candidate& c) { return static_cast<int>(rtrim(first_row).size()) == row_width(*c.cat); },
            nullptr, notes);
}

// Reads the table as the first candidate, with a note when others fit too.
void take_first(GeometryTable& g, const std::vector<Candidate>& cands, std::vector<std::string>& notes) {
    if (cands.size() > 1) {
        std::string list;
        for (const Candidate& c : cands) list += (list.empty() ? "" : ", ") + describe(c);
        // When every survivor yields the same column quantities, taking the first cannot misname a
        // column, and the note says so.
        bool same_columns = std::all_of(cands.begin(), cands.end(),
                                        [&](const Candidate& c) { return columns_of(c) == columns_of(cands[0]); });
        notes.push_back("heading and fixed values fit more than one case (" + list + "); read as the first" +
                        (same_columns ? ", which prints the same quantities" : ", the columns may be misnamed"));
    }
    const Candidate& c = cands.front();
    g.cat = c.cat;
    g.case_no = c.case_no;
    g.entry = c.entry;
    g.heading_kind = c.heading_kind;
    g.columns = columns_of(c);
}

}  // namespace

bool identify_case(GeometryTable& g, std::string_view first_row, std::vector<std::string>& notes) {
    // The full candidate list is built once and shared, so narrow_by_lines can fall back to it
    // when the heading matched nothing. A false return means neither the heading nor the fixed
    // lines fit any case.
    const std::vector<Candidate> all = every_candidate();
    std::vector<Candidate> cands = by_heading(g, all, notes);
    narrow_by_lines(g, first_row, all, cands, notes);
    if (cands.empty()) return false;
    take_first(g, cands, notes);
    return true;
}

Qty fixed_quantity(const GeometryTable& g, size_t i) {
    // Uses the identified entry's quantity when i is within its fixed lines and the label at that
    // position agrees. Otherwise it takes the quantity of the label found anywhere in the
    // catalogues, and DM when the label is unknown or i is out of range.
    Qty q = Qty::DM;
    if (g.cat) {
        const VaryEntry& e = g.cat->cases[g.case_no - 1].entries[g.entry];
        if (i < static_cast<size_t>(e.nfixed()) && g.fixed_labels[i] == e.fixed[i].label) return e.fixed[i].q;
    }
    if (i < g.fixed_labels.size()) fixed_label_quantity(g.fixed_labels[i], q);
    return q;
}

const char* catalogue_name(const Catalogue* cat) {
    return cat == &MIN_BLOCKAGE ? "minimum blockage" : cat == &NO_CONDITION ? "no condition" : "unknown condition";
}

ColumnInfo column_info(const GeometryTable& g, size_t j) {
    // An index past the columns gives "?" for symbol and name.
    if (j >= g.columns.size()) return {"?", "?", ""};
    Qty q = g.columns[j];
    // The TE column of a table read with its second heading is named as an f/D, with no unit.
    if (j == 0 && q == Qty::TE && g.heading_kind == 1) return {"f/D", "Effective f/D", ""};
    const QtyName& n = qty_name(q);
    if (!qty_is_length(q)) return {n.symbol, n.title, "deg"};
    // Non-length quantities are in degrees; lengths take g.unit, then given_unit, then "length
    // unit".
    return {n.symbol, n.title, !g.unit.empty() ? g.unit : !g.given_unit.empty() ? g.given_unit : "length unit"};
}

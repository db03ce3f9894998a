#include "report/catalogue_match.h"

#include <algorithm>
#include <string>

namespace {

const Catalogue* const CATALOGUES[] = {&NO_CONDITION, &MIN_BLOCKAGE};

std::string_view rtrim(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool same_text(const char* catalogue_text, std::string_view file_text) {
    return catalogue_text && rtrim(catalogue_text) == rtrim(file_text);
}

struct Candidate {
    const Catalogue* cat;
    int case_no;
    int entry;
    int heading_kind;
};

bool fixed_lines_match(const VaryEntry& e, const GeometryTable& g) {
    if (static_cast<size_t>(e.nfixed()) != g.fixed_labels.size()) return false;
    for (int i = 0; i < e.nfixed(); ++i)
        if (std::string_view(e.fixed[i].label) != g.fixed_labels[static_cast<size_t>(i)]) return false;
    // The feed-angle line appears only where the entry writes one (and is
    // left out for an angle entry of 0).
    if (!e.angle_line && g.angle != AngleLine::None) return false;
    return true;
}

std::string describe(const Candidate& c) {
    const VaryEntry& e = c.cat->cases[c.case_no - 1].entries[c.entry];
    return std::string(catalogue_name(c.cat)) + " case " + std::to_string(c.case_no) + " with " + qty_symbol(e.q) +
           " varied";
}

std::vector<Qty> columns_of(const Candidate& c) {
    const CaseData& cd = c.cat->cases[c.case_no - 1];
    std::vector<Qty> cols{cd.entries[c.entry].q};
    for (int i = 0; i < c.cat->nrow(); ++i) cols.push_back(cd.row[i]);
    cols.push_back(Qty::TL);
    return cols;
}

}  // namespace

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

bool is_heading_line1(std::string_view line) {
    for (const Catalogue* cat : CATALOGUES)
        for (const CaseData& cd : cat->cases)
            for (int e = 0; e < cd.nentries(); ++e)
                for (const Heading& h : cd.entries[e].heading)
                    if (h.line1 && h.line2 && same_text(h.line1, line)) return true;
    return false;
}

int row_field_count(const Catalogue& cat) { return cat.nrow() + 2; }

int row_width(const Catalogue& cat) {
    int w = 0;
    for (int i = 0; i < row_field_count(cat); ++i) w += cat.fields[i].width;
    return w;
}

bool identify_case(GeometryTable& g, std::string_view first_row, std::vector<std::string>& notes) {
    std::vector<Candidate> all, by_heading;
    for (const Catalogue* cat : CATALOGUES)
        for (int k = 0; k < 7; ++k) {
            const CaseData& cd = cat->cases[k];
            for (int e = 0; e < cd.nentries(); ++e)
                for (int h = 0; h < 2; ++h) {
                    const Heading& hd = cd.entries[e].heading[h];
                    if (h == 1 && !hd.line1) continue;
                    Candidate c{cat, k + 1, e, h};
                    all.push_back(c);
                    if (g.has_heading && same_text(hd.line1, g.heading1) && same_text(hd.line2, g.heading2))
                        by_heading.push_back(c);
                }
        }

    std::vector<Candidate> cands;
    if (g.has_heading) {
        cands = by_heading;
        if (cands.empty()) notes.push_back("its column heading is not one of the catalogue's headings");
    }
    if (!g.has_heading) {
        // A feed-angle table stepped with an input type other than 1 or 2
        // has no heading; its values are angles in degrees.
        for (const Candidate& c : all)
            if (c.heading_kind == 0 && c.cat->cases[c.case_no - 1].entries[c.entry].q == Qty::TE) cands.push_back(c);
    }

    auto narrow = [&](auto keep, const char* why) {
        std::vector<Candidate> kept;
        for (const Candidate& c : cands)
            if (keep(c)) kept.push_back(c);
        if (!kept.empty()) {
            cands = kept;
        } else if (!cands.empty() && why) {
            notes.push_back(why);
        }
    };
    if (cands.empty()) {
        // Unknown heading: the fixed-value lines alone may still tell the case.
        for (const Candidate& c : all)
            if (c.heading_kind == 0 && fixed_lines_match(c.cat->cases[c.case_no - 1].entries[c.entry], g))
                cands.push_back(c);
    } else {
        narrow([&](const Candidate& c) { return fixed_lines_match(c.cat->cases[c.case_no - 1].entries[c.entry], g); },
               "its fixed-value lines do not match those of the case its heading names");
    }
    // The feed diameter is a fixed value only in the minimum-blockage catalogue.
    const auto is_feed_diameter = [](const std::string& label) {
        Qty q;
        return fixed_label_quantity(label, q) && q == Qty::DF;
    };
    bool blockage_lines =
        g.has_phase_line || std::any_of(g.fixed_labels.begin(), g.fixed_labels.end(), is_feed_diameter);
    narrow([&](const Candidate& c) { return (c.cat == &MIN_BLOCKAGE) == blockage_lines; }, nullptr);
    if (!first_row.empty())
        narrow([&](const Candidate& c) { return static_cast<int>(rtrim(first_row).size()) == row_width(*c.cat); },
               nullptr);

    if (cands.empty()) return false;
    if (cands.size() > 1) {
        std::string list;
        for (const Candidate& c : cands) list += (list.empty() ? "" : ", ") + describe(c);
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
    return true;
}

Qty fixed_quantity(const GeometryTable& g, size_t i) {
    Qty q = Qty::DM;
    if (g.cat) {
        const VaryEntry& e = g.cat->cases[g.case_no - 1].entries[g.entry];
        if (i < static_cast<size_t>(e.nfixed()) && g.fixed_labels[i] == e.fixed[i].label) return e.fixed[i].q;
    }
    if (i < g.fixed_labels.size()) fixed_label_quantity(g.fixed_labels[i], q);
    return q;
}

const char* qty_symbol(Qty q) {
    switch (q) {
        case Qty::DM:
            return "DM";
        case Qty::FM:
            return "FM";
        case Qty::LM:
            return "LM";
        case Qty::DS:
            return "DS";
        case Qty::LS:
            return "LS";
        case Qty::TE:
        case Qty::TE_DEG:
            return "TE";
        case Qty::A:
            return "A";
        case Qty::FS:
            return "FS";
        case Qty::TL:
            return "TL";
        case Qty::DF:
            return "DF";
    }
    return "?";
}

const char* qty_name(Qty q) {
    switch (q) {
        case Qty::DM:
            return "Main reflector diameter";
        case Qty::FM:
            return "Main focal length";
        case Qty::LM:
            return "Main vertex to feed";
        case Qty::DS:
            return "Subreflector diameter";
        case Qty::LS:
            return "Feed to subreflector vertex";
        case Qty::TE:
        case Qty::TE_DEG:
            return "Feed half subtended angle";
        case Qty::A:
            return "Subreflector semi-axis";
        case Qty::FS:
            return "Subreflector half focal distance";
        case Qty::TL:
            return "Total length";
        case Qty::DF:
            return "Feed diameter";
    }
    return "?";
}

bool qty_is_length(Qty q) { return q != Qty::TE && q != Qty::TE_DEG; }

const char* catalogue_name(const Catalogue* cat) {
    return cat == &MIN_BLOCKAGE ? "minimum blockage" : cat == &NO_CONDITION ? "no condition" : "unknown condition";
}

ColumnInfo column_info(const GeometryTable& g, size_t j) {
    if (j >= g.columns.size()) return {"?", "?", ""};
    Qty q = g.columns[j];
    if (j == 0 && q == Qty::TE && g.heading_kind == 1) return {"f/D", "Effective f/D", ""};
    if (!qty_is_length(q)) return {qty_symbol(q), qty_name(q), "deg"};
    return {qty_symbol(q), qty_name(q), g.unit.empty() ? "length unit" : g.unit};
}

/*
 * Turns the text of vantorel.out into ReportData with a line-driven state machine.
 * parse_vantorel_out splits the text into numbered lines with trailing blanks removed, classify
 * names each line's kind from its labels and length, and Parser::line hands the line to one
 * handler. Handlers open a table and collect its header and body lines in cur and body; finish
 * then closes it, cutting the body into cells and appending the table to out.tables, or dropping
 * it with a problem. Echo, unit and caption lines read before a return-loss heading wait in Parser
 * until that heading opens the analysis table.
 */
#include "report/parse.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "report/catalogue_match.h"
#include "report/text.h"

namespace {

// Strips spaces and tabs only, at both ends.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The kinds a line can have. Other covers rows, column headings and any text that is not
// recognized.
enum class Kind {
    Blank,
    GeoLine,
    Fixed,
    AngleDeg,
    AngleFD,
    Phase,
    Echo,
    Units,
    Wavelengths,
    Beamwidth,
    Frequency,
    Level,
    AnaHeading,
    Other
};

// T is set only for geometry lines: -1 for CASSEGRAIN_LINE and 1 for GREGORIAN_LINE. ana is set
// only for analysis headings: the heading's position in ANALYSIS_HEADINGS plus one.
struct Classified {
    Kind kind = Kind::Other;
    int T = 0;    // geometry line
    int ana = 0;  // analysis heading 1..3
};

// A label followed by one fixed-point field of at most `width` characters.
bool labelled(std::string_view s, std::string_view label, size_t width) {
    // At least one character must follow the label, so a bare label is not taken. A label of 10
    // characters with a width of 8 accepts lines of 11 to 18 characters.
    return starts_with(s, label) && s.size() > label.size() && s.size() <= label.size() + width;
}

bool labelled(std::string_view s, const LabelledValue& line) {
    return labelled(s, line.label, static_cast<size_t>(line.value.width));
}

// The tests run in a fixed order and the first match wins. Fixed-value labels are tried before the
// other labelled lines, and analysis headings only when nothing above matched.
Classified classify(std::string_view s) {
    Classified c;
    if (s.empty()) return {Kind::Blank};
    if (s == CASSEGRAIN_LINE) return {Kind::GeoLine, -1};
    if (s == GREGORIAN_LINE) return {Kind::GeoLine, 1};
    Qty q;
    const size_t header_width = static_cast<size_t>(HEADER_VALUE.width);
    // A fixed-value line is LABEL_WIDTH characters of a label that fixed_label_quantity
    // recognizes, followed by a value no wider than the header field.
    if (s.size() > LABEL_WIDTH && s.size() <= LABEL_WIDTH + header_width &&
        fixed_label_quantity(s.substr(0, LABEL_WIDTH), q))
        return {Kind::Fixed};
    if (labelled(s, ANGLE_DEGREES_LINE)) return {Kind::AngleDeg};
    if (labelled(s, EFFECTIVE_FD_LINE)) return {Kind::AngleFD};
    if (labelled(s, PHASE_CENTRE_LINE)) return {Kind::Phase};
    // An echo line is recognized by the echo label of any one of these quantities.
    for (Qty e : {Qty::DM, Qty::FM, Qty::LM, Qty::DS, Qty::LS, Qty::TE})
        if (labelled(s, qty_text(e).echo_label, header_width)) return {Kind::Echo};
    if (labelled(s, UNITS_LABEL, UNIT_NAMES[0].size())) return {Kind::Units};
    if (s == WAVELENGTHS_LINE) return {Kind::Wavelengths};
    // The feed line holds several labelled values, so only its start and the presence of the level
    // label are checked, not its length.
    if (starts_with(s, FEED_BEAMWIDTH.label) && s.find(FEED_LEVEL.label) != std::string_view::npos)
        return {Kind::Beamwidth};
    if (labelled(s, FREQUENCY_LINE)) return {Kind::Frequency};
    if (labelled(s, LEVEL_LINE)) return {Kind::Level};
    for (int i = 0; i < 3; ++i)
        if (s == ANALYSIS_HEADINGS[i]) return {Kind::AnaHeading, 0, i + 1};
    return c;
}

// The value of a labelled field at `at` in a line, `width` characters at most.
Cell value_after(std::string_view line, size_t at, int width) {
    // A label position past the line's end gives an empty Cell. A line that ends inside the field
    // gives parse_cell a shorter field.
    if (at > line.size()) return Cell{};
    return parse_cell(line.substr(at, static_cast<size_t>(width)));
}

// Suffixes for problem notes. Garbled shares the not-a-number wording, and a good number adds
// nothing.
const char* cell_trouble(const Cell& c) {
    switch (c.kind) {
        case Cell::Stars:
            return " (too wide for its field)";
        case Cell::NotANumber:
            return " (not a number)";
        case Cell::Infinite:
            return " (infinite)";
        case Cell::Garbled:
            return " (not a number)";
        case Cell::Missing:
            return " (empty)";
        case Cell::Number:
            break;
    }
    return "";
}

// Cuts a row into fields of the given widths.  A row that is shorter than
// the fields (the file ended inside it) or longer is not read.
bool cut_row(std::string_view line, const std::vector<int>& widths, std::vector<Cell>& cells, std::string& why) {
    size_t total = 0;
    for (int w : widths) total += static_cast<size_t>(w);
    // A row must be exactly as long as the sum of the widths: widths 12, 10 and 10 make 32, so 31
    // characters is cut short and 33 is not a row.
    if (line.size() < total) {
        why = "is cut short (" + std::to_string(line.size()) + " of " + std::to_string(total) + " characters)";
        return false;
    }
    if (line.size() > total) {
        why = "is not a table row (" + std::to_string(line.size()) + " characters where a row has " +
              std::to_string(total) + ")";
        return false;
    }
    size_t pos = 0;
    for (int w : widths) {
        // Each field keeps its own blanks until parse_cell trims them.
        cells.push_back(parse_cell(line.substr(pos, static_cast<size_t>(w))));
        pos += static_cast<size_t>(w);
    }
    return true;
}

std::string shorten(std::string_view s) {
    std::string t(trim(s));
    // A long line is cut to 47 characters plus "...", 50 in all, for use in problem messages.
    if (t.size() > 50) t = t.substr(0, 47) + "...";
    return t;
}

// Holds what the line handlers share: the report being built, the open table cur with its raw body
// lines and their numbers, the analysis context (echo, unit, caption) carried to the next
// return-loss heading, and the pending run of unreadable lines.
struct Parser {
    ReportData out;
    // Idle: no table is open. GeoHeader: geometry and value lines. GeoHeading2: the first heading
    // line has been read. GeoBody and AnaBody: rows. AnaBeforeRows: an analysis heading with no
    // row yet.
    enum State { Idle, GeoHeader, GeoHeading2, GeoBody, AnaBeforeRows, AnaBody } st = Idle;
    bool open = false;
    Table cur;
    // Set by a blank line inside a geometry header. The next Other line is then the first column
    // heading, and a further value line starts a new table.
    bool blank_seen = false;
    std::vector<std::pair<int, std::string>> body;

    // The analysis the next return-loss table belongs to.
    std::string echo;
    // Index in out.tables of the last kept geometry table when the echo line was read, or -1 when
    // there was none.
    int echo_geo = -1;
    std::string unit_line, unit;
    bool wavelengths = false;
    std::vector<std::string> caption;
    int last_geo = -1;

    // First and last line numbers of the pending run of unreadable lines, 0 when there is none.
    // Line numbers start at 1, so 0 is free to mean no run.
    int bad_from = 0, bad_to = 0;
    std::string bad_text;

    void flush_bad() {
        if (!bad_from) return;
        if (bad_from == bad_to)
            out.problems.push_back("line " + std::to_string(bad_from) + " is not vantorel output and was skipped: \"" +
                                   bad_text + "\"");
        else
            out.problems.push_back("lines " + std::to_string(bad_from) + "-" + std::to_string(bad_to) +
                                   " are not vantorel output and were skipped (first: \"" + bad_text + "\")");
        bad_from = bad_to = 0;
    }
    // Only the first line's text is kept; each later line only moves the end of the run.
    void bad(int n, std::string_view s) {
        if (!bad_from) {
            bad_from = n;
            bad_text = shorten(s);
        }
        bad_to = n;
    }

    // Closes any open table first and drops the echo. A return-loss heading after this table
    // without its own echo line is then tied to no geometry table.
    void open_geometry(int n, int T) {
        finish();
        cur = Table{};
        cur.kind = Table::Geometry;
        cur.first_line = n;
        cur.g.T = T;
        open = true;
        st = GeoHeader;
        blank_seen = false;
        echo.clear();
        echo_geo = -1;
    }

    // index is the table's position once it is kept, counted from 1 in the text.
    std::string where(const Table& t, size_t index) const {
        return "table " + std::to_string(index + 1) + " (" + (t.kind == Table::Geometry ? "geometry" : "analysis") +
               ", line " + std::to_string(t.first_line) + ")";
    }

    // Each note goes both to the table and, with the prefix from where, to the report's problems.
    void note(Table& t, size_t index, const std::string& what) {
        t.notes.push_back(what);
        out.problems.push_back(where(t, index) + ": " + what);
    }

    // The rows of the open table, each cut into its cells.
    std::vector<std::vector<Cell>> read_rows(Table& t, size_t index, const std::vector<int>& widths,
                                             const std::vector<std::string>& names) {
        std::vector<std::vector<Cell>> rows;
        // Rows of the wrong length are skipped. Rows with unreadable fields are kept, so row
        // numbers in the notes count only kept rows, and each bad field is named from names.
        for (const auto& [n, line] : body) {
            std::vector<Cell> cells;
            std::string why;
            if (!cut_row(line, widths, cells, why)) {
                note(t, index, "line " + std::to_string(n) + " " + why + "; skipped");
                continue;
            }
            std::string bad_fields;
            for (size_t j = 0; j < cells.size(); ++j)
                if (!cells[j].ok())
                    bad_fields +=
                        (bad_fields.empty() ? "" : ", ") + names[j] + " is " + cells[j].text + cell_trouble(cells[j]);
            rows.push_back(std::move(cells));
            if (!bad_fields.empty())
                note(t, index,
                     "row " + std::to_string(rows.size()) + " (line " + std::to_string(n) + "): " + bad_fields +
                         "; left out of charts and drawings");
        }
        // Also reported when every line was skipped for its length.
        if (rows.empty()) note(t, index, "has no rows");
        return rows;
    }

    // The rows of a geometry table once its case is known; false when the
    // table is skipped (a problem is reported).
    bool finish_geometry(size_t index, State was) {
        GeometryTable& g = cur.g;
        // The table ended right after its first heading line, so it has neither a second heading
        // nor any rows.
        if (was == GeoHeading2) {
            out.problems.push_back("line " + std::to_string(cur.first_line) +
                                   ": geometry table with only one heading line and no rows; skipped");
            return false;
        }
        if (!g.has_heading && body.empty()) {
            out.problems.push_back("line " + std::to_string(cur.first_line) +
                                   ": geometry header lines without column heading or rows; skipped");
            return false;
        }
        std::vector<std::string> id_notes;
        // identify_case gets the header and heading lines already in g, plus the first body line
        // or an empty view when there are no rows. Its notes are attached to the table.
        if (!identify_case(g, body.empty() ? std::string_view() : std::string_view(body.front().second), id_notes)) {
            out.problems.push_back("line " + std::to_string(cur.first_line) +
                                   ": geometry table whose case cannot be found from its heading and fixed-value "
                                   "lines; skipped");
            return false;
        }
        for (const std::string& s : id_notes) note(cur, index, s);
        // Fixed values that are not numbers are noted but do not stop the table.
        for (size_t i = 0; i < g.fixed_values.size(); ++i)
            if (!g.fixed_values[i].ok())
                note(cur, index,
                     std::string("fixed value of ") + qty_name(fixed_quantity(g, i)).symbol + " is " +
                         g.fixed_values[i].text + cell_trouble(g.fixed_values[i]));
        std::vector<int> widths;
        std::vector<std::string> names;
        // Each row field's width comes from the catalogue g.cat that identify_case chose, and its
        // name comes from column_info.
        for (int j = 0; j < row_field_count(*g.cat); ++j) {
            widths.push_back(g.cat->fields[j].width);
            names.push_back(column_info(g, static_cast<size_t>(j)).symbol);
        }
        for (std::vector<Cell>& cells : read_rows(cur, index, widths, names))
            {
                GeometryRow row;
                row.cells = std::move(cells);
                g.rows.push_back(std::move(row));
            }
        // Set only for kept tables, so a later echo line always refers to a table in out.tables.
        last_geo = static_cast<int>(index);
        return true;
    }

    void finish_analysis(size_t index) {
        std::vector<int> widths;
        for (const FieldFormat& f : ANALYSIS_ROW) widths.push_back(f.width);
        // The first column's name follows the sweep kind; the names of the other three columns are
        // fixed.
        const char* swept = cur.a.kind == SweepKind::frequency   ? "frequency"
                            : cur.a.kind == SweepKind::beamwidth ? "beamwidth"
                                                                 : "edge taper";
        for (std::vector<Cell>& cells :
             read_rows(cur, index, widths, {swept, "PO return loss", "GO return loss", "gain"})) {
            AnalysisRow row;
            row.cells = std::move(cells);
            cur.a.rows.push_back(std::move(row));
        }
        // Caption lines belong to one return-loss table only, while the echo and unit carry on to
        // the next heading.
        caption.clear();
    }

    // Closes the open table: reads its rows and adds it to the report.
    void finish() {
        // Does nothing when no table is open, so handlers can call it before starting anything
        // new.
        if (!open) return;
        open = false;
        // The state is saved before the reset because finish_geometry uses it to recognize a table
        // that stopped after its first heading line.
        State was = st;
        st = Idle;
        blank_seen = false;
        // The next free index. It becomes the table's number if the table is kept; a dropped table
        // leaves the index to the next one.
        size_t index = out.tables.size();
        bool kept = true;
        if (cur.kind == Table::Geometry)
            kept = finish_geometry(index, was);
        else
            finish_analysis(index);
        // body is cleared whether or not the table is kept, before the next table's lines arrive.
        body.clear();
        if (!kept) return;
        out.tables.push_back(std::move(cur));
        cur = Table{};
    }

    // A blank line: between a table's header and its heading, or the end
    // of a table.
    void blank_line() {
        // In AnaBeforeRows and Idle a blank line changes nothing, so blank lines may separate an
        // analysis heading from its rows.
        if (st == GeoHeader)
            blank_seen = true;
        else if (st == GeoBody || st == AnaBody || st == GeoHeading2)
            finish();
    }

    // A fixed-value, feed-angle or phase-centre line of a geometry header;
    // one after a blank line or outside a header starts a new table.
    void header_value_line(int n, Kind kind, std::string_view s) {
        // Opens a table with T 0 when no geometry line came before this value line.
        if (!(open && st == GeoHeader && !blank_seen)) open_geometry(n, 0);
        GeometryTable& g = cur.g;
        g.header_lines.emplace_back(s);
        // For every kind of header line, the value starts right after the label field.
        Cell v = parse_cell(s.substr(LABEL_WIDTH));
        if (kind == Kind::Fixed) {
            g.fixed_labels.emplace_back(s.substr(0, LABEL_WIDTH));
            g.fixed_values.push_back(v);
        } else if (kind == Kind::Phase) {
            g.has_phase_line = true;
            g.phase_depth = v;
        } else {
            g.angle = kind == Kind::AngleDeg ? AngleLine::Degrees : AngleLine::FoverD;
            g.angle_value = v;
        }
    }

    // The echo line of an analysis: the design analysed, from the last
    // geometry table.
    void echo_line(std::string_view s) {
        // Closes the open table and starts a fresh analysis context. The design analysed is the
        // geometry table kept last at this point.
        finish();
        echo = std::string(s);
        echo_geo = last_geo;
        unit_line.clear();
        unit.clear();
        wavelengths = false;
        caption.clear();
    }

    // The length unit of an analysis, also the unit of the geometry table
    // it analyses when that table has none yet.
    void unit_line_read(Kind kind, std::string_view s) {
        finish();
        unit_line = std::string(s);
        wavelengths = kind == Kind::Wavelengths;
        // A wavelengths line gives the unit "wavelengths". A units line gives the text after its
        // label, trimmed and without trailing points, so "cm." becomes "cm".
        if (wavelengths) {
            unit = "wavelengths";
        } else {
            std::string_view u = trim(s.substr(UNITS_LABEL.size()));
            while (!u.empty() && u.back() == '.') u.remove_suffix(1);
            unit = std::string(u);
        }
        // Only the first unit stated after a geometry table becomes that table's unit; a later
        // analysis of the same table cannot change it. check_units compares --unit with this
        // value.
        if (echo_geo >= 0 && out.tables[static_cast<size_t>(echo_geo)].g.unit.empty()) {
            out.tables[static_cast<size_t>(echo_geo)].g.unit = unit;
            out.tables[static_cast<size_t>(echo_geo)].g.wavelengths = wavelengths;
        }
    }

    // The column heading of a return-loss table opens the table, with the
    // echo, unit and feed lines read before it.
    void analysis_heading(int n, int kind, std::string_view s) {
        // Closes any open table, including an earlier return-loss table, so consecutive headings
        // under one echo give separate tables that share the echo and unit.
        finish();
        cur = Table{};
        cur.kind = Table::Analysis;
        cur.first_line = n;
        AnalysisTable& a = cur.a;
        // kind is 1 to 3, as classify returns it, cast straight to SweepKind.
        a.kind = static_cast<SweepKind>(kind);
        a.heading = std::string(s);
        a.echo_line = echo;
        // The unit line comes first in the caption, then the feed, frequency and level lines in
        // file order.
        if (!unit_line.empty()) a.caption_lines.push_back(unit_line);
        a.caption_lines.insert(a.caption_lines.end(), caption.begin(), caption.end());
        // The values of the frequency, level and feed lines.
        for (const std::string& l : caption) {
            const std::string_view v(l);
            if (starts_with(v, FREQUENCY_LINE.label)) {
                a.frequency_line = value_after(v, FREQUENCY_LINE.label.size(), FREQUENCY_LINE.value.width);
            } else if (starts_with(v, LEVEL_LINE.label)) {
                a.level_line = value_after(v, LEVEL_LINE.label.size(), LEVEL_LINE.value.width);
            } else if (starts_with(v, FEED_BEAMWIDTH.label)) {
                // The level and gain values are found by searching for their labels anywhere in
                // the feed line. A label that is not found leaves an empty Cell.
                const size_t at = v.find(FEED_LEVEL.label);
                a.feed_line.present = true;
                a.feed_line.BW = value_after(v, FEED_BEAMWIDTH.label.size(), FEED_BEAMWIDTH.value.width);
                a.feed_line.level = at == std::string_view::npos
                                        ? Cell{}
                                        : value_after(v, at + FEED_LEVEL.label.size(), FEED_LEVEL.value.width);
                const size_t gain_at = v.find(FEED_GAIN.label);
                a.feed_line.gain = gain_at == std::string_view::npos
                                       ? Cell{}
                                       : value_after(v, gain_at + FEED_GAIN.label.size(), FEED_GAIN.value.width);
            }
        }
        a.unit = unit;
        a.wavelengths = wavelengths;
        // -1 when no echo line has been read since the last geometry line, or when the echo came
        // before any kept geometry table.
        a.after_geometry = echo_geo;
        open = true;
        // The next Other line is taken as the first row.
        st = AnaBeforeRows;
    }

    // Any other line: a column heading or a row of the open table, or (with
    // no table open) a heading without its header, or not vantorel output.
    void other_line(int n, std::string_view s) {
        switch (st) {
            case GeoHeader:
                // After a blank line, the header's first Other line is the first column heading.
                if (blank_seen) {
                    cur.g.heading1 = std::string(s);
                    st = GeoHeading2;
                } else {
                    // No heading: a feed-angle table stepped with an input
                    // type other than 1 or 2.
                    body.emplace_back(n, std::string(s));
                    st = GeoBody;
                }
                return;
            // Whatever line follows the first heading line is taken as the second, and rows
            // follow.
            case GeoHeading2:
                cur.g.heading2 = std::string(s);
                cur.g.has_heading = true;
                st = GeoBody;
                return;
            case GeoBody:
            case AnaBody:
                body.emplace_back(n, std::string(s));
                return;
            case AnaBeforeRows:
                body.emplace_back(n, std::string(s));
                st = AnaBody;
                return;
            case Idle:
                // A first heading line with no header before it opens a geometry table with T 0
                // and is reported; is_heading_line1 decides.
                if (is_heading_line1(s)) {
                    flush_bad();
                    open_geometry(n, 0);
                    out.problems.push_back("line " + std::to_string(n) +
                                           ": column heading without the geometry and fixed-value lines before it");
                    cur.g.heading1 = std::string(s);
                    st = GeoHeading2;
                } else {
                    // Any other line outside a table joins the pending run of unreadable lines.
                    bad(n, s);
                }
                return;
        }
    }

    // Line n of the file, without its trailing blanks: one handler per kind.
    void line(int n, std::string_view s) {
        Classified c = classify(s);
        // Blank and Other lines leave the pending run open, so blank lines inside a run of
        // unreadable lines do not split it. Any recognized line reports the run first, which keeps
        // the problems in file order.
        if (c.kind != Kind::Other && c.kind != Kind::Blank) flush_bad();
        switch (c.kind) {
            case Kind::Blank:
                return blank_line();
            case Kind::GeoLine:
                open_geometry(n, c.T);
                cur.g.header_lines.emplace_back(s);
                return;
            case Kind::Fixed:
            case Kind::AngleDeg:
            case Kind::AngleFD:
            case Kind::Phase:
                return header_value_line(n, c.kind, s);
            case Kind::Echo:
                return echo_line(s);
            case Kind::Units:
            case Kind::Wavelengths:
                return unit_line_read(c.kind, s);
            case Kind::Beamwidth:
            case Kind::Frequency:
            case Kind::Level:
                // Feed, frequency and level lines close the open table and wait in caption for the
                // next analysis heading.
                finish();
                caption.emplace_back(s);
                return;
            case Kind::AnaHeading:
                return analysis_heading(n, c.ana, s);
            case Kind::Other:
                return other_line(n, s);
        }
    }
};

}  // namespace

// Tests in order: empty, all asterisks, the four NaN spellings, the four infinity spellings, then
// an optional minus followed by digits and at most one point. "-12.50" gives the Number -12.5, and
// "12" is a Number too. "+5", "1e5", "-" and "." are Garbled.
Cell parse_cell(std::string_view field) {
    Cell c;
    std::string_view t = trim(field);
    c.text = std::string(t);
    if (t.empty()) {
        c.kind = Cell::Missing;
        return c;
    }
    if (t.find_first_not_of('*') == std::string_view::npos) {
        c.kind = Cell::Stars;
        return c;
    }
    if (t == "NaN" || t == "-NaN" || t == "nan" || t == "-nan") {
        c.kind = Cell::NotANumber;
        c.value = std::numeric_limits<double>::quiet_NaN();
        return c;
    }
    if (t == "Inf" || t == "Infinity" || t == "-Inf" || t == "-Infinity") {
        c.kind = Cell::Infinite;
        c.value = t.front() == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return c;
    }
    // A fixed-point number: optional minus, digits, a point, digits.
    size_t i = t.front() == '-' ? 1 : 0;
    size_t digits = 0, points = 0, others = 0;
    for (size_t k = i; k < t.size(); ++k) {
        if (t[k] >= '0' && t[k] <= '9')
            ++digits;
        else if (t[k] == '.')
            ++points;
        else
            ++others;
    }
    if (digits == 0 || points > 1 || others > 0) {
        c.kind = Cell::Garbled;
        return c;
    }
    // strtod runs only after the characters are checked, so it sees nothing but an optional minus,
    // digits and at most one point.
    c.value = std::strtod(c.text.c_str(), nullptr);
    c.kind = Cell::Number;
    return c;
}

ReportData parse_vantorel_out(const std::string& text) {
    Parser p;
    size_t pos = 0;
    int n = 0;
    // A final newline ends the last line without adding an empty one, and a text without a final
    // newline still gets its last line.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        p.line(++n, rtrim(std::string_view(text).substr(pos, end - pos)));
        pos = end + 1;
    }
    // The pending run is reported before the last table is closed, so its problem comes before
    // that table's problems.
    p.flush_bad();
    p.finish();
    p.flush_bad();
    return std::move(p.out);
}

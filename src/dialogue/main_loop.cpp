#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "constants.h"
#include "dialogue/range.h"
#include "dialogue/session.h"
#include "geometry/warning_texts.h"
#include "geometry/solvers.h"

namespace {

// The answer a yes/no line gives: the first y, s, d, j (1) or n (-1) among
// its first 20 characters, 0 when there is none.
int yes_no(const std::string& line) {
    for (size_t i = 0; i < line.size() && i < 20; ++i) {
        const char ch = line[i];
        if (std::strchr("yYsSdDjJ", ch) != nullptr) return 1;
        if (ch == 'n' || ch == 'N') return -1;
    }
    return 0;
}

bool says_yes_or_no(const std::string& line) { return yes_no(line) != 0; }

}  // namespace

int NYES(Console& c, int& answer) {
    // At a terminal a line that says neither is asked again; a script's is
    // no, as it always was.
    answer = yes_no(read_text(c, says_yes_or_no, "yes or no"));
    return answer;
}

namespace {

bool is_type(float T) { return T == -1.0f || T == 1.0f; }

// Warns with `text` unless it is empty; returns whether it warned.
bool warn_if(Console& c, const std::string& text) {
    if (text.empty()) return false;
    warn(c, text);
    return true;
}

// A length that only a positive value makes physical.  where: "" for a
// typed value, " (row N)" in a table.  Returns whether it warned.
bool check_length(Console& c, Qty q, float v, const std::string& where) {
    return warn_if(c, length_warning(q, v, where));
}

// A feed half subtended angle TE outside 0 to 90 degrees, from an entry in
// degrees or (as_fd) an effective f/D.  Returns whether it warned.
bool check_angle(Console& c, bool as_fd, float entry, float TE, const std::string& where) {
    return warn_if(c, angle_warning(as_fd, entry, TE, where));
}

// A typed value of q: stored, and checked for what makes no antenna.
void enter_value(Session& s, Qty q, float v) {
    if (q == Qty::TE) {
        enter_angle(s.d, v);
        check_angle(s.con, v < 0.0f, v < 0.0f ? -v : v, s.d.TE, "");
    } else {
        qty_member(s.d, q) = v;
        check_length(s.con, q, v, "");
    }
}

void read_quantity(Session& s, Qty q) {
    prompt(s.con, qty_text(q).prompt);
    enter_value(s, q, read_real(s.con, qty_name(q).phrase));
}

// One table of a case with the quantity of entry e stepped.
struct Table {
    const Catalogue& cat;
    const CaseData& cd;
    const VaryEntry& e;
    Solver solve;
    int pc_switch;  // 1: phase centre behind the feed aperture
};

// The header lines of a table: the output file's, and at a terminal the
// screen's too, so that a value typed wrong shows before the rows.
void write_table_header(Session& s, const Table& t) {
    Console& c = s.con;
    auto header_line = [&c](const std::string& text) {
        file_line(c, text);
        if (c.terminal) con_line(c, text);
    };
    const DesignSet& d = s.d;
    if (d.T == -1.0f) {
        header_line("");
        header_line(std::string(CASSEGRAIN_LINE));
    } else if (d.T == 1.0f) {
        header_line("");
        header_line(std::string(GREGORIAN_LINE));
    }
    for (int k = 0; k < t.e.nfixed(); ++k)
        header_line(std::string(t.e.fixed[k].label) + fixed(qty_value(d, t.e.fixed[k].q), HEADER_VALUE));
    if (t.e.angle_line) {
        if (d.angle_entry > 0)
            header_line(labelled(ANGLE_DEGREES_LINE, d.angle_entry));
        else if (d.angle_entry < 0)
            header_line(labelled(EFFECTIVE_FD_LINE, -d.angle_entry));
    }
    if (t.pc_switch == 1) header_line(labelled(PHASE_CENTRE_LINE, d.LP));
}

void write_heading(Session& s, const Heading& h) {
    both_line(s.con, "");
    both_line(s.con, h.line1);
    both_line(s.con, h.line2);
}

// Solves the design as it stands, applies the total-length rule and writes
// the row that begins with `first`, the value of the varied quantity that
// `varied` names.
void write_row(Session& s, const Table& t, float first, const std::string& varied) {
    DesignSet& d = s.d;
    if (!solve_row(d, t.solve))
        warn(s.con, no_root_warning(varied) + ": the row shows 0 and values kept from the row before");
    const FieldFormat* f = t.cat.fields;
    std::string row = fixed(first, f[0].width, f[0].decimals);
    for (int k = 0; k < t.cat.nrow(); ++k) row += fixed(qty_value(d, t.cd.row[k]), f[k + 1].width, f[k + 1].decimals);
    row += fixed(d.TL, f[t.cat.nrow() + 1].width, f[t.cat.nrow() + 1].decimals);
    both_line(s.con, row);
}

// A length stepped over a range.
void length_table(Session& s, const Table& t) {
    float r[3];
    prompt(s.con, qty_text(t.e.q).range_prompt);
    read_reals(s.con, r, 3, std::string(qty_name(t.e.q).phrase) + " range");
    long n = step_count(r[0], r[1], r[2]);
    warn_range(s.con, r[0], r[1], r[2], n);
    write_table_header(s, t);
    write_heading(s, t.e.heading[0]);
    float& varied = qty_member(s.d, t.e.q);
    bool warned = false;  // about a length that is not positive, once a table
    for (long i = 1; i <= n && row_allowed(s.con); ++i) {
        varied = r[0] + static_cast<float>(i - 1) * r[2];
        if (!warned) warned = check_length(s.con, t.e.q, varied, " (row " + std::to_string(i) + ")");
        write_row(s, t, varied, varied_text(t.e.q, varied));
    }
}

// The feed angle stepped as degrees (input type 1) or effective f/D (2).
void angle_table(Session& s, const Table& t) {
    prompt(s.con, " Enter input type: 1 angle, 2 Effective f/D ");
    const int type = read_choice(s.con, {1, 2, "input type",
                                         "the range is read as feed angles in degrees and the table has no "
                                         "column headings"});
    if (type == 1)
        prompt(s.con, " Enter half subtended angle  start,stop,step ");
    else if (type == 2)
        prompt(s.con, " Enter effective f/D  start,stop,step ");
    float r[3];
    read_reals(s.con, r, 3, type == 2 ? "effective f/D range" : "feed half subtended angle range");
    long n = step_count(r[0], r[1], r[2]);
    warn_range(s.con, r[0], r[1], r[2], n);
    write_table_header(s, t);
    if (type == 1 || type == 2) write_heading(s, t.e.heading[type - 1]);
    DesignSet& d = s.d;
    bool warned = false;  // about an angle outside 0 to 90 degrees, once a table
    for (long i = 1; i <= n && row_allowed(s.con); ++i) {
        set_feed_angle(d, r[0] + static_cast<float>(i - 1) * r[2], type == 2);
        if (!warned) warned = check_angle(s.con, type == 2, d.angle_entry, d.TE, " (row " + std::to_string(i) + ")");
        write_row(s, t, d.angle_entry, varied_text(Qty::TE, d.angle_entry, type == 2));
    }
}

// After a table: one design of the varied quantity handed to the analysis.
void follow_up(Session& s, const Table& t) {
    Console& c = s.con;
    DesignSet& d = s.d;
    prompt(c, " Feed reflection coefficient? ");
    int answer = 0;
    if (NYES(c, answer) != 1) return;
    const QtyText& text = qty_text(t.e.q);
    prompt(c, text.prompt);
    float v = read_real(c, qty_name(t.e.q).phrase);
    enter_value(s, t.e.q, v);
    file_line(c, std::string(text.echo_label) + fixed(v, HEADER_VALUE));
    if (!t.solve(d)) {
        const std::string varied = t.e.q == Qty::TE ? "feed angle entry " + number_text(v) : varied_text(t.e.q, v);
        warn(c, no_root_warning(varied) + ": the analysis takes 0 and values kept from the design before");
    }
    SUBRRF(c, s.drv, d);
}

void vary_dialogue(Session& s, const Catalogue& cat, const CaseData& cd, int pc_switch) {
    Solver solve = vary_solver(cd, pc_switch == 1);
    for (;;) {
        con_line(s.con, " Vary: 0 Stop");
        for (int k = 0; k + 1 < cd.nentries(); ++k) con_line(s.con, cd.entries[k].menu_line);
        prompt(s.con, cd.entries[cd.nentries() - 1].menu_line);
        const int choice = read_choice(
            s.con, {0, cd.nentries(), "Vary", "every quantity of the case is read and the menu comes back"});
        if (choice == 0) return;
        for (int k = 0; k < cd.nentries(); ++k)
            if (k + 1 != choice) read_quantity(s, cd.entries[k].q);
        if (choice < 1 || choice > cd.nentries()) continue;
        Table t{cat, cd, cd.entries[choice - 1], solve, pc_switch};
        if (t.e.q == Qty::TE)
            angle_table(s, t);
        else
            length_table(s, t);
        follow_up(s, t);
    }
}

}  // namespace

void main_loop(Session& s) {
    Console& c = s.con;
    DesignSet& d = s.d;
    for (;;) {
        prompt(c, " Enter blockage: 0 stop, 1 No condition, 2 Minimum blockage ");
        const std::optional<int> answer =
            read_choice_or_end(c, {0, 2, "blockage", "the next two answers are read and the prompt comes back"});
        if (!answer) {
            // The end of the input here stops the run as 0 does; the line
            // is ended so that what follows starts on a fresh one.
            con_line(c, "");
            return;
        }
        const int blockage = *answer;
        if (blockage == 0) return;
        const Catalogue* cat = blockage == 1 ? &NO_CONDITION : blockage == 2 ? &MIN_BLOCKAGE : nullptr;
        if (cat != nullptr) {
            for (int k = 0; k < 10; ++k) con_line(c, cat->cases_table[k]);
            prompt(c, cat->cases_table[10]);
        }
        const int n = cat == nullptr ? read_int(c, "case")
                                     : read_choice(c, {1, 7, "case", "no table follows the questions of this case"});
        prompt(c, " Enter type: -1 Cassegrain, 1 Gregorian ");
        d.T = read_real_among(c, is_type, "-1 or 1", "type");
        if (cat == nullptr) continue;
        if (n >= 1 && n <= 7 && d.T != -1.0f && d.T != 1.0f)
            warn(c, "type " + number_text(d.T) +
                        " is neither -1 (Cassegrain) nor 1 (Gregorian): its tables describe no antenna");
        int pc_switch = 0;
        if (blockage == 1) {
            d.DF = 0;
            d.LP = 0;
        } else {
            prompt(c, " Enter feed diameter ");
            d.DF = read_real(c, qty_name(Qty::DF).phrase);
            check_length(c, Qty::DF, d.DF, "");
            d.LP = 0;
            prompt(c, " Enter 1 to include phase center inside feed ");
            pc_switch = read_choice(c, {0, 1, "phase centre choice", "the phase centre is taken at the feed aperture"});
            if (pc_switch == 1) {
                prompt(c, " Enter distance into feed from aperture ");
                d.LP = read_real(c, "distance into feed from aperture");
            }
        }
        if (n >= 1 && n <= 7) vary_dialogue(s, *cat, cat->cases[n - 1], pc_switch);
    }
}

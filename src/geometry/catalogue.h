#pragma once
#include "geometry/design.h"
#include "output_file/texts.h"

// The two case catalogues as data: for each design case its Vary menu, the
// fixed-value lines, column headings and table row, and its solver.  One
// generic vary dialogue walks these tables; correcting a case is an edit of
// data here, not of control flow.

// The quantities a catalogue refers to.  TE_DEG is TE shown in degrees.
enum class Qty { DM, FM, LM, DS, LS, TE, A, FS, TL, DF, TE_DEG };

// The texts of a given quantity, the same in every case that uses it.
struct QtyText {
    const char* prompt;        // single-value prompt
    const char* range_prompt;  // null for TE (it has the input-type dialogue)
    const char* echo_label;    // follow-up echo line in the output file
};
const QtyText& qty_text(Qty q);

// What a quantity is called outside the dialogue's prompts: its symbol, its
// name as a column title (the report) and as a phrase in a warning.
struct QtyName {
    const char* symbol;  // "DM"
    const char* title;   // "Main reflector diameter"
    const char* phrase;  // "main reflector diameter"
};
const QtyName& qty_name(Qty q);

// A length in the user's unit (all but the feed angle).
inline bool qty_is_length(Qty q) { return q != Qty::TE && q != Qty::TE_DEG; }

// The member of a design that holds a quantity (TE also for TE_DEG), for the
// design set and for any other record with members of the same names.
template <typename Design>
auto& qty_slot(Design& d, Qty q) {
    switch (q) {
        case Qty::DM:
            return d.DM;
        case Qty::FM:
            return d.FM;
        case Qty::LM:
            return d.LM;
        case Qty::DS:
            return d.DS;
        case Qty::LS:
            return d.LS;
        case Qty::A:
            return d.A;
        case Qty::FS:
            return d.FS;
        case Qty::TL:
            return d.TL;
        case Qty::DF:
            return d.DF;
        case Qty::TE:
        case Qty::TE_DEG:
            break;
    }
    return d.TE;
}

// Value of a quantity in the design set (TE_DEG converted to degrees), and
// the member a varied or typed quantity is stored in.
float qty_value(const DesignSet& d, Qty q);
inline float& qty_member(DesignSet& d, Qty q) { return qty_slot(d, q); }

// Stores a feed angle typed or stepped as degrees, or as minus the effective
// f/D: the entry as given and TE in radians.
void enter_angle(DesignSet& d, float entry);

struct FixedLine {
    const char* label;  // 30 characters, then the value (width 9, 4 decimals)
    Qty q;
};

struct Heading {
    const char* line1;
    const char* line2;
};

// One entry of a Vary menu and the table it leads to.
struct VaryEntry {
    const char* menu_line;  // "       1 Main diameter"; the last one ends with a blank
    Qty q;                  // the varied quantity
    FixedLine fixed[4];     // the fixed-value lines, then empty ones (no label)
    bool angle_line;        // the feed-angle line follows the fixed values
    Heading heading[2];     // [0] length varied or angle in degrees, [1] effective f/D

    // Number of fixed-value lines.
    constexpr int nfixed() const {
        int n = 0;
        while (n < 4 && fixed[n].label != nullptr) ++n;
        return n;
    }
};

// Solves the design set in place; false when the case's quadratic had no
// real root (the solved quantity is then 0, the others as they were).
using Solver = bool (*)(DesignSet&);

struct CaseData {
    VaryEntry entries[4];  // the Vary menu, then empty entries (no menu line)
    Qty row[5];            // the values between the varied quantity and TL
    Solver solver;         // phase centre in the feed aperture / no condition
    Solver solver_behind;  // phase centre behind the aperture (minimum blockage)

    // Number of Vary menu entries.
    constexpr int nentries() const {
        int n = 0;
        while (n < 4 && entries[n].menu_line != nullptr) ++n;
        return n;
    }
};

struct Catalogue {
    const char* cases_table[11];  // the last line is the " Enter case " prompt
    FieldFormat fields[7];        // varied quantity, row values, TL, then unused (width 0)
    CaseData cases[7];

    // Number of values between the varied quantity and TL.
    constexpr int nrow() const {
        int n = 0;
        while (n < 7 && fields[n].width > 0) ++n;
        return n - 2;
    }
};

extern const Catalogue NO_CONDITION;
extern const Catalogue MIN_BLOCKAGE;

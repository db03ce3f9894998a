#pragma once
#include <string>
#include <vector>

#include "geometry/catalogue.h"
#include "geometry/design.h"

// The design tables of the Python module: one case of a catalogue solved for
// a list of values of one quantity, as the console's Vary dialogue solves
// the rows of its table (same solvers, same single-precision steps).

// How the feed angle was entered: typed in degrees, as an effective f/D, or
// solved by the case.
enum class AngleEntry { Degrees, EffectiveFD, Solved };

// One row: the design set after the row was solved.
struct DesignRow {
    DesignSet d;
    bool real = true;  // the case's quadratic had a real root
};

// What a table was asked for, checked (python/module.cpp reads the Python
// arguments into it).
struct DesignRequest {
    const Catalogue* cat = nullptr;
    int case_no = 0;                                // 1 to 7
    float T = 0;                                    // -1 Cassegrain, +1 Gregorian
    int entry = 0;                                  // the Vary menu entry, from 0
    AngleEntry varied_angle = AngleEntry::Degrees;  // when the entry is the feed angle
    std::vector<float> values;                      // the varied quantity, row by row
    // The given quantities of the case, in the order of its Vary menu (the
    // feed angle as the console takes it: degrees, or minus the effective f/D).
    std::vector<std::pair<Qty, float>> given;
    float DF = 0, LP = 0;
    bool behind = false;  // minimum blockage with the phase centre LP behind the feed aperture
};

struct DesignTable {
    DesignRequest request;
    std::vector<DesignRow> rows;
    std::vector<std::string> warnings;  // the console's warning texts, in order
};

// Solves every row.
DesignTable solve_table(const DesignRequest& r);

// The case a request refers to and the varied entry.
inline const CaseData& case_of(const DesignRequest& r) { return r.cat->cases[r.case_no - 1]; }
inline const VaryEntry& entry_of(const DesignRequest& r) { return case_of(r).entries[r.entry]; }

// How the feed angle of the table's rows was entered.
AngleEntry angle_entry_kind(const DesignRequest& r);

// Whether the case solves quantity q (TE for the feed angle); TL always.
bool solved_by_case(const DesignRequest& r, Qty q);

// The feed half subtended angle in degrees as the console shows it: the
// entry where it was typed or stepped in degrees, TE / DEG_TO_RAD otherwise.
float angle_degrees(const DesignRequest& r, const DesignSet& d);

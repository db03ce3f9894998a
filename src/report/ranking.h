#pragma once
#include <string>
#include <vector>

// Which design of a geometry table is best, and by what: the banner of the
// table's section.
//
// The rows that have an efficiency are ranked by the first of these columns
// that every such row has a value in: the gain with the subreflector by
// physical optics, the aperture method's gain, the aperture efficiency.
// Gains are ranked as printed (to 0.001 dB): the best printed gain G*, and
// the candidates, the rows printed at G* - 0.050 dB or above.  One candidate
// is the pick.  Several: the gain does not decide between them, and the
// candidate with the highest printed PO return loss is the pick (the first
// on a tie; candidates without a return loss passed over; when none has
// one, the first candidate, and the banner says so).  The aperture
// efficiency: the highest, rows within 0.0001 of it tied, the first of them
// the pick.
//
// The pick is named as "row N (X = value)"; other rows only as "rows A to
// B" or "rows A, B and C".  Row numbers count from 1.

struct RankedRow {
    bool has_efficiency = false;
    double efficiency = 0;    // aperture efficiency, a fraction
    std::string gain_po;      // "Antenna gain, PO subreflector (dBi)" as printed, "" when empty
    std::string gain;         // "Antenna gain (dBi)" as printed, "" when empty
    std::string return_loss;  // "PO return loss (dB)" as printed, "" when empty
    std::string varied;       // the varied quantity's value as printed
};

enum class RankedBy { nothing, gain_po, gain, efficiency };

struct Ranking {
    RankedBy by = RankedBy::nothing;
    int pick = -1;                // 0-based row, -1 when no row has an efficiency
    std::vector<int> candidates;  // 0-based rows the figure does not tell apart (the pick among them); one when it decides
    std::string text;             // the banner, one paragraph
};

// `symbol` names the varied quantity ("DS").
Ranking rank_rows(const std::vector<RankedRow>& rows, const std::string& symbol);

// "rows 2 to 4" for consecutive rows, else "rows 1, 3 and 4" (1-based).
std::string rows_text(const std::vector<int>& rows_1_based);

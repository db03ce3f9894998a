/*
 * Picks the best row of a geometry table and writes the banner that says why. rank_rows keeps the
 * rows that have an efficiency and ranks them by the first column every one of them can read: the
 * PO gain, then the aperture gain, else the efficiency. It then collects the candidates within a
 * window of the best. Gains are compared as integers built from the printed digits, so the 0.050
 * dB window needs no float tolerance. A tie among gain candidates is broken by the PO return loss
 * in hundredths of a dB. The other helpers only format row lists and figures.
 */
#include "report/ranking.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "report/text.h"

namespace {

// A printed gain in thousandths of a dB (the printed digits, so that the
// 0.050 dB window is exact), or nothing for an empty or unreadable cell.
std::optional<long long> milli_dB(const std::string& printed) {
    double v = 0;
    if (printed.empty() || !read_number(printed, v)) return std::nullopt;
    // Rounding the product recovers the printed digits: "41.237" gives 41237, where the double
    // times 1000 alone may fall just below it.
    return std::llround(v * 1000);
}

// Return losses compare rounded to 0.01 dB, so two rows that differ only past the second decimal
// tie.
std::optional<long long> hundredths_dB(const std::string& printed) {
    double v = 0;
    if (printed.empty() || !read_number(printed, v)) return std::nullopt;
    return std::llround(v * 100);
}

// i is 0-based and the text shows i + 1: index 2 with symbol DS and varied "1.5" reads "row 3 (DS
// = 1.5)".
std::string row_named(const std::vector<RankedRow>& rows, int i, const std::string& symbol) {
    return "row " + std::to_string(i + 1) + " (" + symbol + " = " + rows[static_cast<size_t>(i)].varied + ")";
}

std::string efficiency_text(double e) {
    char buf[64];
    // e = 0.6543 prints as "65.43% (0.6543)".
    std::snprintf(buf, sizeof buf, "%.2f%% (%.4f)", 100 * e, e);
    return buf;
}

const char* const PO_GAIN = "Antenna gain, PO subreflector (dBi)";
const char* const GAIN = "Antenna gain (dBi)";
const char* const EFFICIENCY = "Aperture efficiency";

const char* leaves_out(RankedBy by) {
    switch (by) {
        case RankedBy::gain_po:
            return "The PO gain leaves out the struts, surface errors and the real feed.";
        case RankedBy::gain:
            return "The aperture method's gain leaves out the struts, surface errors, the real feed and the "
                   "subreflector's diffraction, which favours the smallest subreflector.";
        default:
            return "The aperture efficiency leaves out the struts, surface errors, the real feed and the "
                   "subreflector's diffraction, which favours the smallest subreflector.";
    }
}

std::vector<int> one_based(const std::vector<int>& rows) {
    std::vector<int> v;
    for (int r : rows) v.push_back(r + 1);
    return v;
}

}  // namespace

std::string rows_text(const std::vector<int>& rows) {
    if (rows.size() == 1) return "row " + std::to_string(rows[0]);
    // Only three or more consecutive rows become a range; two adjacent rows still read "rows 2 and
    // 3".
    bool consecutive = rows.size() > 2;
    for (size_t i = 1; i < rows.size() && consecutive; ++i) consecutive = rows[i] == rows[i - 1] + 1;
    if (consecutive) return "rows " + std::to_string(rows.front()) + " to " + std::to_string(rows.back());
    std::string s = "rows ";
    for (size_t i = 0; i < rows.size(); ++i) {
        // Commas go between all but the last pair and " and " before the last one, so {1, 3, 4}
        // gives "rows 1, 3 and 4".
        if (i) s += i + 1 == rows.size() ? " and " : ", ";
        s += std::to_string(rows[i]);
    }
    return s;
}

Ranking rank_rows(const std::vector<RankedRow>& rows, const std::string& symbol) {
    Ranking r;
    std::vector<int> ranked;
    // Rows without an efficiency are never candidates, whatever their gain cells hold.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].has_efficiency) ranked.push_back(static_cast<int>(i));
    if (ranked.empty()) {
        r.text = "No row of this table has an efficiency.";
        return r;
    }
    // True only when every ranked row reads a number in that column; one empty or unreadable cell
    // rules the whole column out.
    auto every = [&](std::string RankedRow::*cell) {
        for (int i : ranked)
            if (!milli_dB(rows[static_cast<size_t>(i)].*cell)) return false;
        return true;
    };
    const std::string RankedRow::*cell = nullptr;
    if (every(&RankedRow::gain_po)) {
        r.by = RankedBy::gain_po;
        cell = &RankedRow::gain_po;
    } else if (every(&RankedRow::gain)) {
        r.by = RankedBy::gain;
        cell = &RankedRow::gain;
    } else {
        r.by = RankedBy::efficiency;
    }

    // The efficiency is a fraction, so 1e-4 is an absolute window: with a best of 0.6543, rows at
    // 0.6542 or more are kept, and the first of them in row order is the pick.
    if (r.by == RankedBy::efficiency) {
        double best = -INFINITY;
        for (int i : ranked) best = std::max(best, rows[static_cast<size_t>(i)].efficiency);
        for (int i : ranked)
            if (rows[static_cast<size_t>(i)].efficiency >= best - 1e-4) r.candidates.push_back(i);
        r.pick = r.candidates.front();
        r.text = std::string("Best design by ") + EFFICIENCY + ": " + row_named(rows, r.pick, symbol) + ", " +
                 efficiency_text(rows[static_cast<size_t>(r.pick)].efficiency) + ".";
        if (r.candidates.size() > 1) {
            std::string list = rows_text(one_based(r.candidates));
            // There are at least two candidates here, so the text starts with "rows"; the first
            // letter is capitalised to open a sentence.
            list[0] = 'R';
            r.text += " " + list + " tie within 0.0001; row " + std::to_string(r.pick + 1) + ", the first, is named.";
        }
        r.text += std::string(" ") + leaves_out(r.by);
        return r;
    }

    const char* column = r.by == RankedBy::gain_po ? PO_GAIN : GAIN;
    long long best = 0;
    // The first gain seeds best, because gains may be negative and a start at 0 would then exceed
    // them all.
    bool first = true;
    for (int i : ranked) {
        // Dereferencing is sound because every() has already checked that this cell reads for each
        // ranked row.
        const long long g = *milli_dB(rows[static_cast<size_t>(i)].*cell);
        if (first || g > best) best = g;
        first = false;
    }
    // 50 thousandths is the 0.050 dB window: with a best of 41237, rows printed at 41.187 or above
    // become candidates.
    for (int i : ranked)
        if (*milli_dB(rows[static_cast<size_t>(i)].*cell) >= best - 50) r.candidates.push_back(i);
    if (r.candidates.size() == 1) {
        r.pick = r.candidates.front();
        r.text = std::string("Best design by ") + column + ": " + row_named(rows, r.pick, symbol) + ", " +
                 rows[static_cast<size_t>(r.pick)].*cell + " dBi.";
    } else {
        std::optional<long long> best_rl;
        for (int i : r.candidates) {
            const std::optional<long long> rl = hundredths_dB(rows[static_cast<size_t>(i)].return_loss);
            // The strict > keeps the earliest candidate when return losses are equal. Candidates
            // whose return-loss cell is empty or unreadable are passed over.
            if (rl && (!best_rl || *rl > *best_rl)) {
                best_rl = rl;
                r.pick = i;
            }
        }
        r.text = std::string(column) + " does not decide: " + rows_text(one_based(r.candidates)) +
                 " are within 0.05 dB of the best; ";
        if (best_rl) {
            r.text += row_named(rows, r.pick, symbol) + " has the best PO return loss, " +
                      rows[static_cast<size_t>(r.pick)].return_loss + " dB.";
        } else {
            // pick is still -1 from the Ranking default when no candidate had a return loss, so it
            // is set here.
            r.pick = r.candidates.front();
            r.text += "none has a PO return loss, so " + row_named(rows, r.pick, symbol) + ", the first of them, is named.";
        }
    }
    r.text += std::string(" ") + leaves_out(r.by);
    return r;
}

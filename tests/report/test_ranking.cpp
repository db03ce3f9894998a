// The banner of a geometry table: which row is best, and by what figure.
// The gains are compared as printed, to 0.001 dB; the window of 0.050 dB is
// inclusive; the return loss decides among rows the gain does not tell
// apart.
#include <gtest/gtest.h>

#include "report/ranking.h"

namespace {

RankedRow row(const char* varied, const char* gain_po, const char* gain, const char* rl, double eff = 0.7) {
    return RankedRow{true, eff, gain_po, gain, rl, varied};
}

// A 3 m Cassegrain at 12 GHz (FM 1.05 m, TE 12 degrees, 12 dB edge taper),
// DS from 0.125 to 0.3 m: the PO gain flat within 0.04 dB, the aperture
// gain falling with DS, the return loss rising with it.  The gain cannot
// decide; the largest subreflector returns the least power into the feed.
TEST(Ranking, FlatPoGainIsDecidedByTheReturnLoss) {
    const std::vector<RankedRow> rows = {
        row("0.1250", "50.812", "50.990", "16.10"), row("0.1500", "50.830", "50.972", "17.10"),
        row("0.1750", "50.841", "50.951", "18.32"), row("0.2000", "50.849", "50.930", "19.05"),
        row("0.2250", "50.846", "50.905", "19.87"), row("0.2500", "50.840", "50.880", "20.44"),
        row("0.2750", "50.829", "50.852", "20.95"), row("0.3000", "50.815", "50.821", "21.27")};
    const Ranking r = rank_rows(rows, "DS");
    EXPECT_EQ(r.by, RankedBy::gain_po);
    EXPECT_EQ(r.pick, 7);
    EXPECT_EQ(r.candidates.size(), 8u);
    EXPECT_EQ(r.text.substr(0, r.text.find(". ") + 1),
              "Antenna gain, PO subreflector (dBi) does not decide: rows 1 to 8 are within 0.05 dB of the best; "
              "row 8 (DS = 0.3000) has the best PO return loss, 21.27 dB.");
    EXPECT_NE(r.text.find("leaves out the struts, surface errors and the real feed"), std::string::npos);
}

// A 6 m Cassegrain (FM 2.1 m, TE 12 degrees), DS 0.125, 0.5625 and 1 m:
// PO gains 56.141, 56.234 and 55.988 dBi.  The PO gain decides (the next
// best is 0.093 dB down): not the aperture method's row (the smallest
// subreflector) and not the best return loss's (the largest).
TEST(Ranking, PoGainDecidesWhereItSeparatesTheRows) {
    const std::vector<RankedRow> rows = {row("0.1250", "56.141", "56.530", "15.02"),
                                         row("0.5625", "56.234", "56.320", "22.40"),
                                         row("1.0000", "55.988", "55.990", "27.15")};
    const Ranking r = rank_rows(rows, "DS");
    EXPECT_EQ(r.pick, 1);
    EXPECT_EQ(r.text.substr(0, r.text.find(". ") + 1),
              "Best design by Antenna gain, PO subreflector (dBi): row 2 (DS = 0.5625), 56.234 dBi.");
}

// Which column ranks, which rows are candidates and which is picked.
struct Case {
    const char* what;
    std::vector<RankedRow> rows;
    RankedBy by;
    int pick;
    std::vector<int> candidates;
};

TEST(Ranking, ColumnWindowAndTies) {
    const Case cases[] = {
        {"a row without PO gain: the aperture gain ranks",
         {row("1", "50.000", "50.100", "20.00"), row("2", "", "50.300", "18.00")},
         RankedBy::gain, 1, {1}},
        {"the window is inclusive: 50.050 is within 0.050 dB of 50.100, 50.049 is not",
         {row("1", "50.100", "", "10.00"), row("2", "50.050", "", "12.00"), row("3", "50.049", "", "30.00")},
         RankedBy::gain_po, 1, {0, 1}},
        {"a candidate without return loss is passed over",
         {row("1", "50.100", "", ""), row("2", "50.090", "", "11.00"), row("3", "50.080", "", "10.00")},
         RankedBy::gain_po, 1, {0, 1, 2}},
        {"equal return losses: the first",
         {row("1", "50.100", "", "12.00"), row("2", "50.090", "", "12.00")},
         RankedBy::gain_po, 0, {0, 1}},
        {"no candidate has a return loss: the first candidate",
         {row("1", "50.080", "", ""), row("2", "50.100", "", ""), row("3", "49.000", "", "30.00")},
         RankedBy::gain_po, 0, {0, 1}},
        {"no gain at all: the aperture efficiency, ties within 0.0001",
         {row("1", "", "", "", 0.70), row("2", "", "", "", 0.75004), row("3", "", "", "", 0.75)},
         RankedBy::efficiency, 1, {1, 2}},
        {"rows without efficiency take no part",
         {RankedRow{false, 0, "", "", "", "1"}, row("2", "40.000", "40.000", "")},
         RankedBy::gain_po, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ranking r = rank_rows(c.rows, "X");
        EXPECT_EQ(r.by, c.by);
        EXPECT_EQ(r.pick, c.pick);
        EXPECT_EQ(r.candidates, c.candidates);
        EXPECT_NE(r.text.find("row " + std::to_string(c.pick + 1) + " (X = "), std::string::npos) << r.text;
    }
    const Ranking none = rank_rows({RankedRow{}}, "X");
    EXPECT_EQ(none.pick, -1);
    EXPECT_EQ(none.text, "No row of this table has an efficiency.");
    const Ranking unreturned = rank_rows({row("1", "50.080", "", ""), row("2", "50.100", "", "")}, "X");
    EXPECT_NE(unreturned.text.find("none has a PO return loss, so row 1 (X = 1), the first of them, is named."),
              std::string::npos);
}

TEST(Ranking, RowLists) {
    EXPECT_EQ(rows_text({3}), "row 3");
    EXPECT_EQ(rows_text({2, 3, 4}), "rows 2 to 4");
    EXPECT_EQ(rows_text({2, 3}), "rows 2 and 3");
    EXPECT_EQ(rows_text({1, 3, 4}), "rows 1, 3 and 4");
}

}  // namespace

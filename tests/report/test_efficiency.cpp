// Aperture efficiency of the report's rows: the rows that can have no
// efficiency, and the best row and its ties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/efficiency.h"
#include "report/evaluate.h"
#include "report/html.h"
#include "report/parse.h"
#include "report_files.h"

// Each case parses one row under the typical geometry header and evaluates it with the default
// feed. The row should have an efficiency exactly when its reason is empty, and the table's best
// row is 0 for that one row, else -1.
TEST(RowEfficiency, RowsWithoutARealDesignHaveNone) {
    const struct {
        const char* name;
        const char* row;
        const char* why;  // empty: the row has an efficiency
    } cases[] = {
        {"a real design", "  10.0000   5.0735      2.3173     0.9632    2.0368   4.1833", ""},
        {"not a number", "  10.0000   5.0735      2.3173        NaN    2.0368   4.1833",
         "A is NaN, not a finite number"},
        {"too wide", "  10.0000   5.0735   *********     0.9632    2.0368   4.1833",
         "DS is *********, not a finite number"},
        {"no real root", "  10.0000   0.0000      2.3173     0.9632    2.0368   4.1833", "no real solution: FM is 0"},
        {"foci apart", "  10.0000   5.5735      2.3173     0.9632    2.0368   4.1833",
         "no real solution: the values break the foci (FM = LM + 2 FS)"},
        {"rim off the line", "  10.0000   5.0735      2.5173     0.9632    2.0368   4.1833",
         "no real solution: the values break the subreflector rim on the line from the main focus to the main rim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportData r = parse_vantorel_out(TYPICAL_GEOMETRY_HEADER + c.row + "\n");
        ASSERT_EQ(r.tables.size(), 1u);
        // The efficiencies and the best row are filled in here, so they are checked only after
        // this call.
        evaluate_report(r, FeedChoice{});
        const GeometryTable& g = r.tables[0].g;
        ASSERT_EQ(g.rows.size(), 1u);
        // `!*c.why` is true only when the reason's first character ends the string, i.e. it is
        // empty.
        EXPECT_EQ(g.rows[0].efficiency.ok, !*c.why);
        EXPECT_EQ(g.rows[0].efficiency.why, c.why);
        EXPECT_EQ(g.best_row, *c.why ? -1 : 0);
    }
}

TEST(RowEfficiency, TiesWithinATenThousandthMarkTheFirst) {
    // Rows 2 and 3 are the same design as printed; row 1 is smaller.
    const std::string rows =
        "  10.0000   5.0735      2.3173     0.9632    2.0368   4.1833\n"
        "  12.0000   4.8563      2.3746     1.0719    1.9281   4.2621\n"
        "  12.0000   4.8563      2.3746     1.0719    1.9281   4.2621\n";
    ReportData r = parse_vantorel_out(TYPICAL_GEOMETRY_HEADER + rows);
    evaluate_report(r, FeedChoice{});
    const GeometryTable& g = r.tables[0].g;
    EXPECT_EQ(g.best_row, 1);
    // Indices are 0-based: 1 and 2 are rows 2 and 3 on the page.
    EXPECT_EQ(g.tied_rows, (std::vector<int>{1, 2}));
    // Row 1 is more than the 1e-4 tie tolerance below, so it cannot join the tie.
    EXPECT_LT(g.rows[0].efficiency.e.aperture, g.rows[1].efficiency.e.aperture - 1e-4);
    std::string page = render_page(r, "vantorel.out");
    // Unsized rows have no gain: the banner ranks by the efficiency.
    EXPECT_NE(page.find("Best design by Aperture efficiency: row 2 (DM = 12.0000)"), std::string::npos);
    // The page names rows 1-based and names the first of the tied rows.
    EXPECT_NE(page.find("Rows 2 and 3 tie within 0.0001; row 2, the first, is named."), std::string::npos);
    // Two rows tie, yet only one row carries the marker.
    EXPECT_EQ(count_of(page, "\u25c0 most efficient"), 1u);
}

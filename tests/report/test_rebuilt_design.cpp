// A quantity whose field shows asterisks (a value too wide for it) or is
// otherwise unreadable is worked out from the others: the foci give
// FM = LM + 2 FS, the vertex LS = A + FS.  Each case hides one printed value
// of the typical table's first row and rebuilds it from the rest.
#include <gtest/gtest.h>

#include <cmath>

#include "report_files.h"
#include "report/rebuilt_design.h"
#include "report/parse.h"

namespace {

// First row of the typical table: DM 10, FM 5.0735, DS 2.3173, A 0.9632,
// FS 2.0368, TL 4.1833; LM 1 and LS 3 in the header.
const std::string& FIRST_ROW = TYPICAL_GEOMETRY_ROWS[0];

std::string hidden(const std::string& line, const std::string& value) {
    std::string text = TYPICAL_GEOMETRY;
    const size_t at = text.find(line);
    const size_t field = text.find(value, at);
    return text.replace(field, value.size(), std::string(value.size(), '*'));
}

struct HiddenValue {
    const char* name;
    std::string text;      // the table with the value replaced by asterisks
    double Design::*slot;  // where the rebuilt value lands
    double printed;        // the value as vantorel printed it
};

}  // namespace

TEST(RebuiltDesign, AHiddenValueFollowsFromTheFociAndTheVertex) {
    const HiddenValue cases[] = {
        // 1 + 2 x 2.0368 = 5.0736
        {"FM", hidden(FIRST_ROW, "5.0735"), &Design::FM, 5.0735},
        // 5.0735 - 2 x 2.0368 = 0.9999
        {"LM", hidden(" Main vertex to feed:", "1.0000"), &Design::LM, 1.0},
        // (5.0735 - 1) / 2 = 2.03675
        {"FS", hidden(FIRST_ROW, "2.0368"), &Design::FS, 2.0368},
        // 0.9632 + 2.0368 = 3.0000
        {"LS", hidden(" Feed to subreflector vertex:", "3.0000"), &Design::LS, 3.0},
        // 3 - 2.0368 = 0.9632
        {"A", hidden(FIRST_ROW, "0.9632"), &Design::A, 0.9632},
    };
    for (const HiddenValue& c : cases) {
        SCOPED_TRACE(c.name);
        ReportData r = parse_vantorel_out(c.text);
        ASSERT_EQ(r.tables.size(), 1u);
        const GeometryTable& g = r.tables[0].g;
        ASSERT_EQ(g.rows.size(), 3u);
        const Design d = reconstruct_design(g, g.rows[0].cells);
        EXPECT_EQ(d.derived, std::vector<std::string>{c.name});
        // Three printed values, each within half of its last digit.
        EXPECT_NEAR(d.*c.slot, c.printed, 2e-4);
        EXPECT_TRUE(drawable(d));
    }
}

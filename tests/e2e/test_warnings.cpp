// Warnings that need more than a recorded session: a range of more than
// 100,000 rows (its expected texts would be megabytes), and the bounds of
// the warnings, each in a short run whose standard error alone is compared.
// The other kinds are recorded sessions with a NAME.err (tests/sessions/warn-*,
// mb-case5 for a quadratic without real roots).
#include <gtest/gtest.h>

#include "run_session.h"

namespace {

// No-condition case 1, the distance from the main vertex to the feed
// stepped from 0 to `stop` in steps of 1 (DM 10, LS 3, feed angle 20).
std::string feed_distance_table(const std::string& stop) {
    return "1\n1\n-1\n2\n10\n3\n20\n0," + stop + ",1\nno\n0\n0\n";
}

// Whether `longer` is `shorter` with one line more, and that line a table row.
void expect_one_row_more(const std::string& what, const std::string& shorter, const std::string& longer) {
    const std::vector<std::string> a = split_lines(shorter), b = split_lines(longer);
    ASSERT_EQ(b.size(), a.size() + 1) << what;
    size_t d = 0;
    while (d < a.size() && a[d] == b[d]) ++d;
    ASSERT_LT(d, b.size()) << what;
    EXPECT_EQ(b[d].size(), 60u) << what << ": " << b[d];  // a row of the table, nothing else
    for (size_t i = d; i < a.size(); ++i) ASSERT_EQ(a[i], b[i + 1]) << what << " line " << i + 1;
}

TEST(Warnings, RangeOfMoreThanHundredThousandRows) {
    const RunResult at_bound = run_vantorel_with(feed_distance_table("99999"));
    EXPECT_EQ(at_bound.status, 0);
    EXPECT_EQ(at_bound.errors, "");
    const RunResult beyond = run_vantorel_with(feed_distance_table("100000"));
    EXPECT_EQ(beyond.status, 0);
    EXPECT_EQ(beyond.errors, "vantorel: warning: range from 0 to 100000 in steps of 1 gives 100001 rows\n");
    // All rows are still there, and nothing else changed.
    expect_one_row_more("console", at_bound.console, beyond.console);
    expect_one_row_more("vantorel.out", at_bound.out_file, beyond.out_file);
}

// No-condition case 1 (DM 10, LM 1, LS 3): one Cassegrain row of DM 10 with
// the feed angle typed, or the feed angle stepped in degrees.
std::string typed_angle(const std::string& degrees) {
    return "1\n1\n-1\n1\n1\n3\n" + degrees + "\n10,10,1\nno\n0\n0\n";
}
std::string stepped_angle(const std::string& range) { return "1\n1\n-1\n4\n10\n1\n3\n1\n" + range + "\nno\n0\n0\n"; }

TEST(Warnings, BoundsOfTheFeedAngleAndOfAnEmptyRange) {
    const struct {
        const char* name;
        std::string keyboard;
        std::string errors;
    } cases[] = {
        // An angle of 0 or 90 degrees makes no antenna: both bounds warn,
        // an angle just inside does not.
        {"0 degrees typed", typed_angle("0"),
         "vantorel: warning: feed half subtended angle 0 degrees is outside 0 to 90 degrees\n"},
        {"90 degrees typed", typed_angle("90"),
         "vantorel: warning: feed half subtended angle 90 degrees is outside 0 to 90 degrees\n"},
        {"89.5 degrees typed", typed_angle("89.5"), ""},
        // The warning of an empty range names the range as typed, start first.
        {"feed angle from 30 to 20", stepped_angle("30,20,1"),
         "vantorel: warning: range from 30 to 20 in steps of 1 gives no rows\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = run_vantorel_with(c.keyboard);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.errors, c.errors);
    }
}

// Text after the numbers an answer needs is dropped, as it always was, but
// with a warning that names the input line, the text and what was taken:
// a decimal comma ("1,05" is 1) or a number too many would otherwise pass
// unseen.  The screen and the output file are those of the answers alone.
TEST(Warnings, TextAfterAnAnswerIsNamedAndDropped) {
    // No-condition case 1: DM 10 (one row), LM 1, LS 3, feed angle 20.
    const auto run = [](const std::string& lm, const std::string& range) {
        return "1\n1\n-1\n1\n" + lm + "\n3\n20\n" + range + "\nno\n0\n0\n";
    };
    const RunResult plain = run_vantorel_with(run("1", "10,10,1"));
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(plain.errors, "");
    const struct {
        const char* what;
        std::string keyboard;
        std::string errors;
    } cases[] = {
        {"a decimal comma in a single value", run("1,05", "10,10,1"),
         "vantorel: warning: input line 5: \"05\" after the distance from main vertex to feed 1 was ignored\n"},
        {"a fourth number after a range", run("1", "10,10,1,4"),
         "vantorel: warning: input line 8: \"4\" after the main reflector diameter range 10, 10, 1 was ignored\n"},
        {"a range over two lines, words after its end", run("1", "10\n10 1 rest of line ,"),
         "vantorel: warning: input line 9: \"rest of line\" after the main reflector diameter range 10, 10, 1 was "
         "ignored\n"},
        {"a word after a menu choice", "1 stop" + run("1", "10,10,1").substr(1),
         "vantorel: warning: input line 1: \"stop\" after the blockage 1 was ignored\n"},
        {"only separators after the answers", "1 , \t" + run("1 ,", "10 10 1,").substr(1), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = run_vantorel_with(c.keyboard);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_EQ(r.console, plain.console);
        EXPECT_EQ(r.out_file, plain.out_file);
    }
}

}  // namespace

// Input that is not a clean vantorel.out: the report leaves out what it
// cannot read, names each such thing in one line on standard error and on
// the page, and fails only when no table could be read, with one line that
// says so.
#include <gtest/gtest.h>

#include "report/parse.h"
#include "report_files.h"

namespace {

// The output file of the typical run: a Cassegrain table of no-condition
// case 1 and the frequency sweep of its first design.
const std::string TYPICAL = TYPICAL_GEOMETRY +
                            " Main reflector diameter:   10.0000\n"
                            " Length units: in.\n"
                            " Beamwidth:    20.000 Level dB:   10.00 Gain dB:   24.82\n"
                            "\n"
                            " Frequency  PO Rtn Ls GO Rtn Ls  Gain dB\n"
                            "\n"
                            "   10.0000     10.61     19.35    11.16\n"
                            "   11.0000      9.74     18.60    11.95\n"
                            "   12.0000      9.17     17.93    12.66\n";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t p = text.find(from);
    return p == std::string::npos ? text : text.replace(p, from.size(), to);
}

struct Outcome {
    int status;
    std::vector<std::string> errors;
    std::string page;
    std::string geometry_csv;
};

Outcome report_of(const std::string& content) {
    TempDir dir;
    write_file(dir.path / "vantorel.out", content);
    Outcome o;
    o.status = run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .out_file = "/dev/null"}).status;
    o.errors = split_lines(read_file(dir.path / "errors.txt"));
    o.page = read_file(dir.path / "vantorel-report.html");
    o.geometry_csv = read_file(dir.path / "table-01-geometry.csv");
    return o;
}

// What vantorel shows on the screen in the typical run, captured: the
// headings and rows are there, the lines that say what they are are not.
const std::string SCREEN =
    " Enter blockage: 0 stop, 1 No condition, 2 Minimum blockage  Cases\n"
    " Enter case  Enter type: -1 Cassegrain, 1 Gregorian  Vary: 0 Stop\n"
    "       4 Feed half subtended angle  Enter distance from main vertex to feed  Enter diameter  start,stop,step \n"
    "   Main     Focal   Subreflector  Subrefl.  Subrefl.  Total\n"
    " Diameter   Length    Diameter       A       Focal    Length\n"
    "  10.0000   5.0735      2.3173     0.9632    2.0368   4.1833\n"
    "  11.0000   4.9527      2.3456     1.0237    1.9763   4.2222\n"
    " Feed reflection coefficient?  Enter main reflector diameter  Enter frequency (GHz) start,stop,step \n"
    " Frequency  PO Rtn Ls GO Rtn Ls  Gain dB\n"
    "\n"
    "   10.0000     10.61     19.35    11.16\n"
    " Enter 0 return\n";

struct BadCase {
    const char* name;
    std::string content;
    bool readable;                  // something could be read: exit 0
    std::vector<std::string> said;  // each on the page, and in one stderr line when readable
    size_t geometry_rows;           // CSV rows of the first geometry table
    std::string csv_row2;           // the start of its second row, when it has one
};

}  // namespace

TEST(BadInput, SkipsWhatCannotBeReadAndSaysSo) {
    const BadCase cases[] = {
        {"not vantorel output",
         "Dear user,\nthis is a letter.\n\n\x01\x02\x03 binary\n",
         false,
         {"lines 1-4 are not vantorel output"},
         0,
         ""},
        {"empty file", "", false, {"it is not vantorel's output file (vantorel.out)"}, 0, ""},
        {"a capture of the screen", SCREEN, false,
         {"it is a capture of vantorel's screen; the tables are in vantorel.out",
          "column heading without the geometry and fixed-value lines before it"},
         0, ""},
        {"row cut short by the end of the file",
         TYPICAL.substr(0, TYPICAL.find("4.9527") + 6),
         true,
         {"line 10 is cut short (18 of 60 characters)"},
         1,
         ""},
        {"heading cut short",
         TYPICAL.substr(0, TYPICAL.find(" Diameter   Length")),
         false,
         {"geometry table with only one heading line and no rows"},
         0,
         ""},
        {"asterisks for a value too wide",
         replaced(TYPICAL, "   2.3456", "*********"),
         true,
         {"row 2 (line 10): DS is *********"},
         3,
         ""},
        {"NaN and infinity",
         replaced(replaced(TYPICAL, "     1.0237", "        NaN"), "   4.2222", "      Inf"),
         true,
         {"row 2 (line 10): A is NaN (not a number), TL is Inf (infinite)"},
         3,
         "11.0000,4.9527,2.3456,NaN,1.9763,Inf,,,,"},  // no efficiency for a row that is not finite
        {"foreign lines between the tables",
         replaced(TYPICAL, " Main reflector diameter:   10.0000\n",
                  " Main reflector diameter:   10.0000\n# edited by hand\n"),
         true,
         {"line 13 is not vantorel output and was skipped"},
         3,
         "11.0000,4.9527,2.3456,1.0237,1.9763,4.2222"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = report_of(c.content);
        EXPECT_EQ(o.status == 0, c.readable);
        // Nothing readable: no page and no CSV file (a page of an earlier run
        // would be kept), and the reason first on standard error.
        EXPECT_EQ(o.page.find("<html") != std::string::npos, c.readable);
        if (!c.readable) {
            ASSERT_FALSE(o.errors.empty());
            EXPECT_EQ(o.errors[0].rfind("vantorel-report: vantorel.out holds no table that can be read: ", 0), 0u)
                << o.errors[0];
        }
        // What was skipped: one line on standard error, and on the page when there is one.
        for (const std::string& s : c.said) {
            size_t lines = 0;
            for (const std::string& e : o.errors) lines += e.find(s) != std::string::npos;
            EXPECT_EQ(lines, 1u) << s;
            if (c.readable) {
                EXPECT_NE(o.page.find(s), std::string::npos) << s;
            }
        }
        auto rows = split_lines(o.geometry_csv);
        EXPECT_EQ(rows.size(), c.geometry_rows ? c.geometry_rows + 1 : 0);
        if (!c.csv_row2.empty() && rows.size() > 2) {
            EXPECT_EQ(rows[2].substr(0, c.csv_row2.size()), c.csv_row2);
        }
    }
}

TEST(BadInput, AsterisksLeaveTheCellEmptyAndTheRestOfTheRow) {
    Outcome o = report_of(replaced(TYPICAL, "   2.3456", "*********"));
    auto rows = split_lines(o.geometry_csv);
    ASSERT_EQ(rows.size(), 4u);
    // No efficiency, so no sidelobe and no feed factors either: eight empty cells.
    EXPECT_EQ(rows[2], "11.0000,4.9527,,1.0237,1.9763,4.2222,,,,,,,,");
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_NE(o.errors[0].find("DS is ********* (too wide for its field)"), std::string::npos);
    // The analysis after the table is still read.
    EXPECT_EQ(count_of(o.page, "<section"), 2u);
}

// A table whose rows were all lost: no grey block of headings over nothing,
// and the missing best row is a note, not a result.  The second table (a
// whole one) still makes the run a success.
TEST(BadInput, TableWithoutRowsIsANoteNotAnEmptyTable) {
    const std::string rowless = TYPICAL_GEOMETRY.substr(0, TYPICAL_GEOMETRY.find("  10.0000")) + TYPICAL;
    Outcome o = report_of(rowless);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(count_of(o.page, "<p class=\"notes\">No row of this table could be read.</p>"), 1u);
    EXPECT_EQ(count_of(o.page, "<p class=\"notes\">No row of this table has an efficiency.</p>"), 1u);
    EXPECT_EQ(count_of(o.page, "No row of this table has an efficiency"), 1u);
    EXPECT_EQ(count_of(o.page, "<table class=\"data\">"), 2u);  // the whole geometry table and the analysis
}

TEST(BadInput, MissingFileFails) {
    TempDir dir;
    EXPECT_NE(run_program(dir.path, {.program = VANTOREL_REPORT_EXE}).status, 0);
    EXPECT_NE(run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .args = "--no-such-option"}).status, 0);
}

// A file that cannot be opened is named with the system's reason, in one
// line; so is an option value that cannot be used.
TEST(BadInput, UnreadableFileAndBadOptionsSayWhy) {
    TempDir dir;
    std::filesystem::create_directory(dir.path / "a-directory");
    write_file(dir.path / "vantorel.out", TYPICAL);
    struct {
        const char* args;
        int status;
        const char* message;
    } const cases[] = {
        {"", 0, ""},
        {"missing.out", 1, "vantorel-report: cannot open missing.out: No such file or directory"},
        {"a-directory", 1, "vantorel-report: cannot open a-directory: Is a directory"},
        {"--edge-taper", 2, "vantorel-report: --edge-taper needs a number of decibels, 0 or more, found \"\""},
        {"--edge-taper -3", 2, "vantorel-report: --edge-taper needs a number of decibels, 0 or more, found \"-3\""},
        {"--edge-taper ten", 2, "vantorel-report: --edge-taper needs a number of decibels, 0 or more, found \"ten\""},
        {"--edge-taper=12.5", 0, ""},
        {"--edge-taper 0", 0, ""},  // a feed as bright at the edge as on the axis
        {"--edge-taper 0.5", 0, ""},
        {"--feed 20", 2,
         "vantorel-report: --feed needs BW,LEVEL: the full beamwidth in degrees and the level in dB at half of it, "
         "found \"20\""},
        {"--feed 0,10", 2, "vantorel-report: --feed 0,10: the beamwidth must lie between 0 and 360 degrees"},
        {"--feed 360,10", 2, "vantorel-report: --feed 360,10: the beamwidth must lie between 0 and 360 degrees"},
        // At 85 degrees off the axis (1 + cos t)/2 alone is 5.29 dB down.
        {"--feed 170,1", 2,
         "vantorel-report: --feed 170,1: no Gaussian beam is only 1 dB down at 85 degrees; the obliquity factor "
         "alone gives 5.29 dB there"},
        {"--feed=20,-10", 0, ""},
        {"--feed 20,10 --edge-taper 10", 2, "vantorel-report: give either --edge-taper or --feed, once"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        int status =
            run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .args = c.args, .out_file = "/dev/null"}).status;
        EXPECT_EQ(status, c.status);
        auto errors = split_lines(read_file(dir.path / "errors.txt"));
        if (*c.message) {
            // A bad option or value: its line, then where to look.
            ASSERT_EQ(errors.size(), c.status == 2 ? 2u : 1u);
            EXPECT_EQ(errors[0], c.message);
            if (c.status == 2) {
                EXPECT_EQ(errors[1], "Try 'vantorel-report --help' for more information.");
            }
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
}

TEST(FieldReading, NumbersAndWhatStandsForNoNumber) {
    struct {
        const char* field;
        Cell::Kind kind;
        double value;
    } const cases[] = {
        {"  10.0000", Cell::Number, 10.0},     {"  -0.0450", Cell::Number, -0.045},
        {"   12.939", Cell::Number, 12.939},   {"*********", Cell::Stars, 0},
        {"      NaN", Cell::NotANumber, 0},    {" Infinity", Cell::Infinite, 1e300},
        {"     -Inf", Cell::Infinite, -1e300}, {"   1.2.3 ", Cell::Garbled, 0},
        {"  12 34  ", Cell::Garbled, 0},       {"         ", Cell::Missing, 0},
        {"4.9527   ", Cell::Number, 4.9527},   {"\t-12.25\t ", Cell::Number, -12.25},  // aligned by hand
    };
    for (const auto& c : cases) {
        Cell cell = parse_cell(c.field);
        EXPECT_EQ(cell.kind, c.kind) << c.field;
        if (c.kind == Cell::Number) {
            EXPECT_DOUBLE_EQ(cell.value, c.value) << c.field;
            EXPECT_EQ(cell.text.find_first_of(" \t"), std::string::npos) << c.field;
        }
        if (c.kind == Cell::Infinite) {
            EXPECT_EQ(cell.value > 0, c.value > 0) << c.field;
        }
    }
}

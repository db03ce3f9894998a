// A long report stopped by SIGINT (kill -INT from a script): the row in hand
// is finished, the CSV files of the finished tables (written as each table
// was finished) and of the finished rows of the table in hand are there, the
// page opens with what was not computed, one line goes to standard error and
// the status is 130.  Standard error, not a terminal, has no progress line:
// no carriage return, no escape sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "report_files.h"

namespace fs = std::filesystem;

TEST(Interrupt, FinishedTablesAndRowsAreWrittenAndThePageSaysWhereItStopped) {
#ifdef DIFFRACTION_LIGHT_ONLY
    GTEST_SKIP() << "each row's diffraction takes minutes without optimisation";
#endif
    // Four copies of the 100-wavelength analysis (a geometry table, then two
    // rows whose subreflector diffraction takes about a second each): eight
    // tables.  SIGINT as soon as the first analysis's CSV file is there.
    TempDir dir;
    const std::string one = read_file(fs::path(SESSIONS_DIR) / "analysis-100-wavelengths.out");
    write_file(dir.path / "vantorel.out", one + one + one + one);
    const int status = run_shell("cd " + shell_quoted(dir.path) + " && { " + shell_quoted(VANTOREL_REPORT_EXE) +
                                 " > out.txt 2> err.txt & p=$!; while [ ! -e table-02-analysis.csv ]; do "
                                 "kill -0 $p 2> /dev/null || break; sleep 0.02; done; kill -INT $p; wait $p; "
                                 "echo $? > status.txt; }");
    ASSERT_EQ(status, 0);
    EXPECT_EQ(read_file(dir.path / "status.txt"), "130\n");
    const std::string err = read_file(dir.path / "err.txt");
    EXPECT_EQ(err.find_first_of("\r\x1b"), std::string::npos) << "no progress line without a terminal";
    const auto lines = split_lines(err);
    ASSERT_EQ(lines.size(), 1u) << err;
    EXPECT_EQ(lines[0].rfind("vantorel-report: interrupted after row ", 0), 0u) << lines[0];

    // The page opens with where the work stopped: in table 2 or later, before
    // the last; the tables up to it are on the page and none after it.
    const std::string page = read_file(dir.path / "vantorel-report.html");
    const size_t at = page.find("<body>\n<p class=\"problems\"><strong>Interrupted (Ctrl-C) after row ");
    ASSERT_NE(at, std::string::npos) << page.substr(0, 2000);
    int row = 0, table = 0;
    ASSERT_EQ(std::sscanf(page.c_str() + page.find("after row ", at), "after row %d of table %d", &row, &table), 2);
    EXPECT_GE(table, 2);
    EXPECT_LT(table, 8);
    EXPECT_NE(page.find("; the rows after it were not computed."), std::string::npos);
    EXPECT_EQ(count_of(page, "<section"), static_cast<size_t>(table));
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");

    // The CSV files of the tables up to it, whole but the last; none after.
    for (int t = 1; t <= 8; ++t) {
        char name[64];
        std::snprintf(name, sizeof name, "table-%02d-%s.csv", t, t % 2 ? "geometry" : "analysis");
        SCOPED_TRACE(name);
        if (t > table) {
            EXPECT_FALSE(fs::exists(dir.path / name));
            continue;
        }
        const auto rows = csv_rows(read_file(dir.path / name));
        const size_t expected = t % 2 ? 3 : t < table ? 2 : static_cast<size_t>(row);
        EXPECT_EQ(rows.size(), expected + 1);
        if (t % 2 == 0 && rows.size() > 1) {
            // The finished rows have their PO gain.
            EXPECT_FALSE(rows[1][8].empty());
        }
    }
    EXPECT_EQ(split_lines(read_file(dir.path / "out.txt")).size(), 1u);
}

// Output files of recorded sessions, whole or cut, given to vantorel-report:
// what it cannot use is named on standard error, one line each, and the
// rest is still reported.
#include <gtest/gtest.h>

#include <algorithm>

#include "report_files.h"

namespace {

std::string session_file(const std::string& name) { return read_file(std::string(SESSIONS_DIR) + "/" + name); }

// The text after the first n lines.
std::string without_lines(const std::string& text, int n) {
    size_t p = 0;
    for (int i = 0; i < n; ++i) p = text.find('\n', p) + 1;
    return text.substr(p);
}

struct RecordedCase {
    const char* name;
    std::string content;
    std::vector<std::string> said;  // lines on standard error, after "vantorel-report: vantorel.out: "
    bool only;                      // nothing else is said
    size_t sections;                // tables on the page
};

}  // namespace

TEST(RecordedFiles, WhatCannotBeUsedIsNamed) {
    const RecordedCase cases[] = {
        // Two tables whose ranges gave no rows: a geometry table of the
        // typical case (12 to 10 in steps of 1) and a frequency sweep (12 to
        // 10); the table with one row between them and the second sweep
        // line, whose range had a step of 0, are not named.
        {"empty ranges",
         session_file("warn-range-empty.out"),
         {"table 1 (geometry, line 2): has no rows", "table 3 (analysis, line 22): has no rows"},
         true,
         3},
        // The typical run's file without its first six lines: the blank
        // line, the geometry line and the three fixed-value lines, the blank
        // line before the heading.  The table is still read, its case told
        // by its heading and the width of its rows.
        {"heading without its header",
         without_lines(session_file("typical-run.out"), 6),
         {"line 1: column heading without the geometry and fixed-value lines before it"},
         false,
         2},
    };
    for (const RecordedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir.path / "vantorel.out", c.content);
        EXPECT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .out_file = "/dev/null"}).status, 0);
        const std::vector<std::string> errors = split_lines(read_file(dir.path / "errors.txt"));
        const std::string page = read_file(dir.path / "vantorel-report.html");
        for (const std::string& s : c.said) {
            EXPECT_EQ(std::count(errors.begin(), errors.end(), "vantorel-report: vantorel.out: " + s), 1) << s;
            EXPECT_NE(page.find(s), std::string::npos) << s;
        }
        if (c.only) {
            EXPECT_EQ(errors.size(), c.said.size());
        }
        EXPECT_EQ(count_of(page, "<section"), c.sections);
    }
}

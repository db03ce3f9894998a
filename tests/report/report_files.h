#pragma once
// The files the report tests work on: a run of vantorel that leaves its
// files for the report, the CSV files split into cells, and the test support
// (temporary directory, files, program runner, the typical geometry table).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "run_program.h"
#include "temp_dir.h"
#include "typical_geometry.h"

// Runs vantorel in dir with the keyboard input given; its console and error
// output stay in dir/console.txt and dir/errors.txt, next to vantorel.out.
// Returns its exit status.
inline int run_vantorel(const std::filesystem::path& dir, const std::string& keyboard) {
    return run_program(dir, {.program = VANTOREL_EXE, .input = keyboard}).status;
}

// The rows of a CSV file, each split into its cells.
inline std::vector<std::vector<std::string>> csv_rows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    // Fields between commas; a field in double quotes may hold commas, a
    // doubled quote is one quote.  An empty last field is kept.
    for (const std::string& line : split_lines(csv)) {
        std::vector<std::string> cells(1);
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                cells.back() += '"', ++i;
            else if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                cells.emplace_back();
            else
                cells.back() += c;
        }
        rows.push_back(cells);
    }
    return rows;
}

// A cell as a number; NaN for an empty cell.
inline double number(const std::string& s) { return s.empty() ? std::nan("") : std::stod(s); }

// The index of the column titled `title` in a CSV header (a failure of the
// test, and 0, when there is none).
inline size_t column(const std::vector<std::string>& header, const std::string& title) {
    for (size_t j = 0; j < header.size(); ++j)
        if (header[j] == title) return j;
    ADD_FAILURE() << "no column " << title;
    return 0;
}

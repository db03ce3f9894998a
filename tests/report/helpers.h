#pragma once
// Shared by the report tests: the test support (temporary directory, files,
// program runner) and a run of vantorel that leaves its files for the report.
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "run_program.h"
#include "temp_dir.h"

// Runs vantorel in dir with the keyboard input given; its console and error
// output stay in dir/console.txt and dir/errors.txt, next to vantorel.out.
// Returns its exit status.
inline int run_vantorel(const std::filesystem::path& dir, const std::string& keyboard) {
    return run_program(dir, {.program = VANTOREL_EXE, .input = keyboard}).status;
}

// The geometry table of the typical run: no-condition case 1, Cassegrain,
// DM 10..12 in steps of 1 with LM 1, LS 3 and a feed angle of 20 degrees.
inline const std::string TYPICAL_GEOMETRY =
    "\n"
    " Cassegrain geometry\n"
    " Main vertex to feed:            1.0000\n"
    " Feed to subreflector vertex:    3.0000\n"
    " Feed Half subtended angle:       20.00\n"
    "\n"
    "   Main     Focal   Subreflector  Subrefl.  Subrefl.  Total\n"
    " Diameter   Length    Diameter       A       Focal    Length\n"
    "  10.0000   5.0735      2.3173     0.9632    2.0368   4.1833\n"
    "  11.0000   4.9527      2.3456     1.0237    1.9763   4.2222\n"
    "  12.0000   4.8563      2.3746     1.0719    1.9281   4.2621\n";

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

// Composite Simpson rule with n (even) intervals.
inline double simpson(const std::function<double(double)>& f, double a, double b, int n = 20000) {
    double h = (b - a) / n, s = f(a) + f(b);
    for (int i = 1; i < n; ++i) s += f(a + i * h) * (i % 2 ? 4 : 2);
    return s * h / 3;
}

// The power pattern of the Gaussian feed, ((1 + cos t)/2)^2 exp(-q (1 - cos t)).
inline double gaussian_power(double q, double t) {
    double c = (1 + std::cos(t)) / 2;
    return c * c * std::exp(-q * (1 - std::cos(t)));
}

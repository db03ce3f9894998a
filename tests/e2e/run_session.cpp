/*
 * Runs the built program in a fresh temporary directory through run_program and gathers its
 * console, errors, status, output file and the scratch file's point count. Also compares two texts
 * line by line, reporting at most five differing lines and then any difference in line count.
 */
#include "run_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "run_program.h"
#include "temp_dir.h"

RunResult run_vantorel_with(const std::string& input, const std::string& setup, const std::string& pipe_to) {
    TempDir dir;
    const ProgramResult p =
        run_program(dir.path, {.program = VANTOREL_EXE, .input = input, .setup = setup, .pipe_to = pipe_to});
    RunResult r;
    r.console = p.out;
    r.errors = p.err;
    r.status = p.status;
    r.out_file = read_file(dir.path / "vantorel.out");
    // The point count of the last analysis step: a little-endian int32.
    const std::vector<unsigned char> b = file_bytes(dir.path / "subrf.cur");
    // A missing or shorter scratch file leaves scratch_points at -1; bytes 10 00 00 00 read as 16.
    if (b.size() >= 4)
        r.scratch_points = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                                     std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    return r;
}

void expect_same_lines(const std::string& what, const std::string& expected, const std::string& actual) {
    std::vector<std::string> e = split_lines(expected), a = split_lines(actual);
    size_t n = std::max(e.size(), a.size());
    int shown = 0;
    // Stops after five reports so that one shifted line does not flood the log.
    for (size_t i = 0; i < n && shown < 5; ++i) {
        // Past the end of the shorter text, its side reads "<missing>".
        std::string ei = i < e.size() ? e[i] : "<missing>";
        std::string ai = i < a.size() ? a[i] : "<missing>";
        if (ei != ai) {
            ADD_FAILURE() << what << " line " << (i + 1) << "\n expected: [" << ei << "]\n   actual: [" << ai << "]";
            ++shown;
        }
    }
    EXPECT_EQ(e.size(), a.size()) << what << ": number of lines";
}

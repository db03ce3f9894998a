#pragma once
#include <string>
#include <vector>

// Runs the built vantorel in a fresh temporary directory with the given
// keyboard input and collects what it leaves behind.
struct RunResult {
    std::string console;   // standard output
    std::string errors;    // standard error
    std::string out_file;  // vantorel.out ("" when absent)
    int status = -1;       // exit status
    std::string dir;       // the temporary directory (removed by the destructor of TempDir users)
    long scratch_points = -1;  // word 1 of subrf.cur's header record (-1 when there is no such file)
};

// setup, when given, runs in the directory before the program (a shell
// command line, for example to make vantorel.out unwritable).
RunResult run_vantorel_with(const std::string& input, const std::string& setup = "",
                            const std::string& pipe_to = "");

std::string read_file(const std::string& path);
std::vector<std::string> split_lines(const std::string& text);

// Compares two texts line by line, reporting the first lines that differ.
void expect_same_lines(const std::string& what, const std::string& expected, const std::string& actual);

#pragma once
#include <string>

#include "files.h"

// Runs the built vantorel in a fresh temporary directory with the given
// keyboard input and collects what it leaves behind.
struct RunResult {
    std::string console;       // standard output
    std::string errors;        // standard error
    std::string out_file;      // vantorel.out ("" when absent)
    int status = -1;           // exit status
    long scratch_points = -1;  // word 1 of subrf.cur's header record (-1 when there is no such file)
};

// setup, when given, runs in the directory before the program (a shell
// command line, for example to make vantorel.out unwritable); pipe_to, when
// given, reads the program's standard output.
RunResult run_vantorel_with(const std::string& input, const std::string& setup = "", const std::string& pipe_to = "");

// Compares two texts line by line, reporting the first lines that differ.
void expect_same_lines(const std::string& what, const std::string& expected, const std::string& actual);

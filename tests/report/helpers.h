#pragma once
// Shared by the report tests: the test support (temporary directory, files,
// program runner) and a run of vantorel that leaves its files for the report.
#include <filesystem>
#include <string>

#include "files.h"
#include "run_program.h"
#include "temp_dir.h"

// Runs vantorel in dir with the keyboard input given; its console and error
// output stay in dir/console.txt and dir/errors.txt, next to vantorel.out.
// Returns its exit status.
inline int run_vantorel(const std::filesystem::path& dir, const std::string& keyboard) {
    return run_program(dir, {.program = VANTOREL_EXE, .input = keyboard}).status;
}

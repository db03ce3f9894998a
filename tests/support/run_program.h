#pragma once
// Running the built programs (and other commands) through the shell.
#include <filesystem>
#include <string>

// A path in single quotes for the shell.
std::string shell_quoted(const std::filesystem::path& path);

// Runs a shell command line; returns its exit status (-1 when it did not
// exit normally).
int run_shell(const std::string& command);

// One run of a built program in a directory.
struct ProgramRun {
    std::string program{};                 // path of the program
    std::string args{};                    // its arguments, as the shell reads them
    std::string input{};                   // standard input
    std::string setup{};                   // shell commands run in the directory first, if any
    std::string pipe_to{};                 // a shell command that reads standard output, if any
    std::string out_file = "console.txt";  // where standard output (or the pipe's) goes, in the directory
    std::string err_file = "errors.txt";   // where standard error goes, in the directory
};

// What the run left: its exit status (-1 when it did not run) and the two
// files of its output.
struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program in dir with the input given (kept in dir/input.txt).
ProgramResult run_program(const std::filesystem::path& dir, const ProgramRun& run);

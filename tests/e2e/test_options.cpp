// Options are answered before anything is opened: an existing vantorel.out
// and subrf.cur stay as they were, and none is created.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files.h"
#include "run_program.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs `program args` in dir with a keyboard script that, were the options
// ignored, would run a whole table and replace vantorel.out.  The run's own
// files (input, screen, errors, status) are taken away afterwards.
ProgramResult run_in(const fs::path& dir, const std::string& program, const std::string& args) {
    ProgramRun run;
    run.program = program;
    run.args = args;
    run.input = "1\n1\n-1\n1\n1\n3\n20\n10,12,1\nno\n0\n0\n";
    ProgramResult r = run_program(dir, run);
    for (const char* f : {"input.txt", "console.txt", "errors.txt", "status.txt"}) fs::remove(dir / f);
    return r;
}

const struct OptionCase {
    const char* args;
    int status;
    const char* stdout_start;  // "" when standard output stays empty
    const char* stderr_start;
} VANTOREL_OPTIONS[] = {
    {"--help", 0, "usage: vantorel ", ""},
    {"-h", 0, "usage: vantorel ", ""},
    {"--version", 0, "vantorel " VANTOREL_VERSION, ""},
    {"-V", 0, "vantorel " VANTOREL_VERSION, ""},
    // A bad command line: what is wrong, then where to look, as GNU tools say it.
    {"--bogus", 2, "", "vantorel: unrecognized option '--bogus'\nTry 'vantorel --help' for more information.\n"},
    {"-x", 2, "", "vantorel: invalid option -- 'x'\nTry 'vantorel --help' for more information.\n"},
    {"answers.txt", 2, "", "vantorel: unexpected argument 'answers.txt' (the answers are read from standard input: "
                           "vantorel < answers.txt)\nTry 'vantorel --help' for more information.\n"},
    {"--help --version", 2, "", "vantorel: give either --help or --version\nTry 'vantorel --help' for more"},
    {"-", 2, "", "vantorel: unexpected argument '-' "},
    {"-o", 2, "", "vantorel: option '-o' requires an argument\nTry 'vantorel --help' for more information.\n"},
    {"--output", 2, "", "vantorel: option '--output' requires an argument\nTry 'vantorel --help'"},
    {"-o tables.txt --bogus", 2, "", "vantorel: unrecognized option '--bogus'\nTry 'vantorel --help'"},
};

TEST(Options, LeaveAnExistingOutputAndScratchFileUntouched) {
    for (const OptionCase& c : VANTOREL_OPTIONS) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        write_file(dir.path / "vantorel.out", "results of an earlier run\n");
        write_file(dir.path / "subrf.cur", std::string(76, '\x01'));
        const auto out_time = fs::last_write_time(dir.path / "vantorel.out");
        const auto cur_time = fs::last_write_time(dir.path / "subrf.cur");
        ProgramResult o = run_in(dir.path, VANTOREL_EXE, c.args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out.rfind(c.stdout_start, 0), 0u) << o.out;
        if (*c.stdout_start == '\0') {
            EXPECT_EQ(o.out, "");
        }
        EXPECT_EQ(o.err.rfind(c.stderr_start, 0), 0u) << o.err;
        if (c.status == 2) {
            const std::string try_help = "Try 'vantorel --help' for more information.\n";
            EXPECT_TRUE(o.err.ends_with(try_help)) << o.err;
            EXPECT_EQ(split_lines(o.err).size(), 2u) << o.err;
        }
        EXPECT_EQ(read_file(dir.path / "vantorel.out"), "results of an earlier run\n");
        EXPECT_EQ(read_file(dir.path / "subrf.cur"), std::string(76, '\x01'));
        EXPECT_EQ(fs::last_write_time(dir.path / "vantorel.out"), out_time);
        EXPECT_EQ(fs::last_write_time(dir.path / "subrf.cur"), cur_time);
    }
}

TEST(Options, CreateNoFile) {
    for (const OptionCase& c : VANTOREL_OPTIONS) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        run_in(dir.path, VANTOREL_EXE, c.args);
        EXPECT_TRUE(fs::is_empty(dir.path));
    }
}

TEST(Options, HelpNamesTheFilesTheStatusesAndTheManual) {
    TempDir dir;
    ProgramResult o = run_in(dir.path, VANTOREL_EXE, "--help");
    for (const char* part : {"vantorel.out", "subrf.cur", "vantorel < answers.txt", "Exit status", "man vantorel"})
        EXPECT_NE(o.out.find(part), std::string::npos) << part;
}

TEST(Options, ReportHelpListsEveryOptionAndVersionPrintsTheVersion) {
    TempDir dir;
    ProgramResult help = run_in(dir.path, VANTOREL_REPORT_EXE, "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"FILE", "-o DIR", "--edge-taper DB", "--feed BW,LEVEL", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    for (const char* args : {"--version", "-V"}) {
        ProgramResult v = run_in(dir.path, VANTOREL_REPORT_EXE, args);
        EXPECT_EQ(v.status, 0);
        EXPECT_EQ(v.out.rfind("vantorel-report " VANTOREL_VERSION, 0), 0u) << v.out;
    }
    // A bad option: its line, then where to look.
    ProgramResult bogus = run_in(dir.path, VANTOREL_REPORT_EXE, "--bogus");
    EXPECT_EQ(bogus.status, 2);
    EXPECT_EQ(bogus.err,
              "vantorel-report: unrecognized option '--bogus'\nTry 'vantorel-report --help' for more information.\n");
    // None writes a page nor a CSV file.
    EXPECT_TRUE(fs::is_empty(dir.path));
}

}  // namespace

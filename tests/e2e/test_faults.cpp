// Bad input and unwritable files end the run with one clear line on
// standard error, a non-zero status, and vantorel.out holding every line
// written before the fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "run_program.h"
#include "run_session.h"
#include "temp_dir.h"
#include "typical_geometry.h"

namespace {

// Case 1, DM stepped 10..10 with LM 1, LS 3, TE 20 (Cassegrain): the file
// holds this table before any later fault.
const char* const ONE_TABLE_IN = "1\n1\n-1\n1\n1\n3\n20\n10,10,1\n";
const std::string ONE_TABLE_OUT = TYPICAL_GEOMETRY_HEADER + TYPICAL_GEOMETRY_ROWS[0];

struct Fault {
    const char* what;
    std::string input;
    const char* out_file;      // expected vantorel.out
    const char* message_part;  // must appear in the one-line message
};

TEST(Faults, BadOrMissingInputEndsTheRunAndKeepsTheFile) {
    const Fault faults[] = {
        {"a word for the blockage choice", "one\n", "", "input line 1: expected a whole number, found \"one\""},
        {"a real where a menu choice is expected", "1.5\n", "", "input line 1: expected a whole number"},
        {"a word for the type", "1\n1\nCassegrain\n", "", "input line 3: expected a number, found \"Cassegrain\""},
        {"end of input at the case number", "1\n", "", "input ended after line 1: expected a whole number"},
        {"end of input in the middle of the range", "1\n1\n-1\n1\n1\n3\n20\n10\n12\n", "",
         "input ended after line 9: expected three numbers"},
        {"a word in the middle of the range", "1\n1\n-1\n1\n1\n3\n20\n10, twelve, 1\n", "",
         "input line 8: expected a number, found \"twelve\""},
        {"end of input at the yes/no answer", ONE_TABLE_IN, ONE_TABLE_OUT.c_str(),
         "input ended after line 8: expected an answer"},
        {"end of input at the single value", std::string(ONE_TABLE_IN) + "yes\n", ONE_TABLE_OUT.c_str(),
         "input ended after line 9: expected a number"},
        {"a word at the Vary menu after a table", std::string(ONE_TABLE_IN) + "no\nstop\n", ONE_TABLE_OUT.c_str(),
         "input line 10: expected a whole number, found \"stop\""},
        {"a menu choice too large for a whole number", "99999999999\n", "", "expected a whole number within range"},
        // A NUL byte is not a separator: the token is not a number, and the
        // report shows it as one readable line.
        {"a NUL byte after a menu choice", std::string("1\0\n", 3), "",
         "input line 1: expected a whole number, found \"1?\""},
        {"a NUL byte inside a range value",
         std::string(ONE_TABLE_IN).substr(0, 16) + std::string("10,1\0"
                                                               "0,1\n",
                                                               9),
         "", "input line 8: expected a number, found \"1?0\""},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        RunResult r = run_vantorel_with(f.input);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.errors.find(f.message_part), std::string::npos) << r.errors;
        EXPECT_EQ(split_lines(r.errors).size(), 1u) << r.errors;
        EXPECT_EQ(r.errors.rfind("vantorel: ", 0), 0u) << r.errors;
        EXPECT_EQ(r.out_file, f.out_file);
    }
}

// The end of the input at the blockage prompt stops the run as the answer 0
// does: status 0, no report, the prompt line ended, the file complete.
TEST(Faults, EndOfInputAtTheBlockagePromptStopsTheRun) {
    const std::string blockage_prompt = " Enter blockage: 0 stop, 1 No condition, 2 Minimum blockage ";
    const struct {
        const char* what;
        std::string input;
        const char* out_file;
    } cases[] = {
        {"no input at all", "", ""},
        {"only blank lines", "\n\n", ""},
        {"after a table and the Vary menu's 0", std::string(ONE_TABLE_IN) + "no\n0\n", ONE_TABLE_OUT.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = run_vantorel_with(c.input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.errors, "");
        EXPECT_EQ(r.out_file, c.out_file);
        ASSERT_GE(r.console.size(), blockage_prompt.size() + 1);
        EXPECT_EQ(r.console.substr(r.console.size() - blockage_prompt.size() - 1), blockage_prompt + "\n");
    }
    // The answer 0 itself leaves the prompt line as it is.
    EXPECT_EQ(run_vantorel_with("0\n").console, blockage_prompt);
}

// The results of the run before stay in vantorel.out until this run writes
// its first line there: a run that stops, fails or leaves before any table
// keeps them.
TEST(Faults, RunThatWritesNothingKeepsTheOutputFile) {
    // Longer than ONE_TABLE_OUT, so that a file not emptied would show.
    const std::string earlier = "tables of an earlier run\n" + std::string(2000, '-') + "\n";
    const std::string setup =
        "echo 'tables of an earlier run' > vantorel.out && head -c 2000 /dev/zero | tr '\\0' - >> vantorel.out && "
        "echo >> vantorel.out";
    const struct {
        const char* what;
        std::string input;
        int status;
    } cases[] = {
        {"no input at all", "", 0},
        {"0 at the blockage prompt", "0\n", 0},
        {"a word at the case prompt", "1\none\n", 2},
        {"the input ending in the middle of a design", "1\n1\n-1\n1\n1\n3\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const ProgramResult p = run_program(dir.path, {.program = VANTOREL_EXE, .input = c.input, .setup = setup});
        EXPECT_EQ(p.status, c.status) << p.err;
        EXPECT_EQ(read_file(dir.path / "vantorel.out"), earlier);
        // Nothing to keep aside: no backup is made.
        EXPECT_FALSE(std::filesystem::exists(dir.path / "vantorel.out~"));
    }
}

// The first line a run writes sets the results of the run before aside in
// FILE~ (one backup: an older one is replaced) and starts a new FILE.  A
// script is told nothing (its standard error keeps to warnings); an empty
// file or a device has nothing to keep.
TEST(Faults, ResultsOfTheRunBeforeAreKeptBesideTheNewOnes) {
    const std::string input = std::string(ONE_TABLE_IN) + "no\n0\n0\n";
    const struct {
        const char* what;
        const char* args;
        const char* file;          // the output file
        const char* earlier;       // its content before the run
        const char* older_backup;  // FILE~ before the run (nullptr: none)
    } cases[] = {
        {"vantorel.out of an earlier run", "", "vantorel.out", "five analyses\n", nullptr},
        {"an older backup too", "", "vantorel.out", "five analyses\n", "older results\n"},
        {"-o FILE", "-o tables.txt", "tables.txt", "five analyses\n", "older results\n"},
        {"an empty file", "", "vantorel.out", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::filesystem::path file = dir.path / c.file, backup = dir.path / (std::string(c.file) + "~");
        write_file(file, c.earlier);
        if (c.older_backup != nullptr) write_file(backup, c.older_backup);
        const ProgramResult p = run_program(dir.path, {.program = VANTOREL_EXE, .args = c.args, .input = input});
        EXPECT_EQ(p.status, 0) << p.err;
        EXPECT_EQ(p.err, "");
        EXPECT_EQ(read_file(file), ONE_TABLE_OUT);
        if (*c.earlier != '\0')
            EXPECT_EQ(read_file(backup), c.earlier);
        else
            EXPECT_FALSE(std::filesystem::exists(backup));
    }
    // Written to a device, nothing is renamed.
    {
        TempDir dir;
        const ProgramResult p =
            run_program(dir.path, {.program = VANTOREL_EXE, .args = "-o /dev/null", .input = input});
        EXPECT_EQ(p.status, 0) << p.err;
        EXPECT_FALSE(std::filesystem::exists("/dev/null~"));
    }
    // Through a symbolic link the link stays, and the file it points to
    // takes the new results, as it always did.
    TempDir dir;
    write_file(dir.path / "results.txt", "five analyses\n");
    const ProgramResult p =
        run_program(dir.path, {.program = VANTOREL_EXE, .input = input, .setup = "ln -s results.txt vantorel.out"});
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "vantorel.out"));
    EXPECT_EQ(read_file(dir.path / "results.txt"), ONE_TABLE_OUT);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "vantorel.out~"));
}

// When the results of the run before cannot be set aside (here a directory
// holding a file stands where the backup goes), the run ends before its
// first line reaches the file: status 3, one line, both left as they were.
TEST(Faults, ResultsThatCannotBeKeptStopTheRunBeforeAnyWrite) {
    TempDir dir;
    write_file(dir.path / "vantorel.out", "five analyses\n");
    std::filesystem::create_directory(dir.path / "vantorel.out~");
    write_file(dir.path / "vantorel.out~" / "inside", "x\n");
    const ProgramResult p =
        run_program(dir.path, {.program = VANTOREL_EXE, .input = std::string(ONE_TABLE_IN) + "no\n0\n0\n"});
    EXPECT_EQ(p.status, 3);
    EXPECT_EQ(p.err, "vantorel: cannot keep vantorel.out~: Is a directory\n");
    EXPECT_EQ(read_file(dir.path / "vantorel.out"), "five analyses\n");
    EXPECT_EQ(read_file(dir.path / "vantorel.out~" / "inside"), "x\n");
}

// A new output file may be read by everyone the umask allows: under umask
// 022 it is rw-r--r--, as for any file a program creates, whether it is the
// first or replaces (after the backup) the results of an earlier run.
TEST(Faults, NewOutputFileTakesTheUmask) {
    for (const char* setup : {"umask 022", "umask 022 && echo earlier > vantorel.out", "umask 077"}) {
        SCOPED_TRACE(setup);
        TempDir dir;
        const ProgramResult p = run_program(
            dir.path, {.program = VANTOREL_EXE, .input = std::string(ONE_TABLE_IN) + "no\n0\n0\n", .setup = setup});
        ASSERT_EQ(p.status, 0) << p.err;
        const auto perms = std::filesystem::status(dir.path / "vantorel.out").permissions();
        const auto expected =
            std::string(setup).starts_with("umask 077") ? std::filesystem::perms(0600) : std::filesystem::perms(0644);
        EXPECT_EQ(perms, expected) << std::oct << static_cast<unsigned>(perms);
    }
}

// -o FILE and --output FILE write the tables to FILE: the screen is the same
// as without, vantorel.out is not touched, and the messages name FILE.
TEST(Faults, OutputOptionWritesTheTablesElsewhere) {
    const std::string input = std::string(ONE_TABLE_IN) + "no\n0\n0\n";
    const RunResult plain = run_vantorel_with(input);
    for (const char* args : {"-o tables.txt", "--output tables.txt", "--output=tables.txt"}) {
        SCOPED_TRACE(args);
        TempDir dir;
        write_file(dir.path / "vantorel.out", "earlier\n");
        const ProgramResult p = run_program(dir.path, {.program = VANTOREL_EXE, .args = args, .input = input});
        EXPECT_EQ(p.status, 0) << p.err;
        EXPECT_EQ(p.out, plain.console);
        EXPECT_EQ(read_file(dir.path / "tables.txt"), ONE_TABLE_OUT);
        EXPECT_EQ(read_file(dir.path / "vantorel.out"), "earlier\n");
    }
    const struct {
        const char* args;
        const char* error;
    } faults[] = {
        {"-o missing/tables.txt", "vantorel: cannot create missing/tables.txt: No such file or directory\n"},
        {"-o /dev/full", "vantorel: cannot write /dev/full\n"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.args);
        TempDir dir;
        const ProgramResult p = run_program(dir.path, {.program = VANTOREL_EXE, .args = f.args, .input = input});
        EXPECT_EQ(p.status, 3);
        EXPECT_EQ(p.err, f.error);
    }
}

struct FileFault {
    const char* what;
    const char* setup;  // shell commands run in the directory first
    const char* message_part;
};

// Nothing is asked before vantorel.out is open: the run ends at once.
TEST(Faults, OutputFileThatCannotBeCreated) {
    const FileFault faults[] = {
        {"a directory in the way", "mkdir vantorel.out", "cannot create vantorel.out: Is a directory"},
        // The harness's own files exist beforehand, so that only the new
        // vantorel.out needs the directory to be writable.
        {"a read-only directory", "touch console.txt errors.txt status.txt && chmod a-w .",
         "cannot create vantorel.out: Permission denied"},
    };
    for (const FileFault& f : faults) {
        SCOPED_TRACE(f.what);
        if (geteuid() == 0 && std::string(f.what) == "a read-only directory") {
            continue;  // root may write into a read-only directory: the directory in the way stands for it
        }
        RunResult r = run_vantorel_with("0\n", f.setup);
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.errors, std::string("vantorel: ") + f.message_part + "\n");
        EXPECT_EQ(r.console, "");
    }
}

// One analysis step of the design of ONE_TABLE_IN at 10 GHz (sweep kind 3,
// edge taper 10 to 10): the file holds the table, the echo line, the unit,
// the frequency and the sweep header when the step opens the scratch file.
const std::string ANALYSIS_IN = std::string(ONE_TABLE_IN) + "yes\n10\n1\n3\n10\n10,10,1\n0\n0\n0\n";
const std::string ANALYSIS_OUT_BEFORE_STEP = ONE_TABLE_OUT +
                                             " Main reflector diameter:   10.0000\n"
                                             " Length units: in.\n"
                                             " Frequency (GHz):   10.00000\n"
                                             "\n"
                                             " Edge Taper PO Rtn Ls GO Rtn Ls  Gain dB\n"
                                             "\n";

TEST(Faults, OutputFileThatCannotBeWritten) {
    // vantorel.out opens but every write fails (a full disk): the first
    // line that reaches the file ends the run with a message.
    RunResult r = run_vantorel_with(ONE_TABLE_IN, "ln -s /dev/full vantorel.out");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.errors, "vantorel: cannot write vantorel.out\n");
}

TEST(Faults, ScratchFileThatCannotBeOpenedOrWritten) {
    const FileFault faults[] = {
        {"a directory in the way", "mkdir subrf.cur", "scratch file subrf.cur: cannot open: Is a directory"},
        {"a device that refuses writes", "ln -s /dev/full subrf.cur",
         "scratch file subrf.cur: write failed: No space left on device"},
    };
    for (const FileFault& f : faults) {
        SCOPED_TRACE(f.what);
        RunResult r = run_vantorel_with(ANALYSIS_IN, f.setup);
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.errors, std::string("vantorel: ") + f.message_part + "\n");
        EXPECT_EQ(r.out_file, ANALYSIS_OUT_BEFORE_STEP);
        // The screen, too, ends with the sweep header and no row.
        const std::string tail = " Enter edge taper dB start,stop,step \n Edge Taper PO Rtn Ls GO Rtn Ls  Gain dB\n\n";
        ASSERT_GE(r.console.size(), tail.size());
        EXPECT_EQ(r.console.substr(r.console.size() - tail.size()), tail);
    }
}

TEST(Faults, ScreenClosedByTheReaderOfAPipe) {
    // DM from 10 in steps of 0.25 to 2510: 10001 rows (about 600 kB), of
    // which the reader of the pipe takes the first 20000 bytes and goes away.
    const std::string input = "1\n1\n-1\n1\n1\n3\n20\n10,2510,0.25\nno\n0\n0\n";
    RunResult r = run_vantorel_with(input, "", "head -c 20000");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.errors, "vantorel: cannot write to standard output\n");
    ASSERT_EQ(r.console.size(), 20000u);

    // vantorel.out: the header, the headings and the first row of
    // ONE_TABLE_OUT (DM 10), then whole rows with DM rising by 0.25 each,
    // none missing, ending before the last row.
    const std::vector<std::string> head = split_lines(ONE_TABLE_OUT), file = split_lines(r.out_file);
    ASSERT_GE(file.size(), head.size());
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(file[i], head[i]) << "line " << i + 1;
    const std::vector<std::string> rows(file.begin() + static_cast<long>(head.size()) - 1, file.end());
    EXPECT_LT(rows.size(), 10001u);
    EXPECT_EQ(r.out_file.back(), '\n');
    for (size_t k = 0; k < rows.size(); ++k) {
        char dm[16];
        std::snprintf(dm, sizeof dm, "%9.4f", 10.0 + 0.25 * static_cast<double>(k));
        ASSERT_EQ(rows[k].size(), 60u) << "row " << k + 1;
        ASSERT_EQ(rows[k].substr(0, 9), dm) << "row " << k + 1;
    }

    // Every whole row that reached the screen is in the file.
    const std::string heading = " Diameter   Length    Diameter       A       Focal    Length\n";
    const size_t at = r.console.find(heading);
    ASSERT_NE(at, std::string::npos);
    std::vector<std::string> shown = split_lines(r.console.substr(at + heading.size()));
    shown.pop_back();  // cut off by the reader
    ASSERT_GT(shown.size(), 100u);
    ASSERT_LE(shown.size(), rows.size());
    for (size_t k = 0; k < shown.size(); ++k) ASSERT_EQ(shown[k], rows[k]) << "row " << k + 1;
}

TEST(Faults, NumbersInAnyFreeFormLayout) {
    // Blanks, commas, several lines and a D exponent are all one range;
    // what follows the last number on its line is dropped.
    RunResult r = run_vantorel_with("  1 , 5\n1\n-1\n1\n1\n3\n20\n\n 1.0D1 ,\n\n10. 1 rest of line\nno\n0\n0\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.out_file, ONE_TABLE_OUT);
}

}  // namespace

// Bad input and unwritable files end the run with one clear line on
// standard error, a non-zero status, and vantorel.out holding every line
// written before the fault.
#include <gtest/gtest.h>

#include "run_session.h"

namespace {

// Case 1, DM stepped 10..10 with LM 1, LS 3, TE 20 (Cassegrain): the file
// holds this table before any later fault.
const char* const ONE_TABLE_IN = "1\n1\n-1\n1\n1\n3\n20\n10,10,1\n";
const char* const ONE_TABLE_OUT =
    "\n"
    " Cassegrain geometry\n"
    " Main vertex to feed:            1.0000\n"
    " Feed to subreflector vertex:    3.0000\n"
    " Feed Half subtended angle:       20.00\n"
    "\n"
    "   Main     Focal   Subreflector  Subrefl.  Subrefl.  Total\n"
    " Diameter   Length    Diameter       A       Focal    Length\n"
    "  10.0000   5.0735      2.3173     0.9632    2.0368   4.1833\n";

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
        {"end of input at the first prompt", "", "", "input ended after line 0 where a whole number was expected"},
        {"end of input in the middle of the range", "1\n1\n-1\n1\n1\n3\n20\n10\n12\n", "",
         "input ended after line 9 where three numbers was expected"},
        {"a word in the middle of the range", "1\n1\n-1\n1\n1\n3\n20\n10, twelve, 1\n", "",
         "input line 8: expected a number, found \"twelve\""},
        {"end of input at the yes/no answer", ONE_TABLE_IN, ONE_TABLE_OUT, "where an answer was expected"},
        {"end of input at the single value", std::string(ONE_TABLE_IN) + "yes\n", ONE_TABLE_OUT,
         "input ended after line 9 where a number was expected"},
        {"a word at the Vary menu after a table", std::string(ONE_TABLE_IN) + "no\nstop\n", ONE_TABLE_OUT,
         "input line 10: expected a whole number, found \"stop\""},
        {"a menu choice too large for a whole number", "99999999999\n", "", "expected a whole number within range"},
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

TEST(Faults, OutputFileThatCannotBeCreated) {
    // A directory in the way of vantorel.out.
    RunResult r = run_vantorel_with("0\n", "mkdir vantorel.out");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.errors.find("cannot create vantorel.out"), std::string::npos) << r.errors;
}

TEST(Faults, NumbersInAnyFreeFormLayout) {
    // Blanks, commas, several lines and a D exponent are all one range;
    // what follows the last number on its line is dropped.
    RunResult r = run_vantorel_with("  1 , 5\n1\n-1\n1\n1\n3\n20\n\n 1.0D1 ,\n\n10. 1 rest of line\nno\n0\n0\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.out_file, ONE_TABLE_OUT);
}

}  // namespace

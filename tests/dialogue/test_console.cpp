// The console layer on its own: fixed-point fields at the edges of their
// width, whole numbers at the edges of their range, and the two ways of
// reading answers: a script, which a bad answer ends, and a person at a
// terminal, who is asked again.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/console.h"

namespace {

TEST(Fixed, FieldsAtTheEdgeOfTheirWidth) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int w, d;
        const char* shown;
    } cases[] = {
        {12.345f, 6, 3, "12.345"},                              // the text exactly fills the field: printed
        {-12.345f, 7, 3, "-12.345"},                            // likewise with a sign
        {123.456f, 6, 3, "******"},                             // one character too many: asterisks
        {-12.345f, 6, 3, "******"},   {0.5f, 4, 2, "0.50"},     // the 0 before the point counts
        {0.5f, 3, 2, "***"},          {inf, 8, 2, "Infinity"},  // the long word exactly fits
        {inf, 7, 2, "    Inf"},                                 // one short: the short word
        {-inf, 9, 2, "-Infinity"},    {-inf, 8, 2, "    -Inf"},    {-inf, 3, 2, "***"},  // not even the short word fits
        {std::nanf(""), 3, 2, "NaN"}, {std::nanf(""), 2, 2, "**"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " w=" + std::to_string(c.w));
        EXPECT_EQ(fixed(c.value, c.w, c.d), c.shown);
    }
}

// A console reading a script.
struct Scripted {
    std::istringstream in;
    std::ostringstream out, file, err;
    Console c{in, out, file};
    explicit Scripted(const std::string& text) : in(text) {}
};

TEST(ScriptedInput, WholeNumbersAtTheEdgesOfTheirRange) {
    const struct {
        const char* typed;
        long long value;  // expected value, or 0 with error set
        const char* error;
    } cases[] = {
        {"-2147483648", -2147483648LL, nullptr},
        {"2147483647", 2147483647LL, nullptr},
        {"+7", 7, nullptr},
        {"-2147483649", 0, "input line 1: expected a whole number within range, found \"-2147483649\""},
        {"2147483648", 0, "input line 1: expected a whole number within range, found \"2147483648\""},
        {"-", 0, "input line 1: expected a whole number, found \"-\""},
        {"1e3", 0, "input line 1: expected a whole number, found \"1e3\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Scripted s(std::string(c.typed) + "\n");
        if (c.error == nullptr) {
            EXPECT_EQ(read_int(s.c), c.value);
        } else {
            try {
                read_int(s.c);
                ADD_FAILURE() << "accepted";
            } catch (const InputError& e) {
                EXPECT_STREQ(e.what(), c.error);
            }
        }
    }
}

TEST(ScriptedInput, PromptsGoToTheScreenAndTheEndOfInputIsReported) {
    Scripted s("\n");
    prompt(s.c, " Enter case ");
    EXPECT_EQ(s.out.str(), " Enter case ");
    // A blank line gives nothing; then the input ends.
    EXPECT_FALSE(read_int_or_end(s.c).has_value());
    float r[3];
    try {
        read_reals(s.c, r, 3);
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "input ended after line 1: expected three numbers");
    }
    EXPECT_EQ(s.out.str(), " Enter case ");  // no line end added in a script
}

// A person at a terminal, typing the given lines; records the prompt shown
// before each line read.
struct AtTerminal {
    std::istringstream in;  // never read
    std::ostringstream out, file, err;
    std::vector<std::string> typed;
    std::vector<std::string> shown;  // prompt shown for each line read
    std::vector<AnswerKind> kinds;   // what each line read was asked as
    size_t next = 0;
    Console c{in, out, file};
    explicit AtTerminal(std::vector<std::string> lines) : typed(std::move(lines)) {
        c.err = &err;
        c.terminal = [this](const std::string& p, AnswerKind kind, std::string& line) {
            shown.push_back(p);
            kinds.push_back(kind);
            if (next >= typed.size()) return false;
            line = typed[next++];
            return true;
        };
    }
};

TEST(TerminalInput, ABadTokenIsReportedAndThePromptAsksAgain) {
    AtTerminal t({"10, 12", "twelve 1", "11,13,2"});
    con_line(t.c, " menu line above the prompt");
    prompt(t.c, " Enter diameter  start,stop,step ");
    float r[3] = {0, 0, 0};
    read_reals(t.c, r, 3);
    // 10 and 12 of the first line are dropped with the bad line.
    EXPECT_EQ(r[0], 11.0f);
    EXPECT_EQ(r[1], 13.0f);
    EXPECT_EQ(r[2], 2.0f);
    // The prompt is shown by the line reader: again after the bad line, the
    // short continuation prompt on the line that continues the read, and
    // never the menu line.
    const std::vector<std::string> shown = {" Enter diameter  start,stop,step ", "> ",
                                            " Enter diameter  start,stop,step "};
    EXPECT_EQ(t.shown, shown);
    EXPECT_EQ(t.out.str(), " menu line above the prompt\n");
    EXPECT_EQ(t.err.str(), "vantorel: expected a number, found \"twelve\"\n");
    EXPECT_EQ(t.file.str(), "");
}

TEST(TerminalInput, MenuChoicesOutOfRangeAreAskedAgain) {
    AtTerminal t({"1.5", "99999999999", "", "-2147483648"});
    prompt(t.c, " Enter case ");
    EXPECT_EQ(read_int(t.c), -2147483648LL);
    EXPECT_EQ(t.err.str(),
              "vantorel: expected a whole number, found \"1.5\"\n"
              "vantorel: expected a whole number within range, found \"99999999999\"\n");
    // A blank line is no answer and not an error: the prompt shows again.
    const std::vector<std::string> shown = {" Enter case ", " Enter case ", " Enter case ", " Enter case "};
    EXPECT_EQ(t.shown, shown);
}

// Ctrl-D at a terminal is the person leaving, at any prompt: no error.
TEST(TerminalInput, TheEndOfInputIsThePersonLeaving) {
    AtTerminal t({});
    prompt(t.c, " Enter blockage: 0 stop, 1 No condition, 2 Minimum blockage ");
    EXPECT_FALSE(read_int_or_end(t.c).has_value());
    prompt(t.c, " Feed reflection coefficient? ");
    EXPECT_THROW(read_text(t.c), UserLeft);
    prompt(t.c, " Enter diameter  start,stop,step ");
    float r[3];
    EXPECT_THROW(read_reals(t.c, r, 3), UserLeft);
    EXPECT_EQ(t.err.str(), "");
    EXPECT_EQ(t.out.str(), "");
}

// A menu answer outside the choices: at a terminal reported with the
// choices and asked again under the same prompt; in a script taken, with a
// warning that names the input line.
TEST(MenuChoice, AskedAgainAtATerminalTakenWithAWarningInAScript) {
    const Menu blockage{0, 2, "blockage", "the prompt comes back"};
    AtTerminal t({"3", "-1", "2"});
    prompt(t.c, " Enter blockage ");
    EXPECT_EQ(read_choice(t.c, blockage), 2);
    EXPECT_EQ(t.err.str(), "vantorel: expected 0, 1 or 2, found \"3\"\nvantorel: expected 0, 1 or 2, found \"-1\"\n");
    EXPECT_EQ(t.shown, std::vector<std::string>(3, " Enter blockage "));

    Scripted s("1\n7\n");
    s.c.err = &s.err;
    EXPECT_EQ(read_choice(s.c, {1, 5, "unit", "lengths are taken as metres"}), 1);
    EXPECT_EQ(read_choice(s.c, {1, 5, "unit", "lengths are taken as metres"}), 7);
    EXPECT_EQ(s.err.str(), "vantorel: warning: input line 2: unit 7 is not 1 to 5: lengths are taken as metres\n");

    // The choices as a reader is told them.
    EXPECT_EQ(choices_text({1, 2, "", ""}), "1 or 2");
    EXPECT_EQ(choices_text({0, 3, "", ""}), "0, 1, 2 or 3");
    EXPECT_EQ(choices_text({1, 7, "", ""}), "1 to 7");
}

// A yes/no line with none of y, s, d, j or n among its first 20 characters
// says nothing: at a terminal it is asked again, a script's is taken (and
// read as no by the dialogue).
TEST(YesNo, ALineThatSaysNeitherIsAskedAgainAtATerminal) {
    const auto says_something = [](const std::string& line) { return line.find_first_of("yYsSdDjJnN") < 20; };
    AtTerminal t({"ok", "hmm", "", "no thanks"});
    prompt(t.c, " Feed reflection coefficient? ");
    EXPECT_EQ(read_text(t.c, says_something, "yes or no"), "no thanks");
    EXPECT_EQ(t.err.str(),
              "vantorel: expected yes or no, found \"ok\"\n"
              "vantorel: expected yes or no, found \"hmm\"\n"
              "vantorel: expected yes or no, found \"\"\n");
    EXPECT_EQ(t.shown, std::vector<std::string>(4, " Feed reflection coefficient? "));

    Scripted s("maybe\n");
    s.c.err = &s.err;
    EXPECT_EQ(read_text(s.c, says_something, "yes or no"), "maybe");
    EXPECT_EQ(s.err.str(), "");
}

// What follows the numbers a read takes on its last line is dropped with a
// warning naming it and what was taken; in a script with its input line.
TEST(LeftoverText, NamedWithWhatWasTaken) {
    const Menu unit{1, 5, "unit", "lengths are taken as metres"};
    Scripted s("1,05\n10,12 , 2,4 \n7 x\n3 , \n");
    s.c.err = &s.err;
    EXPECT_EQ(read_real(s.c, "main focal length"), 1.0f);
    float r[3];
    read_reals(s.c, r, 3, "main reflector diameter range");
    EXPECT_EQ(r[2], 2.0f);
    EXPECT_EQ(read_choice(s.c, unit), 7);
    EXPECT_EQ(read_int(s.c, "case"), 3);  // separators alone are nothing left over
    EXPECT_EQ(s.err.str(),
              "vantorel: warning: input line 1: \"05\" after the main focal length 1 was ignored\n"
              "vantorel: warning: input line 2: \"4\" after the main reflector diameter range 10, 12, 2 was "
              "ignored\n"
              "vantorel: warning: input line 3: \"x\" after the unit 7 was ignored\n"
              "vantorel: warning: input line 3: unit 7 is not 1 to 5: lengths are taken as metres\n");

    // At a terminal, without an input line; a menu answer outside the
    // choices is asked again before anything is said about the rest.
    AtTerminal t({"1.5 0.3", "9 more", "2 more"});
    EXPECT_EQ(read_real(t.c, "feed diameter"), 1.5f);
    EXPECT_EQ(read_choice(t.c, unit), 2);
    EXPECT_EQ(t.err.str(),
              "vantorel: warning: \"0.3\" after the feed diameter 1.5 was ignored\n"
              "vantorel: expected 1 to 5, found \"9\"\n"
              "vantorel: warning: \"more\" after the unit 2 was ignored\n");
}

// Each read tells the line reader what it asks for, so that Up and Down
// offer only earlier answers of the same kind; a read of several numbers
// continued on a second line is still several numbers.
TEST(TerminalInput, EachReadSaysWhatKindOfAnswerItWants) {
    AtTerminal t({"1", "2.5", "10", "12 1", "yes"});
    read_choice(t.c, {0, 2, "blockage", ""});
    read_real(t.c);
    float r[3];
    read_reals(t.c, r, 3);
    read_text(t.c);
    const std::vector<AnswerKind> kinds = {AnswerKind::menu_choice, AnswerKind::one_number, AnswerKind::several_numbers,
                                           AnswerKind::several_numbers, AnswerKind::yes_no};
    EXPECT_EQ(t.kinds, kinds);
}

}  // namespace

#pragma once
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "number_text.h"
#include <string_view>

#include "output_file/texts.h"

// The console layer: the prompt writer, the free-format reader and the
// fixed-point field writer.  Everything the program says or reads passes
// through here; the dialogue decides only which line goes where.

// Bad keyboard input (not a number, end of input) ends the run.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The console or the output file can no longer be written.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A person at a terminal ended the input (Ctrl-D) where an answer was
// wanted: they are leaving, which is no fault.
struct UserLeft {};

// Bounds on the work one run may do, for running arbitrary input in bulk
// (the fuzz targets and the replay of their findings).  0 means unbounded;
// the program itself always runs unbounded.
struct RunLimits {
    long max_rows = 0;              // table rows and sweep steps of the whole run
    float max_electrical_size = 0;  // wavelengths across an analysed subreflector
};

// What a prompt asks for: a person recalling earlier answers (Up, Down) is
// offered only answers of the same kind.
enum class AnswerKind { menu_choice, one_number, several_numbers, yes_no };

// A person typing at a terminal: shows the prompt, reads one line of
// answer (without its line end) and returns false at the end of input.
using LineReader = std::function<bool(const std::string& prompt, AnswerKind kind, std::string& line)>;

struct Console {
    std::istream& in;     // the keyboard (scripted input)
    std::ostream& out;    // the screen
    std::ostream& file;   // the output file
    long lines_read = 0;  // input lines consumed so far, for error reports
    RunLimits limits{};
    long rows_done = 0;           // rows counted against limits.max_rows
    std::ostream* err = nullptr;  // standard error, for warnings (none when null)
    // Set when a person types at a terminal: answers come from it instead
    // of `in`, the prompt is shown by it, and an answer the prompt cannot
    // take is reported on *err and asked again.
    LineReader terminal{};
    std::string asking{};  // the prompt whose answer is read next
    std::string file_name = "vantorel.out";  // the output file, as messages name it
    // What went wrong with the output file, when it cannot be written
    // ("cannot write vantorel.out" when not set or when it says nothing).
    std::function<std::string()> file_fault{};
};

// The prompt of a line that continues a read of several numbers at a
// terminal.
inline constexpr std::string_view CONTINUATION_PROMPT = "> ";

// Whether one more table row or sweep step may run under c.limits (always
// true without a bound); counts it when it may.
bool row_allowed(Console& c);

// A prompt: the text without a line end; the answer is typed after it.
// At a terminal the text is kept and shown by the next read, again after
// a bad answer.
void prompt(Console& c, std::string_view text);
// Whole lines to the screen, to the output file, or to both (screen first).
void con_line(Console& c, std::string_view text);
void file_line(Console& c, std::string_view text);
void both_line(Console& c, std::string_view text);
// Push what has been written to the screen and the file out of the buffers,
// reporting a console or file that can no longer be written.
void flush(Console& c);

// A warning about input that is accepted but means nothing physical: one
// line "vantorel: warning: TEXT" on standard error; the run goes on and the
// screen and the output file are not touched.
void warn(Console& c, std::string_view text);
// number_text: a number as a warning names it (number_text.h).

// Free-format reads.  Every read starts on a new input line; numbers are
// separated by blanks, commas or line ends; a read of several numbers goes
// on over further lines; the rest of the last line used is discarded, with
// a warning when it holds more than separators (""05" after the main focal
// length 1 was ignored", naming the input line in a script); an empty line
// gives nothing.  `name` is what the read is called in that warning.  A
// menu choice is a whole number.  Scripted input that the read cannot take
// ends the run (InputError); at a terminal the read reports it and starts
// over, dropping the numbers already typed.  The end of the input ends the
// run in both.
int read_int(Console& c, std::string_view name = "answer");
// A menu choice, or nothing when the input ends before one is typed.
std::optional<int> read_int_or_end(Console& c, std::string_view name = "answer");
float read_real(Console& c, std::string_view name = "answer");
void read_reals(Console& c, float* values, int n, std::string_view name = "answers");
// One whole line of text (the yes/no answer).  At a terminal, ok (when
// given) decides whether the line is an answer; a line that is not is
// reported as not what was `expected` and asked again.
std::string read_text(Console& c, bool (*ok)(const std::string&) = nullptr, const char* expected = "");

// A menu whose choices are the whole numbers lo to hi.  At a terminal an
// answer outside them is reported ("expected 0, 1 or 2, found "3"") and the
// prompt asks again.  A script's answer is taken as it is, and the menu does
// with it what it always did; an answer outside the choices gets the warning
// "input line N: NAME V is not CHOICES: OTHERWISE".
struct Menu {
    int lo, hi;
    const char* name;       // "blockage", "case", "unit"...
    std::string otherwise;  // what the program does with another answer
};
int read_choice(Console& c, const Menu& m);
// The same, or nothing when the input ends before an answer is typed.
std::optional<int> read_choice_or_end(Console& c, const Menu& m);
// The choices of m as a reader is told them: "0, 1 or 2", "1 to 7".
std::string choices_text(const Menu& m);
// A real answer with a few admissible values (the reflector type): at a
// terminal asked again until ok(value), reporting what was `expected`;
// scripted, one read taken as it is.
float read_real_among(Console& c, bool (*ok)(float), const char* expected, std::string_view name = "answer");

// Fixed-point field: w characters, right-aligned, d decimals, 0 before the
// point below 1, w asterisks when the value does not fit.  NaN shows as
// "NaN", infinities as "Inf"/"-Inf" ("Infinity" where it fits).
std::string fixed(float value, int w, int d);
std::string fixed(float value, FieldFormat f);
// An output-file line of a label and its value.
std::string labelled(const LabelledValue& line, float value);

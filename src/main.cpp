/*
 * Parses the command line, answers --help and --version, and otherwise hands standard input and
 * output to the dialogue in run_vantorel, with a terminal line reader when standard input is
 * interactive. Bad options, a missing -o argument, both --help and --version, or a stray argument
 * end the run with a one-line message before the dialogue starts. A failed write of the help or
 * version text gives EXIT_FILE_ERROR.
 */
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <string_view>

#include "dialogue/dialogue.h"
#include "dialogue/line_editor.h"
#include "version.h"

namespace {

// Printed as it stands by --help; its option list matches the parsing in main.
const char* const USAGE =
    "usage: vantorel [-o FILE | --output FILE]\n"
    "       vantorel -h | --help | -V | --version\n"
    "\n"
    "Designs axially symmetric dual-reflector antennas, Cassegrain and Gregorian.\n"
    "Pick a design condition, a design case, the type and one quantity to vary\n"
    "over a range: every step is solved in closed form and printed as a table\n"
    "row.  For one design, the power that the subreflector reflects back into a\n"
    "Gaussian-beam feed is computed by physical optics, next to a\n"
    "geometrical-optics estimate and the feed gain.\n"
    "\n"
    "Files, in the current directory:\n"
    "  vantorel.out  the tables and analysis rows; when a run writes its first\n"
    "                line, the results of the run before go to vantorel.out~ (a\n"
    "                run that writes nothing leaves them as they were)\n"
    "  subrf.cur     the analysis scratch file; stays on disk\n"
    "\n"
    "Input: the questions are asked on standard output and answered on standard\n"
    "input.  Numbers are separated by blanks, commas or line ends; a read of\n"
    "several numbers goes on over further lines; the rest of the last line is\n"
    "ignored, with a warning when it holds more than blanks and commas.  The\n"
    "yes/no question goes by the first y, s, d, j (yes) or n (no) of the answer;\n"
    "in a script an answer with neither is no.\n"
    "\n"
    "At a terminal, answers can be edited (arrows, Ctrl-A, Ctrl-E) and earlier ones\n"
    "to prompts of the same kind, also those of earlier runs, recalled (Up, Down);\n"
    "an answer that a prompt cannot take, a menu answer outside its choices or a\n"
    "yes/no answer with neither is reported and the prompt asks again; a read of\n"
    "several numbers continued on a new line shows \"> \"; Ctrl-D at any prompt\n"
    "ends the run; Ctrl-C during an analysis sweep ends the sweep after the row in\n"
    "hand (a second Ctrl-C within two seconds ends the run).\n"
    "\n"
    "Scripted use: vantorel < answers.txt, one answer per prompt.  An answer that\n"
    "a prompt cannot take ends a scripted run with status 2; a menu answer outside\n"
    "its choices is taken as before, with a warning.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE  write the tables to FILE instead of vantorel.out\n"
    "  -h, --help         print this text and exit\n"
    "  -V, --version      print the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  stopped at the blockage prompt (0 or the end of the input), or Ctrl-D\n"
    "     at any prompt at a terminal\n"
    "  2  bad input, the end of a script's input at any other prompt, or a bad\n"
    "     option\n"
    "  3  the output file, its backup FILE~, subrf.cur or the screen could not be\n"
    "     written\n"
    "\n"
    "Manual: man vantorel; the report: vantorel-report --help.\n";

// A bad command line: one line saying what, then where to look, as GNU
// programs do.
int bad_usage(const std::string& what) {
    // Writes to standard error and returns EXIT_BAD_INPUT, which main passes on as the exit
    // status.
    std::cerr << "vantorel: " << what << "\nTry 'vantorel --help' for more information.\n";
    return EXIT_BAD_INPUT;
}

}  // namespace

int main(int argc, char** argv) {
    // Options are handled before anything is opened: the output file and
    // subrf.cur stay as they are.
    std::string output = "vantorel.out";
    bool help = false, version = false;
    // Each argument is matched in turn, and a later -o overrides an earlier one; -h and -V only
    // set flags, so the whole line is still checked for bad options.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            help = true;
        } else if (arg == "-V" || arg == "--version") {
            version = true;
        } else if (arg == "-o" || arg == "--output") {
            // An -o given as the last argument has nothing to take.
            if (i + 1 >= argc) return bad_usage("option '" + std::string(arg) + "' requires an argument");
            output = argv[++i];
        } else if (arg.starts_with("--output=")) {
            // A --output= with nothing after it leaves output empty, which is caught below.
            output = arg.substr(9);
        } else if (arg.starts_with("-o") && arg.size() > 2) {
            // This is the attached form -oFILE; a plain -o is handled above, hence the size check.
            output = arg.substr(2);
        } else if (arg.starts_with("--")) {
            return bad_usage("unrecognized option '" + std::string(arg) + "'");
        } else if (arg.starts_with("-") && arg.size() > 1) {
            // A single dash on its own falls through to the unexpected-argument branch below; for
            // a cluster such as -xy only the first letter is named.
            return bad_usage("invalid option -- '" + std::string(arg.substr(1, 1)) + "'");
        } else {
            return bad_usage("unexpected argument '" + std::string(arg) +
                             "' (the answers are read from standard input: vantorel < " + std::string(arg) + ")");
        }
    }
    // Both flags together are refused rather than one being printed; the check runs after the
    // loop, so their order on the line does not matter.
    if (help && version) return bad_usage("give either --help or --version");
    if (output.empty()) return bad_usage("option '-o' requires a file name");
    if (help) {
        std::cout << USAGE;
        // The stream state after flush tells whether the text reached standard output; a failure
        // gives EXIT_FILE_ERROR.
        return std::cout.flush() ? 0 : EXIT_FILE_ERROR;
    }
    if (version) {
        std::cout << "vantorel " VANTOREL_VERSION;
        // An empty commit string leaves out the commit part; both macros are string literals
        // pasted into the output.
        if (*VANTOREL_COMMIT) std::cout << " (commit " VANTOREL_COMMIT ")";
        std::cout << '\n';
        return std::cout.flush() ? 0 : EXIT_FILE_ERROR;
    }
    // A reader that closes the pipe early must not kill the run before
    // the output file is complete; the write error is reported instead.
    std::signal(SIGPIPE, SIG_IGN);
    // A person at a terminal gets line editing and a second chance; any
    // other standard input is a script.
    LineReader terminal;
    // The reader is filled in only at a terminal; otherwise the empty LineReader is passed on.
    if (isatty(STDIN_FILENO)) terminal = terminal_line_reader(argv[0]);
    // The empty braces are the fourth argument, left at its default-constructed value.
    return run_vantorel(std::cin, std::cout, std::cerr, {}, terminal, output);
}

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string_view>

#include "dialogue/dialogue.h"
#include "dialogue/line_editor.h"
#include "version.h"

namespace {

const char* const USAGE =
    "usage: vantorel [-h | --help] [-V | --version]\n"
    "\n"
    "Designs axially symmetric dual-reflector antennas, Cassegrain and Gregorian.\n"
    "Pick a design condition, a design case, the type and one quantity to vary\n"
    "over a range: every step is solved in closed form and printed as a table\n"
    "row.  For one design, the power that the subreflector reflects back into a\n"
    "Gaussian-beam feed is computed by physical optics, next to a\n"
    "geometrical-optics estimate and the feed gain.\n"
    "\n"
    "Files, in the current directory:\n"
    "  vantorel.out  the tables and analysis rows; replaced by each run\n"
    "  subrf.cur     the analysis scratch file; stays on disk\n"
    "\n"
    "Input: the questions are asked on standard output and answered on standard\n"
    "input.  Numbers are separated by blanks, commas or line ends; a read of\n"
    "several numbers goes on over further lines; the rest of the last line is\n"
    "ignored.  The yes/no question takes yes or no.\n"
    "\n"
    "At a terminal, answers can be edited (arrows, Ctrl-A, Ctrl-E) and earlier ones\n"
    "recalled (Up, Down); an answer that a prompt cannot take is reported and the\n"
    "prompt asks again; Ctrl-D at the blockage prompt ends the run.\n"
    "\n"
    "Scripted use: vantorel < answers.txt, one answer per prompt.  An answer that\n"
    "a prompt cannot take ends a scripted run with status 2.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this text and exit\n"
    "  -V, --version  print the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  stopped at the blockage prompt, by 0 or the end of the input\n"
    "  2  bad input, or the end of the input at any other prompt\n"
    "  3  vantorel.out, subrf.cur or the screen could not be written\n"
    "\n"
    "Manual: man vantorel; the report: vantorel-report --help.\n";

}  // namespace

int main(int argc, char** argv) {
    // Options are handled before anything is opened: vantorel.out and
    // subrf.cur stay as they are.
    if (argc > 1) {
        const std::string_view arg = argv[1];
        const bool help = arg == "-h" || arg == "--help";
        const bool version = arg == "-V" || arg == "--version";
        if (argc == 2 && help) {
            std::cout << USAGE;
            return std::cout.flush() ? 0 : EXIT_FILE_ERROR;
        }
        if (argc == 2 && version) {
            std::cout << "vantorel " VANTOREL_VERSION;
            if (*VANTOREL_COMMIT) std::cout << " (commit " VANTOREL_COMMIT ")";
            std::cout << '\n';
            return std::cout.flush() ? 0 : EXIT_FILE_ERROR;
        }
        std::cerr << "vantorel: unexpected argument \"" << argv[help || version ? 2 : 1] << "\"\n" << USAGE;
        return EXIT_BAD_INPUT;
    }
    // A reader that closes the pipe early must not kill the run before
    // vantorel.out is complete; the write error is reported instead.
    std::signal(SIGPIPE, SIG_IGN);
    // A person at a terminal gets line editing and a second chance; any
    // other standard input is a script.
    LineReader terminal;
    if (isatty(STDIN_FILENO)) terminal = terminal_line_reader(argv[0]);
    return run_vantorel(std::cin, std::cout, std::cerr, {}, terminal);
}

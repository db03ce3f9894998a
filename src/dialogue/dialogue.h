#pragma once
#include <iosfwd>
#include <string>

#include "dialogue/console.h"

// The whole program: opens the output file (output_path, vantorel.out in
// the current directory by default; emptied at its first line), runs the
// top-level loop on the given keyboard and screen, and reports a fatal error
// (bad input, an unwritable file) as one line on err.  Returns the exit
// status: 0 after the user stops (0 or the end of the input at the blockage
// prompt), 2 for bad or missing input, 3 for a file or console that cannot
// be written.  limits bounds the work of the run (for bulk runs of arbitrary
// input; unbounded by default).  terminal, when set, is a person typing:
// answers come from it instead of `in`, and a bad one is asked again; the
// end of its input anywhere is the person leaving (status 0).
int run_vantorel(std::istream& in, std::ostream& out, std::ostream& err, const RunLimits& limits = {},
                 LineReader terminal = {}, const std::string& output_path = "vantorel.out");

// Exit statuses.
inline constexpr int EXIT_BAD_INPUT = 2;
inline constexpr int EXIT_FILE_ERROR = 3;

#pragma once
#include "dialogue/console.h"

// Answers typed at a terminal, read through libedit: arrows, Ctrl-A and
// Ctrl-E, and Up and Down through the earlier answers of the session.
// Reads standard input and shows the prompt and the editing on standard
// output; for a standard input that is a terminal only.  When standard
// output is not a terminal too, the prompt goes to it and the line is read
// with the terminal's own editing.
LineReader terminal_line_reader(const char* program);

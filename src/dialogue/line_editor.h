#pragma once
#include "dialogue/console.h"

// Answers typed at a terminal, read through libedit: arrows, Ctrl-A and
// Ctrl-E, and Up and Down through the earlier answers of the same kind (menu
// choice, one number, several numbers, yes/no), of this run and of the runs
// before (kept in $XDG_STATE_HOME/vantorel/history, by default
// ~/.local/state/vantorel/history).
// Reads standard input and shows the prompt and the editing on standard
// output; for a standard input that is a terminal only.  When standard
// output is not a terminal too, the prompt goes to it and the line is read
// with the terminal's own editing.
LineReader terminal_line_reader(const char* program);

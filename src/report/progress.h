#pragma once
#include <chrono>
#include <ostream>
#include <string>

// What the report shows while it works, on standard error: at a terminal
// one line, "vantorel-report: table 2 of 3, row 14 of 40, 12 s, about 25 s
// left", rewritten in place (a carriage return) at most four times a
// second and erased when the work ends; elsewhere nothing, so that a log
// holds no carriage return and no escape sequence.
struct Progress {
    std::ostream* err = nullptr;  // null: no progress line (not a terminal)
    size_t tables = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last{};
    bool shown = false;
    size_t rows_before = 0, rows_total = 0;  // rows of the whole report, for the time left
};

// After `done` of `rows` rows of table `table` (0-based); rows_before counts
// the rows of the tables before it.
void progress_row(Progress& p, size_t table, size_t done, size_t rows);
// Erases the line, if one was shown.
void progress_end(Progress& p);

// "about 25 s", "about 3 min 10 s", "about 2 h 5 min".
std::string duration_text(double seconds);

/*
 * Writes one progress line to p.err that rewrites itself and is throttled, with the time left
 * extrapolated from the mean time per finished row across the whole report; progress_row draws it
 * after rows and progress_end erases it.
 */
#include "report/progress.h"

#include <cmath>
#include <cstdio>

std::string duration_text(double s) {
    char buf[64];
    // Negative, NaN and infinite inputs fail this test.
    if (!(s >= 0) || !std::isfinite(s)) return "an unknown time";
    // The seconds are rounded first, so 59.6 gives "1 min 0 s"; from an hour up the seconds are
    // dropped (3725 gives "1 h 2 min").
    const long r = std::lround(s);
    if (r < 60)
        std::snprintf(buf, sizeof buf, "%ld s", r);
    else if (r < 3600)
        std::snprintf(buf, sizeof buf, "%ld min %ld s", r / 60, r % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld h %ld min", r / 3600, (r % 3600) / 60);
    return buf;
}

void progress_row(Progress& p, size_t table, size_t done, size_t rows) {
    if (!p.err) return;
    const auto now = std::chrono::steady_clock::now();
    // The first call always draws, and a table's last row (done == rows) is drawn even inside 250
    // ms.
    if (p.shown && now - p.last < std::chrono::milliseconds(250) && done < rows) return;
    p.last = now;
    const double elapsed = std::chrono::duration<double>(now - p.start).count();
    const size_t finished = p.rows_before + done;
    std::string line = "vantorel-report: table " + std::to_string(table + 1) + " of " + std::to_string(p.tables) +
                       ", row " + std::to_string(done) + " of " + std::to_string(rows) + ", " + duration_text(elapsed);
    // Example: 20 of 100 rows done in 10 s gives 10 / 20 × 80 = 40 s left; this is skipped before
    // any row finishes (no rate yet) and once all rows are done.
    if (finished > 0 && p.rows_total > finished)
        line += ", about " + duration_text(elapsed / static_cast<double>(finished) *
                                          static_cast<double>(p.rows_total - finished)) + " left";
    // \033[K clears what a longer line before left.
    *p.err << '\r' << line << "\033[K" << std::flush;
    p.shown = true;
}

void progress_end(Progress& p) {
    if (p.err && p.shown) *p.err << "\r\033[K" << std::flush;
    // Clearing shown lets the next progress_row draw at once.
    p.shown = false;
}

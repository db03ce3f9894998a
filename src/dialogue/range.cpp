/*
 * Formats start, stop and step with number_text into one console warning about the row count n.
 */
#include "dialogue/range.h"

#include <string>

void warn_range(Console& c, float start, float stop, float step, long n) {
    if (n > 0 && n <= 100000) return;
    const std::string range =
        "range from " + number_text(start) + " to " + number_text(stop) + " in steps of " + number_text(step);
    // With n = 0 or below the text says no rows; otherwise it gives n itself.
    if (n <= 0)
        warn(c, range + " gives no rows");
    else
        warn(c, range + " gives " + std::to_string(n) + " rows");
}

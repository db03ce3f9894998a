#include "dialogue/range.h"

#include <string>

long step_count(float start, float stop, float step) {
    float q = (stop - start) / step + 1.4f;
    // NaN and infinities fail both comparisons and give no rows.
    if (!(q > -2147483648.0f && q < 2147483648.0f)) return 0;
    return static_cast<long>(q);
}

void warn_range(Console& c, float start, float stop, float step, long n) {
    if (n > 0 && n <= 100000) return;
    const std::string range =
        "range from " + number_text(start) + " to " + number_text(stop) + " in steps of " + number_text(step);
    if (n <= 0)
        warn(c, range + " gives no rows");
    else
        warn(c, range + " gives " + std::to_string(n) + " rows");
}

#include "dialogue/range.h"

long step_count(float start, float stop, float step) {
    float q = (stop - start) / step + 1.4f;
    // NaN and infinities fail both comparisons and give no rows.
    if (!(q > -2147483648.0f && q < 2147483648.0f)) return 0;
    return static_cast<long>(q);
}

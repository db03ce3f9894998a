/*
 * Passes each text sweep_row_warnings returns for a row to warn, in order.
 */
#include "dialogue/sweep_warnings.h"

void warn_sweep_row(Console& c, SweepWarnings& w, const SweepRow& r) {
    for (const std::string& text : sweep_row_warnings(w, r)) warn(c, text);
}

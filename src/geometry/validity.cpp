/*
 * Finds the first quantity, if any, that keeps a solved design set from being an antenna.
 */
#include "geometry/validity.h"

#include <cmath>

#include "constants.h"

std::optional<Qty> no_antenna_quantity(const DesignSet& d) {
    // A and FS are checked here only for being finite.
    for (Qty q : {Qty::DM, Qty::FM, Qty::DS, Qty::TE, Qty::A, Qty::FS})
        if (!std::isfinite(qty_value(d, q))) return q;
    if (!(d.DM > 0)) return Qty::DM;
    if (!(d.DS > 0)) return Qty::DS;
    if (!(d.DM > d.DS)) return Qty::DS;
    if (!(d.FM > 0)) return Qty::FM;
    if (!(d.TE > 0 && static_cast<double>(d.TE) < PI_DOUBLE)) return Qty::TE;
    return std::nullopt;
}

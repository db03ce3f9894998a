#pragma once
#include <optional>

#include "geometry/catalogue.h"
#include "geometry/design.h"

// Whether a solved design set describes a dual-reflector antenna: its
// diameters, main focal length, feed angle and subreflector conic (A, FS)
// finite; a subreflector smaller than the main reflector, DM > DS > 0; a main
// reflector that focuses, FM > 0; a feed angle 0 < TE < 180 degrees.  Whether
// the case's quadratic had a real root is the caller's to add.

// The first quantity that keeps the set from being an antenna, in the order
// above (DS when the subreflector is not smaller than the main reflector),
// or none.
std::optional<Qty> no_antenna_quantity(const DesignSet& d);

inline bool is_antenna(const DesignSet& d) { return !no_antenna_quantity(d).has_value(); }

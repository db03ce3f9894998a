#pragma once
#include "dialogue/console.h"

// Bounds for one run of arbitrary input: the fuzz target and the replay of
// its findings use the same ones, so that a kept input runs as it did when
// it was found.  64 rows and steps in all keep a run short; 8 wavelengths
// keep an analysis step to about a thousand sample points.
inline constexpr RunLimits FUZZ_LIMITS{64, 8.0f};

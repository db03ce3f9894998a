#pragma once
#include "dialogue/console.h"
#include "report/radiation.h"

// Bounds for one run of arbitrary input: the fuzz targets and the replay of
// their findings use the same ones, so that a kept input runs as it did when
// it was found.  64 rows and steps in all keep a run short; 8 wavelengths
// keep an analysis step to about a thousand sample points.
inline constexpr RunLimits FUZZ_LIMITS{64, 8.0f};

// The report of an arbitrary file: the radiation of its first 8 analysis
// rows, the subreflector's diffraction within 1e6 pair equivalents of work
// (some 40 wavelengths across; a tenth of a second per row, under a second
// with the sanitizers), so that the slowest input stays well inside the
// fuzzer's 10 s on a loaded machine; the patterns out to 20 degrees for
// the sidelobe envelope only on main reflectors up to 100 wavelengths (some
// thousand samples; at the programs' 1,000 a row would cost seconds with the
// sanitizers).  The file's length (16 KB at most) bounds the rows of the
// geometry tables, each of which costs microseconds.
inline const RadiationLimits FUZZ_REPORT_LIMITS{8, 1e6, 100};

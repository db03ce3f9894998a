#pragma once
// The texts of the output file vantorel.out that are not catalogue data:
// vantorel writes its lines from these, and vantorel-report recognises the
// lines by them.  The geometry catalogue keeps its own texts (prompts, echo
// and fixed-value labels, column headings, row fields).
#include <cstddef>
#include <string_view>

// A fixed-point field: total width and decimals.
struct FieldFormat {
    int width;
    int decimals;
};

// A label and the one fixed-point value that follows it on the same line.
struct LabelledValue {
    std::string_view label;
    FieldFormat value;
};

// ---- Geometry tables ----

// First line of a table's header, after an empty line, by reflector type.
inline constexpr std::string_view CASSEGRAIN_LINE = " Cassegrain geometry";
inline constexpr std::string_view GREGORIAN_LINE = " Gregorian geometry";

// The fixed-value lines and the analysis follow-up's echo line: a label of
// LABEL_WIDTH characters from the catalogue, then the value.
inline constexpr std::size_t LABEL_WIDTH = 30;
inline constexpr FieldFormat HEADER_VALUE = {.width = 9, .decimals = 4};

// The feed-angle line, by the sign of the angle entry: degrees, or minus the
// entry as an effective f/D.
inline constexpr LabelledValue ANGLE_DEGREES_LINE = {" Feed Half subtended angle:   ", {.width = 9, .decimals = 2}};
inline constexpr LabelledValue EFFECTIVE_FD_LINE = {" Effective f/D:               ", {.width = 9, .decimals = 4}};

// The phase-centre depth, when the phase centre lies behind the aperture.
inline constexpr LabelledValue PHASE_CENTRE_LINE = {" Phase center behind aperture ", {.width = 9, .decimals = 4}};

// ---- Return-loss tables of the analysis ----

// The length unit: the label and one of the names (indexed by unit code
// 1 to 4), or the line for lengths in wavelengths (unit code 5).
inline constexpr std::string_view UNITS_LABEL = " Length units:";
inline constexpr std::string_view UNIT_NAMES[4] = {" in.", " cm.", " ft.", " m. "};
inline constexpr std::string_view WAVELENGTHS_LINE = " Length: wavelengths, Normalized Frequency";

// The feed line of a frequency sweep: beamwidth, level and analytic gain.
inline constexpr LabelledValue FEED_BEAMWIDTH = {" Beamwidth: ", {.width = 9, .decimals = 3}};
inline constexpr LabelledValue FEED_LEVEL = {" Level dB: ", {.width = 7, .decimals = 2}};
inline constexpr LabelledValue FEED_GAIN = {" Gain dB: ", {.width = 7, .decimals = 2}};

// The fixed frequency of a beamwidth or edge-taper sweep, and the fixed level
// of a beamwidth sweep.
inline constexpr LabelledValue FREQUENCY_LINE = {" Frequency (GHz): ", {.width = 10, .decimals = 5}};
inline constexpr LabelledValue LEVEL_LINE = {" Beamwidth level dB: ", {.width = 7, .decimals = 2}};

// Column heading by sweep kind: 1 frequency, 2 beamwidth, 3 edge taper.
inline constexpr std::string_view ANALYSIS_HEADINGS[3] = {
    " Frequency  PO Rtn Ls GO Rtn Ls  Gain dB",
    " Beamwidth  PO Rtn Ls GO Rtn Ls  Gain dB",
    " Edge Taper PO Rtn Ls GO Rtn Ls  Gain dB",
};

// Analysis rows: swept value, PO return loss, GO return loss, gain.
inline constexpr FieldFormat ANALYSIS_ROW[4] = {{10, 4}, {10, 2}, {10, 2}, {9, 2}};

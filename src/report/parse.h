#pragma once
#include <string>
#include <string_view>

#include "report/report_data.h"

// Reading "vantorel.out": the geometry tables (geometry line, fixed-value
// lines, feed-angle and phase-centre lines, two heading lines, rows) and the
// return-loss tables of the analysis (design echo, unit, feed and frequency
// lines, heading, rows), in file order.  Rows are cut by the catalogue's
// field widths.  Whatever cannot be read is left out and named, one line
// each, in ReportData::problems.
ReportData parse_vantorel_out(const std::string& text);

// One fixed-width field: a number, NaN, an infinity, asterisks (a value too
// wide for its field) or something else.
Cell parse_cell(std::string_view field);

// Texts of the output file that are not catalogue data.
inline constexpr std::string_view CASSEGRAIN_LINE = " Cassegrain geometry";
inline constexpr std::string_view GREGORIAN_LINE = " Gregorian geometry";
inline constexpr std::string_view ANGLE_DEG_LABEL = " Feed Half subtended angle:   ";
inline constexpr std::string_view ANGLE_FD_LABEL = " Effective f/D:               ";
inline constexpr std::string_view PHASE_LABEL = " Phase center behind aperture ";
inline constexpr std::string_view UNITS_LABEL = " Length units:";
inline constexpr std::string_view WAVELENGTHS_LINE = " Length: wavelengths, Normalized Frequency";
inline constexpr std::string_view BEAMWIDTH_LABEL = " Beamwidth: ";
inline constexpr std::string_view FREQUENCY_LABEL = " Frequency (GHz): ";
inline constexpr std::string_view LEVEL_LABEL = " Beamwidth level dB: ";
inline constexpr std::string_view ANALYSIS_HEADINGS[3] = {
    " Frequency  PO Rtn Ls GO Rtn Ls  Gain dB",
    " Beamwidth  PO Rtn Ls GO Rtn Ls  Gain dB",
    " Edge Taper PO Rtn Ls GO Rtn Ls  Gain dB",
};
// Analysis rows: swept value F10.4, PO and GO return loss F10.2, gain F9.2.
inline constexpr int ANALYSIS_WIDTHS[4] = {10, 10, 10, 9};

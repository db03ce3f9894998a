#pragma once
#include <filesystem>
#include <string>

#include "report/efficiency.h"
#include "report/feed_source.h"
#include "report/radiation.h"
#include "report/report_data.h"

// vantorel-report's command line, read in one pass.
struct ReportOptions {
    enum Action { Report, Help, Version, Bad } action = Report;
    std::string input = "vantorel.out";
    std::filesystem::path dir = ".";
    FeedChoice feed;  // --edge-taper or --feed, else an edge taper of 10 dB
    // --feed-pattern FILE (read by the program once the options are
    // good), --corrugated-horn RADIUS[,SLANT], --phase-reference.
    FeedSource source;
    AntennaSize size;  // given with --frequency; unit "" when --unit is left out
    bool diffraction = true;
    bool return_loss = true;  // --no-return-loss: the geometry rows' PO return loss not computed
    BudgetOptions budget;     // --elevation, --receiver-temperature, --zenith-opacity, --ground-temperature, --surface-rms
    // Bad: what is wrong, one line, and whether the line pointing at --help
    // follows it.
    std::string error;
    bool point_to_help = false;
};

// Reads the arguments after the program name.  The first of -h/--help and
// -V/--version decides; otherwise the first bad argument is the error.
ReportOptions parse_options(int argc, const char* const* argv);

// The unit the geometry tables' lengths are read in with --frequency: a
// table states its own when the analysis after it names a length unit (or
// wavelengths); --unit applies to the tables that state none and must not
// contradict one that does; without --unit every table must state its own.
// False and why (one line) when the options do not fit the file.
bool check_units(const ReportData& r, const AntennaSize& s, std::string& why);

// Reads the values of --frequency (GHz, above 0) and --unit; false and why.
bool parse_frequency(const std::string& text, AntennaSize& s, std::string& why);
bool parse_unit(const std::string& text, AntennaSize& s, std::string& why);

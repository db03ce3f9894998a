#pragma once
#include <filesystem>
#include <string>

#include "report/efficiency.h"
#include "report/radiation.h"

// vantorel-report's command line, read in one pass.
struct ReportOptions {
    enum Action { Report, Help, Version, Bad } action = Report;
    std::string input = "vantorel.out";
    std::filesystem::path dir = ".";
    FeedChoice feed;  // --edge-taper or --feed, else an edge taper of 10 dB
    AntennaSize size;
    bool diffraction = true;
    bool return_loss = true;  // --no-return-loss: the geometry rows' PO return loss not computed
    // Bad: what is wrong, one line, and whether the line pointing at --help
    // follows it.
    std::string error;
    bool point_to_help = false;
};

// Reads the arguments after the program name.  The first of -h/--help and
// -V/--version decides; otherwise the first bad argument is the error.
ReportOptions parse_options(int argc, const char* const* argv);

// Reads the values of --frequency (GHz, above 0) and --unit; false and why.
bool parse_frequency(const std::string& text, AntennaSize& s, std::string& why);
bool parse_unit(const std::string& text, AntennaSize& s, std::string& why);

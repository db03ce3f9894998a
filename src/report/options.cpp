/*
 * Reads vantorel-report's arguments in one left-to-right pass into a ReportOptions. It also checks
 * --frequency and --unit, first against each other and then, through check_units once the file is
 * parsed, against the units the geometry tables state. parse_options returns at the first help or
 * version flag or at the first bad argument, so no later argument is examined. The value helpers
 * fill AntennaSize and, when they fail, leave a one-line reason in why. A long option's value may
 * follow as the next argument or after '='.
 */
#include "report/options.h"

#include <cstring>

#include "constants.h"
#include "report/text.h"

// Only geometry tables are checked, in file order, and the first one that fails sets why. Without
// --frequency nothing is checked. g.unit comes from the parser: the first unit or wavelengths line
// of an analysis that follows the table.
bool check_units(const ReportData& r, const AntennaSize& s, std::string& why) {
    if (!s.given) return true;
    for (size_t i = 0; i < r.tables.size(); ++i) {
        const GeometryTable& g = r.tables[i].g;
        if (r.tables[i].kind != Table::Geometry) continue;
        const std::string table = "table " + std::to_string(i + 1);
        // Neither the option nor the table gives a unit for this table's lengths.
        if (s.unit.empty() && g.unit.empty()) {
            why = "give --frequency and --unit together: " + table +
                  " does not state the unit of its lengths (no analysis follows it)";
            return false;
        }
        // Equal units pass, and so does a unit given on only one side.
        if (!s.unit.empty() && !g.unit.empty() && g.unit != s.unit) {  // "wavelengths" is no --unit
            why = "--unit " + s.unit + " contradicts " + table + ", whose lengths are in " + g.unit +
                  " (the analysis after it says so)";
            return false;
        }
    }
    return true;
}

bool parse_frequency(const std::string& text, AntennaSize& s, std::string& why) {
    double f = 0;
    // !(f > 0) rejects zero, negative values and NaN alike.
    if (!read_number(text, f) || !(f > 0)) {
        why = "--frequency needs a frequency in GHz above 0, found \"" + text + "\"";
        return false;
    }
    s.f_GHz = f;
    return true;
}

bool parse_unit(const std::string& text, AntennaSize& s, std::string& why) {
    // A name's index picks its factor in METRES_PER_UNIT, so the two lists must keep the same
    // order.
    const char* names[] = {"in", "cm", "ft", "m"};
    for (int i = 0; i < 4; ++i)
        if (text == names[i]) {
            s.unit = text;
            s.metres_per_unit = METRES_PER_UNIT[i];
            return true;
        }
    why = "--unit needs in, cm, ft or m (the unit of the tables' lengths), found \"" + text + "\"";
    return false;
}

namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool option_value(int argc, const char* const* argv, int& i, const char* name, std::string& value) {
    // The name must match as a prefix and be followed by '=' or by the end of the argument, so
    // --feed does not take --feed-pattern. In the separate form i moves past the value; a name
    // that is the last argument gets an empty value, which the caller's parser then judges.
    size_t n = std::strlen(name);
    if (std::strncmp(argv[i], name, n) != 0) return false;
    if (argv[i][n] == '=') {
        value = argv[i] + n + 1;
        return true;
    }
    if (argv[i][n] != '\0') return false;
    value = i + 1 < argc ? argv[++i] : "";
    return true;
}

constexpr const char* ONE_FEED = "give one of --edge-taper, --feed, --feed-pattern and --corrugated-horn, once";

// o is taken by value, so the options read so far are returned along with the error.
ReportOptions bad(ReportOptions o, const std::string& what, bool point_to_help) {
    o.action = ReportOptions::Bad;
    o.error = what;
    o.point_to_help = point_to_help;
    return o;
}

}  // namespace

ReportOptions parse_options(int argc, const char* const* argv) {
    ReportOptions o;
    bool have_input = false;
    // Counts the options of all four feed kinds together, so a second one of any kind is an error.
    int feed_options = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) {
            o.action = ReportOptions::Help;
            return o;
        }
        if (!std::strcmp(argv[i], "-V") || !std::strcmp(argv[i], "--version")) {
            o.action = ReportOptions::Version;
            return o;
        }
        std::string value, why;
        // --edge-taper is tried first, and taper remembers which of the two matched, because both
        // share one count and one branch.
        bool taper = option_value(argc, argv, i, "--edge-taper", value);
        if (taper || option_value(argc, argv, i, "--feed", value)) {
            if (++feed_options > 1)
                return bad(o, o.source.pattern() ? ONE_FEED : "give either --edge-taper or --feed, once", true);
            if (!(taper ? parse_edge_taper(value, o.feed, why) : parse_horn(value, o.feed, why)))
                return bad(o, why, true);
            continue;
        }
        if (option_value(argc, argv, i, "--feed-pattern", value)) {
            if (++feed_options > 1) return bad(o, ONE_FEED, true);
            if (value.empty()) return bad(o, "--feed-pattern needs a file: a CSV pattern or a cut file", true);
            o.source.kind = FeedSource::Table;
            o.source.file = value;
            continue;
        }
        if (option_value(argc, argv, i, "--corrugated-horn", value)) {
            if (++feed_options > 1) return bad(o, ONE_FEED, true);
            if (!parse_corrugated_horn(value, o.source, why)) return bad(o, why, true);
            continue;
        }
        // Matched exactly: --phase-reference takes no value.
        if (!std::strcmp(argv[i], "--phase-reference")) {
            o.source.phase_reference = true;
            continue;
        }
        bool frequency = option_value(argc, argv, i, "--frequency", value);
        if (frequency || option_value(argc, argv, i, "--unit", value)) {
            if (!(frequency ? parse_frequency(value, o.size, why) : parse_unit(value, o.size, why)))
                return bad(o, why, false);
            continue;
        }
        bool budget_option = false;
        for (const char* name : {"--elevation", "--receiver-temperature", "--zenith-opacity", "--ground-temperature",
                                 "--surface-rms"})
            if (option_value(argc, argv, i, name, value)) {
                if (!parse_budget_option(name, value, o.budget, why)) return bad(o, why, true);
                budget_option = true;
                break;
            }
        if (budget_option) continue;
        if (!std::strcmp(argv[i], "--no-diffraction")) {
            o.diffraction = false;
            continue;
        }
        if (!std::strcmp(argv[i], "--no-return-loss")) {
            o.return_loss = false;
            continue;
        }
        // -o takes its value only as the next argument, not after '='.
        if (!std::strcmp(argv[i], "-o")) {
            if (++i >= argc) return bad(o, "option '-o' requires an argument", true);
            o.dir = argv[i];
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return bad(o, std::string("unrecognized option '") + argv[i] + "'", true);
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return bad(o, std::string("invalid option -- '") + argv[i][1] + "'", true);
        } else if (!have_input) {
            o.input = argv[i];
            have_input = true;
        } else {
            return bad(o, std::string("one input file only: '") + o.input + "', then '" + argv[i] + "'", true);
        }
    }
    // --frequency without --unit: the tables' own units, checked once the file is read.
    if (!o.size.unit.empty() && !(o.size.f_GHz > 0)) return bad(o, "give --frequency and --unit together", false);
    // given is set only after all arguments are read, so --frequency and --unit may come in either
    // order.
    o.size.given = o.size.f_GHz > 0;
    // Checked after the loop, so --phase-reference may come before the pattern option it needs.
    if (o.source.phase_reference && !o.source.pattern())
        return bad(o, "--phase-reference needs --feed-pattern or --corrugated-horn", true);
    return o;
}

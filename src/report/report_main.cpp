#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "report/csv.h"
#include "report/evaluate.h"
#include "report/html.h"
#include "report/parse.h"
#include "report/profile.h"
#include "report/radiation.h"
#include "report/text.h"
#include "version.h"

// vantorel-report [FILE] [-o DIR] [--edge-taper DB | --feed BW,LEVEL]
// [--frequency GHZ --unit U] [--no-diffraction]: turns
// vantorel's output file into an HTML page with charts and drawings, and one
// CSV file per table.

namespace {

// Exit statuses besides 0 (written), named like vantorel's.
constexpr int EXIT_NOT_WRITTEN = 1;    // FILE unreadable or with nothing to report, or a file not written
constexpr int EXIT_BAD_ARGUMENTS = 2;  // an unknown option, a bad value, too many files

int usage(std::ostream& s, int status) {
    s << "usage: vantorel-report [FILE] [-o DIR] [--edge-taper DB | --feed BW,LEVEL]\n"
         "                       [--frequency GHZ --unit in|cm|ft|m] [--no-diffraction]\n"
         "       vantorel-report -h | --help | -V | --version\n"
         "\n"
         "Turns the output file of vantorel into an HTML page with to-scale drawings of\n"
         "each design and charts of its tables, one CSV file per table, the radiation\n"
         "pattern of each analysis table (table-NN-pattern.csv) and the profile of each\n"
         "analysed design (table-NN-profile.csv: z against rho, in the design's unit,\n"
         "from the main vertex) for CAD or another simulator.\n"
         "\n"
         "  FILE             the file to read (default: vantorel.out)\n"
         "  -o DIR           write vantorel-report.html and table-NN-*.csv into DIR\n"
         "                   (default: the current directory; made when missing)\n"
         "  --edge-taper DB  aperture efficiency of every row with a Gaussian feed DB down\n"
         "                   at the row's feed angle (default 10)\n"
         "  --feed BW,LEVEL  the same with one Gaussian horn for every row: full beamwidth\n"
         "                   BW in degrees, LEVEL dB down at half of it\n"
         "  --frequency GHZ, --unit in|cm|ft|m\n"
         "                   (both) the geometry rows also get the antenna's gain and\n"
         "                   half-power beamwidth at GHZ, their lengths read in the unit\n"
         "  --no-diffraction no gain and pattern with the subreflector by physical optics\n"
         "                   (the analysis rows' PO subreflector columns stay empty)\n"
         "  -h, --help       print this text and exit\n"
         "  -V, --version    print the version and exit\n"
         "\n"
         "Exit status: 0 written; 1 FILE cannot be read, holds nothing to report, or a\n"
         "file cannot be written; 2 bad arguments.  Manual: man vantorel-report.\n";
    return status;
}

// A bad command line: one line saying what, then where to look, as GNU
// programs do.
int bad_usage(const std::string& what) {
    std::cerr << "vantorel-report: " << what << "\nTry 'vantorel-report --help' for more information.\n";
    return EXIT_BAD_ARGUMENTS;
}

// A table the report can stand on: a geometry table with its header lines
// and at least one row, or an analysis table with its unit line and at
// least one row.  A capture of vantorel's screen has neither: the screen
// shows the headings and rows without the lines that say what they are.
bool readable(const Table& t) {
    if (t.kind == Table::Geometry) return !t.g.header_lines.empty() && t.g.has_heading && !t.g.rows.empty();
    return !t.a.caption_lines.empty() && !t.a.rows.empty();
}

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool option_value(int argc, char** argv, int& i, const char* name, std::string& value) {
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

bool write_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
    f.close();
    if (!f) {
        std::cerr << "vantorel-report: cannot write " << p.string() << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string input = "vantorel.out";
    std::filesystem::path dir = ".";
    bool have_input = false;
    FeedChoice feed;
    int feed_options = 0;
    AntennaSize size;
    bool diffraction = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) return usage(std::cout, 0);
        if (!std::strcmp(argv[i], "-V") || !std::strcmp(argv[i], "--version")) {
            std::cout << "vantorel-report " VANTOREL_VERSION;
            if (*VANTOREL_COMMIT) std::cout << " (commit " VANTOREL_COMMIT ")";
            std::cout << '\n';
            return 0;
        }
        std::string value, why;
        bool taper = option_value(argc, argv, i, "--edge-taper", value);
        if (taper || option_value(argc, argv, i, "--feed", value)) {
            if (++feed_options > 1) return bad_usage("give either --edge-taper or --feed, once");
            if (!(taper ? parse_edge_taper(value, feed, why) : parse_horn(value, feed, why))) return bad_usage(why);
            continue;
        }
        bool frequency = option_value(argc, argv, i, "--frequency", value);
        if (frequency || option_value(argc, argv, i, "--unit", value)) {
            if (!(frequency ? parse_frequency(value, size, why) : parse_unit(value, size, why))) {
                std::cerr << "vantorel-report: " << why << '\n';
                return EXIT_BAD_ARGUMENTS;
            }
            continue;
        }
        if (!std::strcmp(argv[i], "--no-diffraction")) {
            diffraction = false;
            continue;
        }
        if (!std::strcmp(argv[i], "-o")) {
            if (++i >= argc) return bad_usage("option '-o' requires an argument");
            dir = argv[i];
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return bad_usage(std::string("unrecognized option '") + argv[i] + "'");
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return bad_usage(std::string("invalid option -- '") + argv[i][1] + "'");
        } else if (!have_input) {
            input = argv[i];
            have_input = true;
        } else {
            return bad_usage(std::string("one input file only: '") + input + "', then '" + argv[i] + "'");
        }
    }

    if ((size.f_GHz > 0) != !size.unit.empty()) {
        std::cerr << "vantorel-report: give --frequency and --unit together\n";
        return EXIT_BAD_ARGUMENTS;
    }
    size.given = size.f_GHz > 0;

    std::string text;
    std::error_code dir_ec;
    if (std::filesystem::is_directory(input, dir_ec)) {
        std::cerr << "vantorel-report: cannot open " << input << ": " << std::strerror(EISDIR) << '\n';
        return EXIT_NOT_WRITTEN;
    }
    std::FILE* in = std::fopen(input.c_str(), "rb");
    if (!in) {
        std::cerr << "vantorel-report: cannot open " << input << ": " << std::strerror(errno) << '\n';
        return EXIT_NOT_WRITTEN;
    }
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
    bool read_failed = std::ferror(in);
    int read_errno = errno;
    std::fclose(in);
    if (read_failed) {
        std::cerr << "vantorel-report: cannot read " << input << ": " << std::strerror(read_errno) << '\n';
        return EXIT_NOT_WRITTEN;
    }
    ReportData report = parse_vantorel_out(text);
    // No table that can be read: one line on standard error, no CSV file,
    // and a page that lists what was skipped under the same line.
    bool any_readable = false;
    for (const Table& t : report.tables) any_readable = any_readable || readable(t);
    if (!any_readable) {
        const bool screen = text.find(" Enter blockage: 0 stop, 1 No condition, 2 Minimum blockage") != std::string::npos;
        const std::string why = input + " holds no table that can be read" +
                                (screen ? ": it is a capture of vantorel's screen; the tables are in vantorel.out"
                                        : ": it is not vantorel's output file (vantorel.out)");
        report.tables.clear();
        report.problems.insert(report.problems.begin(), why);
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        write_file(dir / "vantorel-report.html", render_page(report, input));
        std::cerr << "vantorel-report: " << why << '\n';
        return EXIT_NOT_WRITTEN;
    }
    evaluate_report(report, feed);
    evaluate_radiation(report, size, diffraction);
    for (const std::string& p : report.problems) std::cerr << "vantorel-report: " << input << ": " << p << '\n';

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    size_t patterns = 0;
    for (size_t i = 0; i < report.tables.size(); ++i) {
        ok = write_file(dir / csv_file_name(report.tables[i], i), table_csv(report.tables[i])) && ok;
        if (report.tables[i].kind == Table::Analysis) {
            ok = write_file(dir / pattern_csv_file_name(i), pattern_csv(report.tables[i])) && ok;
            ++patterns;
        }
    }
    // The profile of each analysed design that can be drawn.
    size_t profiles = 0;
    for (size_t i = 0; i < report.tables.size(); ++i) {
        const Table& t = report.tables[i];
        if (t.kind != Table::Analysis || !t.a.design_known || t.a.after_geometry < 0) continue;
        Design d;
        const GeometryTable& g = report.tables[static_cast<size_t>(t.a.after_geometry)].g;
        if (!analysed_design(g, t.a.echo_line, d) || !drawable(d)) continue;
        ok = write_file(dir / profile_file_name(i), profile_csv(d, t.a.wavelengths ? "wavelengths" : t.a.unit)) && ok;
        ++profiles;
    }
    ok = write_file(dir / "vantorel-report.html", render_page(report, input)) && ok;
    if (!ok) return EXIT_NOT_WRITTEN;
    // "..., 5 CSV files, 3 patterns and 3 profiles"
    std::vector<std::string> written{count(report.tables.size(), "CSV file", "CSV files")};
    if (patterns > 0) written.push_back(count(patterns, "pattern", "patterns"));
    if (profiles > 0) written.push_back(count(profiles, "profile", "profiles"));
    std::cout << "vantorel-report: " << count(report.tables.size(), "table", "tables") << " from " << input
              << " written to " << (dir / "vantorel-report.html").string();
    for (size_t k = 0; k < written.size(); ++k)
        std::cout << (k + 1 == written.size() ? " and " : ", ") << written[k];
    std::cout << '\n';
    return 0;
}

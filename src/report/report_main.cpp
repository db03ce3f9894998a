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
#include "report/radiation.h"
#include "report/text.h"
#include "version.h"

// vantorel-report [FILE] [-o DIR] [--edge-taper DB | --feed BW,LEVEL]
// [--frequency GHZ --unit U]: turns
// vantorel's output file into an HTML page with charts and drawings, and one
// CSV file per table.

namespace {

// Exit statuses besides 0 (written), named like vantorel's.
constexpr int EXIT_NOT_WRITTEN = 1;    // FILE unreadable or with nothing to report, or a file not written
constexpr int EXIT_BAD_ARGUMENTS = 2;  // an unknown option, a bad value, too many files

int usage(std::ostream& s, int status) {
    s << "usage: vantorel-report [FILE] [-o DIR] [--edge-taper DB | --feed BW,LEVEL]\n"
         "                       [--frequency GHZ --unit in|cm|ft|m]\n"
         "       vantorel-report -h | --help | -V | --version\n"
         "\n"
         "Turns the output file of vantorel into an HTML page with to-scale drawings of\n"
         "each design and charts of its tables, and one CSV file per table (and one of\n"
         "the radiation pattern per analysis table).\n"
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
         "  -h, --help       print this text and exit\n"
         "  -V, --version    print the version and exit\n"
         "\n"
         "Exit status: 0 written; 1 FILE cannot be read, holds nothing to report, or a\n"
         "file cannot be written; 2 bad arguments.  Manual: man vantorel-report.\n";
    return status;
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
            if (++feed_options > 1) {
                std::cerr << "vantorel-report: give either --edge-taper or --feed, once\n";
                return EXIT_BAD_ARGUMENTS;
            }
            if (!(taper ? parse_edge_taper(value, feed, why) : parse_horn(value, feed, why))) {
                std::cerr << "vantorel-report: " << why << '\n';
                return EXIT_BAD_ARGUMENTS;
            }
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
        if (!std::strcmp(argv[i], "-o")) {
            if (++i >= argc) return usage(std::cerr, EXIT_BAD_ARGUMENTS);
            dir = argv[i];
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::cerr << "vantorel-report: unknown option " << argv[i] << '\n';
            return usage(std::cerr, EXIT_BAD_ARGUMENTS);
        } else if (!have_input) {
            input = argv[i];
            have_input = true;
        } else {
            return usage(std::cerr, EXIT_BAD_ARGUMENTS);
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
    evaluate_report(report, feed);
    evaluate_radiation(report, size);
    for (const std::string& p : report.problems) std::cerr << "vantorel-report: " << input << ": " << p << '\n';

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (size_t i = 0; i < report.tables.size(); ++i) {
        ok = write_file(dir / csv_file_name(report.tables[i], i), table_csv(report.tables[i])) && ok;
        if (report.tables[i].kind == Table::Analysis)
            ok = write_file(dir / pattern_csv_file_name(i), pattern_csv(report.tables[i])) && ok;
    }
    ok = write_file(dir / "vantorel-report.html", render_page(report, input)) && ok;
    if (!ok) return EXIT_NOT_WRITTEN;
    if (report.tables.empty()) {
        std::cerr << "vantorel-report: nothing in " << input << " could be read as vantorel output\n";
        return EXIT_NOT_WRITTEN;
    }
    size_t files = report.tables.size();
    for (const Table& t : report.tables) files += t.kind == Table::Analysis;  // and its pattern
    std::cout << "vantorel-report: " << count(report.tables.size(), "table", "tables") << " from " << input
              << " written to " << (dir / "vantorel-report.html").string() << " and "
              << count(files, "CSV file", "CSV files") << '\n';
    return 0;
}

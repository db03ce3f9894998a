#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "report/csv.h"
#include "report/html.h"
#include "report/parse.h"
#include "version.h"

// vantorel-report [FILE] [-o DIR]: turns vantorel's output file into an HTML
// page with charts and drawings, and one CSV file per table.

namespace {

int usage(std::ostream& s, int status) {
    s << "usage: vantorel-report [FILE] [-o DIR] [--edge-taper DB | --feed BW,LEVEL]\n"
         "       vantorel-report -h | --help | -V | --version\n"
         "\n"
         "Turns the output file of vantorel into an HTML page with to-scale drawings of\n"
         "each design and charts of its tables, and one CSV file per table.\n"
         "\n"
         "  FILE             the file to read (default: vantorel.out)\n"
         "  -o DIR           write vantorel-report.html and table-NN-*.csv into DIR\n"
         "                   (default: the current directory; made when missing)\n"
         "  --edge-taper DB  aperture efficiency of every row with a Gaussian feed DB down\n"
         "                   at the row's feed angle (default 10)\n"
         "  --feed BW,LEVEL  the same with one Gaussian horn for every row: full beamwidth\n"
         "                   BW in degrees, LEVEL dB down at half of it\n"
         "  -h, --help       print this text and exit\n"
         "  -V, --version    print the version and exit\n"
         "\n"
         "Exit status: 0 written; 1 FILE cannot be read, holds nothing to report, or a\n"
         "file cannot be written; 2 bad arguments.  Manual: man vantorel-report.\n";
    return status;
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
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) return usage(std::cout, 0);
        if (!std::strcmp(argv[i], "-V") || !std::strcmp(argv[i], "--version")) {
            std::cout << "vantorel-report " VANTOREL_VERSION;
            if (*VANTOREL_COMMIT) std::cout << " (commit " VANTOREL_COMMIT ")";
            std::cout << '\n';
            return 0;
        }
        if (!std::strcmp(argv[i], "-o")) {
            if (++i >= argc) return usage(std::cerr, 2);
            dir = argv[i];
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::cerr << "vantorel-report: unknown option " << argv[i] << '\n';
            return usage(std::cerr, 2);
        } else if (!have_input) {
            input = argv[i];
            have_input = true;
        } else {
            return usage(std::cerr, 2);
        }
    }

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "vantorel-report: cannot open " << input << '\n';
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ReportData report = parse_vantorel_out(text.str());
    for (const std::string& p : report.problems) std::cerr << "vantorel-report: " << input << ": " << p << '\n';

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (size_t i = 0; i < report.tables.size(); ++i)
        ok = write_file(dir / csv_file_name(report.tables[i], i), table_csv(report.tables[i])) && ok;
    ok = write_file(dir / "vantorel-report.html", render_page(report, input)) && ok;
    if (!ok) return 1;
    if (report.tables.empty()) {
        std::cerr << "vantorel-report: nothing in " << input << " could be read as vantorel output\n";
        return 1;
    }
    std::cout << "vantorel-report: " << report.tables.size() << " tables from " << input << " written to "
              << (dir / "vantorel-report.html").string() << " and " << report.tables.size() << " CSV files\n";
    return 0;
}

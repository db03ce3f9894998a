#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "report/csv.h"
#include "report/html.h"
#include "report/parse.h"

// vantorel-report [FILE] [-o DIR]: turns vantorel's output file into an HTML
// page with charts and drawings, and one CSV file per table.

namespace {

int usage(std::ostream& s, int status) {
    s << "usage: vantorel-report [FILE] [-o DIR]\n"
         "  reads FILE (default: vantorel.out) and writes vantorel-report.html and one CSV file\n"
         "  per table into DIR (default: the current directory)\n";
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

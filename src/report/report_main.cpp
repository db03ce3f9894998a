#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "analysis/workers.h"
#include "report/csv.h"
#include "report/evaluate.h"
#include "report/html.h"
#include "radiation/feed_files.h"
#include "report/options.h"
#include "report/parse.h"
#include "report/cut_file.h"
#include "report/pattern.h"
#include "report/profile.h"
#include "report/progress.h"
#include "report/radiation.h"
#include "report/text.h"
#include "version.h"

// vantorel-report [FILE] [-o DIR] [--edge-taper DB | --feed BW,LEVEL | --feed-pattern FILE | --corrugated-horn R[,S]]
// [--frequency GHZ [--unit U]] [--no-diffraction] [--no-return-loss]: turns
// vantorel's output file into an HTML page with charts and drawings, and one
// CSV file per table.

namespace {

// Exit statuses besides 0 (written), named like vantorel's.
constexpr int EXIT_NOT_WRITTEN = 1;    // FILE unreadable or with nothing to report, or a file not written
constexpr int EXIT_BAD_ARGUMENTS = 2;  // an unknown option, a bad value, too many files
constexpr int EXIT_INTERRUPTED = 130;  // Ctrl-C: what was finished is written

// Ctrl-C: the first finishes the rows in hand and writes what is done, a
// second ends the program at once.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void on_interrupt(int) {
    if (interrupted) _exit(EXIT_INTERRUPTED);
    interrupted = 1;
}

int usage(std::ostream& s, int status) {
    s << "usage: vantorel-report [FILE] [-o DIR] [--edge-taper DB | --feed BW,LEVEL]\n"
         "                       [--frequency GHZ [--unit in|cm|ft|m]] [--no-diffraction]\n"
         "                       [--feed-pattern FILE | --corrugated-horn RADIUS[,SLANT]]\n"
         "                       [--phase-reference] [--no-return-loss] [--elevation DEG]\n"
         "                       [--receiver-temperature K] [--zenith-opacity NEPERS]\n"
         "                       [--ground-temperature K] [--surface-rms MAIN[,SUB]]\n"
         "       vantorel-report -h | --help | -V | --version\n"
         "\n"
         "Turns the output file of vantorel into an HTML page with to-scale drawings of\n"
         "each design and charts of its tables, one CSV file per table, the radiation\n"
         "pattern of each analysis table (table-NN-pattern.csv, and table-NN-pattern.cut\n"
         "in the cut format of reflector simulators) and the profile of each\n"
         "analysed design (table-NN-profile.csv: z against rho, in the design's unit,\n"
         "from the main vertex) for CAD or another simulator.\n"
         "\n"
         "  FILE             the file to read (default: vantorel.out)\n"
         "  -o DIR           write vantorel-report.html and table-NN-*.csv into DIR\n"
         "                   (default: the current directory; made when missing);\n"
         "                   table-NN-*.csv files of an earlier report there are removed\n"
         "  --edge-taper DB  aperture efficiency of every row with a Gaussian feed DB down\n"
         "                   at the row's feed angle (default 10)\n"
         "  --feed BW,LEVEL  the same with one Gaussian horn for every row: full beamwidth\n"
         "                   BW in degrees, LEVEL dB down at half of it\n"
         "  --feed-pattern FILE\n"
         "                   the engineer's own feed: its E- and H-plane patterns from a\n"
         "                   CSV file or a cut file (told apart by content), for every\n"
         "                   geometry row and every row of a frequency sweep; adds the\n"
         "                   phase and polarisation efficiency, the cross-polar peak and\n"
         "                   the feed's phase centre (wavelengths)\n"
         "  --corrugated-horn RADIUS[,SLANT]\n"
         "                   the same for a corrugated horn (HE11 mode) of aperture radius\n"
         "                   RADIUS and slant length SLANT in the design's unit, or\n"
         "                   RADIUSw[,SLANTw] in wavelengths\n"
         "  --phase-reference\n"
         "                   put the pattern's own reference point, not its phase centre,\n"
         "                   at the design's feed point\n"
         "  --frequency GHZ [--unit in|cm|ft|m]\n"
         "                   the geometry rows also get the antenna's gain and\n"
         "                   half-power beamwidth at GHZ, their lengths read in the unit\n"
         "                   the analysis after the table states, else in --unit (which\n"
         "                   must not contradict a stated one); and the gain and\n"
         "                   spillovers with the subreflector by physical optics (PO),\n"
         "                   the feed's PO return loss and VSWR, ranked in a banner\n"
         "  --no-diffraction no gain and pattern with the subreflector by physical optics\n"
         "                   (the PO subreflector columns stay empty)\n"
         "  --no-return-loss no PO return loss for the geometry rows\n"
         "  --elevation DEG  elevation of the antenna's axis, -90 to 90 (default 90), for\n"
         "                   the antenna noise temperature and G/T of every sized row\n"
         "  --receiver-temperature K\n"
         "                   receiver noise temperature G/T adds (default 0: the\n"
         "                   antenna's own G/T)\n"
         "  --zenith-opacity NEPERS\n"
         "                   the atmosphere's opacity at the zenith (default 0.01)\n"
         "  --ground-temperature K\n"
         "                   the ground's brightness below the horizon (default 290)\n"
         "  --surface-rms MAIN[,SUB]\n"
         "                   rms surface errors of the main reflector and subreflector\n"
         "                   in the design's unit: the Ruze loss, taken off G/T\n"
         "  -h, --help       print this text and exit\n"
         "  -V, --version    print the version and exit\n"
         "\n"
         "Exit status: 0 written; 1 FILE cannot be read, holds nothing to report (then\n"
         "nothing is written), or a file cannot be written; 2 bad arguments.\n"
         "Manual: man vantorel-report.\n";
    return status;
}

// A table the report can stand on: a geometry table with its header lines
// and at least one row, or an analysis table with its unit line and at
// least one row.  A capture of vantorel's screen has neither: the screen
// shows the headings and rows without the lines that say what they are.
bool readable(const Table& t) {
    if (t.kind == Table::Geometry) return !t.g.header_lines.empty() && t.g.has_heading && !t.g.rows.empty();
    return !t.a.caption_lines.empty() && !t.a.rows.empty();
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

// The whole of the input file, or false after one line on standard error.
bool read_input(const std::string& input, std::string& text) {
    std::error_code dir_ec;
    if (std::filesystem::is_directory(input, dir_ec)) {
        std::cerr << "vantorel-report: cannot open " << input << ": " << std::strerror(EISDIR) << '\n';
        return false;
    }
    std::FILE* in = std::fopen(input.c_str(), "rb");
    if (!in) {
        std::cerr << "vantorel-report: cannot open " << input << ": " << std::strerror(errno) << '\n';
        return false;
    }
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
    bool read_failed = std::ferror(in);
    int read_errno = errno;
    std::fclose(in);
    if (read_failed) {
        std::cerr << "vantorel-report: cannot read " << input << ": " << std::strerror(read_errno) << '\n';
        return false;
    }
    return true;
}

// No table can be read: one line saying why, then what was skipped, on
// standard error; no file is made, written or removed, so that a page of
// an earlier run stays as it was.
int nothing_to_report(const ReportData& report, const std::string& input, const std::string& text) {
    const bool screen = text.find(" Enter blockage: 0 stop, 1 No condition, 2 Minimum blockage") != std::string::npos;
    std::cerr << "vantorel-report: " << input << " holds no table that can be read"
              << (screen ? ": it is a capture of vantorel's screen; the tables are in vantorel.out"
                         : ": it is not vantorel's output file (vantorel.out)")
              << '\n';
    for (const std::string& p : report.problems) std::cerr << "vantorel-report: " << input << ": " << p << '\n';
    return EXIT_NOT_WRITTEN;
}

// One table's CSV files: its values and, for an analysis, its pattern.
bool write_table_files(const Table& t, size_t i, const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = write_file(dir / csv_file_name(t, i), table_csv(t));
    if (t.kind == Table::Analysis) ok = write_file(dir / pattern_csv_file_name(i), pattern_csv(t)) && ok;
    if (t.kind == Table::Analysis) ok = write_file(dir / pattern_cut_file_name(i), pattern_cut(t)) && ok;
    return ok;
}

// The report's own files in dir ("table-NN-geometry.csv" and the analysis,
// pattern and profile files alike) that are not among `written`: what an
// earlier report with more tables left.
std::vector<std::filesystem::path> stale_files(const std::filesystem::path& dir,
                                               const std::vector<std::string>& written) {
    static const std::regex own("table-[0-9]{2,}-(geometry|analysis|pattern|profile)\\.csv|table-[0-9]{2,}-pattern\\.cut");
    std::vector<std::filesystem::path> stale;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (std::regex_match(name, own) && std::find(written.begin(), written.end(), name) == written.end() &&
            !e.is_directory(ec))
            stale.push_back(e.path());
    }
    std::sort(stale.begin(), stale.end());
    return stale;
}

// The CSV files, patterns, profiles and page; false when a file could not
// be written.
bool write_report(const ReportData& report, const std::string& input, const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    size_t patterns = 0, profiles = 0;
    std::vector<std::string> names;  // the CSV files written
    auto write_csv = [&](const std::string& name, const std::string& text) {
        ok = write_file(dir / name, text) && ok;
        names.push_back(name);
    };
    for (size_t i = 0; i < report.tables.size(); ++i) {
        const Table& t = report.tables[i];
        write_csv(csv_file_name(t, i), table_csv(t));
        if (t.kind == Table::Analysis) {
            write_csv(pattern_csv_file_name(i), pattern_csv(t));
            write_csv(pattern_cut_file_name(i), pattern_cut(t));  // the same samples in the cut format
            ++patterns;
        }
    }
    // The profile of each analysed design that can be drawn.
    for (size_t i = 0; i < report.tables.size(); ++i) {
        const Table& t = report.tables[i];
        if (t.kind != Table::Analysis || !t.a.design_known || t.a.after_geometry < 0 || !drawable(t.a.design)) continue;
        write_csv(profile_file_name(i), profile_csv(t.a.design, t.a.wavelengths ? "wavelengths" : t.a.unit));
        ++profiles;
    }
    ok = write_file(dir / "vantorel-report.html", render_page(report, input)) && ok;
    if (!ok) return false;
    size_t removed = 0;
    for (const std::filesystem::path& p : stale_files(dir, names)) {
        std::error_code ec;
        if (std::filesystem::remove(p, ec)) ++removed;
    }
    // "..., 5 CSV files, 3 patterns and 3 profiles"
    std::vector<std::string> written{count(report.tables.size(), "CSV file", "CSV files")};
    if (patterns > 0) written.push_back(count(patterns, "pattern", "patterns"));
    if (profiles > 0) written.push_back(count(profiles, "profile", "profiles"));
    std::cout << "vantorel-report: " << count(report.tables.size(), "table", "tables") << " from " << input
              << " written to " << (dir / "vantorel-report.html").string();
    for (size_t k = 0; k < written.size(); ++k)
        std::cout << (k + 1 == written.size() ? " and " : ", ") << written[k];
    if (removed > 0) std::cout << "; removed " << count(removed, "file", "files") << " of an earlier report";
    std::cout << '\n';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    keep_working_memory();
    const ReportOptions o = parse_options(argc, argv);
    switch (o.action) {
        case ReportOptions::Help:
            return usage(std::cout, 0);
        case ReportOptions::Version:
            std::cout << "vantorel-report " VANTOREL_VERSION;
            if (*VANTOREL_COMMIT) std::cout << " (commit " VANTOREL_COMMIT ")";
            std::cout << '\n';
            return 0;
        case ReportOptions::Bad:
            std::cerr << "vantorel-report: " << o.error << '\n';
            if (o.point_to_help) std::cerr << "Try 'vantorel-report --help' for more information.\n";
            return EXIT_BAD_ARGUMENTS;
        case ReportOptions::Report:
            break;
    }
    // The engineer's feed pattern, read and checked before anything else.
    ReportOptions opts = o;
    std::vector<std::string> feed_warnings;
    if (opts.source.kind == FeedSource::Table) {
        std::string pattern;
        if (!read_input(opts.source.file, pattern)) return EXIT_NOT_WRITTEN;
        FeedFile file = read_feed_file(pattern, opts.source.file);
        if (!file.ok) {
            std::cerr << "vantorel-report: " << file.error << '\n';
            return EXIT_NOT_WRITTEN;
        }
        opts.source.table = std::move(file.feed);
        opts.source.cuts = file.cuts;
        feed_warnings = file.warnings;
    }
    std::string text;
    if (!read_input(o.input, text)) return EXIT_NOT_WRITTEN;
    ReportData report = parse_vantorel_out(text);
    // No table that can be read: one line on standard error, no CSV file,
    // and a page that lists what was skipped under the same line.
    bool any_readable = false;
    for (const Table& t : report.tables) any_readable = any_readable || readable(t);
    if (!any_readable) return nothing_to_report(report, o.input, text);
    if (std::string why; !check_units(report, o.size, why)) {
        std::cerr << "vantorel-report: " << why << '\n';
        return EXIT_BAD_ARGUMENTS;
    }
    evaluate_report(report, o.feed, opts.source, o.size);
    report.budget = o.budget;
    if (!report.feed_error.empty()) {
        std::cerr << "vantorel-report: " << report.feed_error << '\n';
        return EXIT_NOT_WRITTEN;
    }
    for (const std::string& w : report.feed_warnings) feed_warnings.push_back(w);
    for (const std::string& w : feed_warnings) std::cerr << "vantorel-report: warning: " << w << '\n';

    // A long computation is announced, at a terminal or not.
    const WorkEstimate work = estimate_radiation_work(report, o.size, o.diffraction, o.return_loss);
    if (work.seconds > 10)
        std::cerr << "vantorel-report: the physical optics of " << count(work.po_rows, "row", "rows") << " (PO gain)"
                  << (work.return_loss_rows ? " and " + count(work.return_loss_rows, "row", "rows") + " (PO return loss)"
                                            : std::string())
                  << " will take about " << duration_text(work.seconds)
                  << "; --no-diffraction and --no-return-loss leave them out\n";

    Progress progress;
    if (isatty(STDERR_FILENO)) progress.err = &std::cerr;
    progress.tables = report.tables.size();
    std::vector<size_t> rows_before;
    for (const Table& t : report.tables) {
        rows_before.push_back(progress.rows_total);
        progress.rows_total += t.kind == Table::Geometry ? t.g.rows.size() : t.a.rows.size();
    }
    bool tables_written = true;
    RadiationWatch watch;
    watch.row_done = [&](size_t table, size_t done, size_t rows) {
        progress.rows_before = rows_before[table];
        progress_row(progress, table, done, rows);
    };
    watch.stop = [] { return interrupted != 0; };
    // Each table's CSV files as soon as the table is done.
    watch.table_done = [&](size_t i) { tables_written = write_table_files(report.tables[i], i, o.dir) && tables_written; };
    struct sigaction on_int {};
    on_int.sa_handler = on_interrupt;
    sigemptyset(&on_int.sa_mask);
    sigaction(SIGINT, &on_int, nullptr);
    evaluate_radiation(report, o.size, o.diffraction, {}, o.return_loss, &watch);
    progress_end(progress);
    for (const std::string& p : report.problems) std::cerr << "vantorel-report: " << o.input << ": " << p << '\n';
    if (watch.stopped) {
        const std::string where =
            "row " + std::to_string(watch.stopped_rows) + " of table " + std::to_string(watch.stopped_table + 1);
        report.interruption = "Interrupted (Ctrl-C) after " + where + "; the rows after it were not computed.";
        std::cerr << "vantorel-report: interrupted (Ctrl-C) after " << where
                  << ": the page and the finished rows' CSV files are written\n";
        write_report(report, o.input, o.dir);
        return EXIT_INTERRUPTED;
    }
    return write_report(report, o.input, o.dir) && tables_written ? 0 : EXIT_NOT_WRITTEN;
}

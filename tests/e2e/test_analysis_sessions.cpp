// The return-loss analysis driven through the whole program: the follow-up
// after a geometry table, the unit and sweep dialogue, and the numbers of
// the result table checked against the physics they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "expected_constants.h"
#include "run_session.h"

namespace {

using expected::C_LIGHT;  // metres times GHz
using expected::DEG;      // degrees to radians as the dialogue converts
using expected::PI;

const char* const FREQUENCY_HEADER = " Frequency  PO Rtn Ls GO Rtn Ls  Gain dB";
const char* const BEAMWIDTH_HEADER = " Beamwidth  PO Rtn Ls GO Rtn Ls  Gain dB";
const char* const TAPER_HEADER = " Edge Taper PO Rtn Ls GO Rtn Ls  Gain dB";
const char* const SWEEP_MENU =
    " Enter 0 return\n"
    "       1 vary frequency\n"
    "       2 vary feed beamwidth\n"
    "       3 vary feed edge taper ";

// ------------------------------------------------------------------ parsing

struct Row {
    std::string text;
    double x, po, go, gain;
};

struct Table {
    std::string header;
    std::vector<Row> rows;
};

// A result row: fields of 10, 10, 10 and 9 characters.
bool parse_row(const std::string& line, Row& row) {
    if (line.size() != 39) return false;
    try {
        row = {line, std::stod(line.substr(0, 10)), std::stod(line.substr(10, 10)), std::stod(line.substr(20, 10)),
               std::stod(line.substr(30, 9))};
    } catch (...) {
        return false;
    }
    return true;
}

// Every result table of a vantorel.out, in order: header line, empty line, rows.
std::vector<Table> analysis_tables(const std::string& out) {
    std::vector<std::string> lines = split_lines(out);
    std::vector<Table> tables;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != FREQUENCY_HEADER && lines[i] != BEAMWIDTH_HEADER && lines[i] != TAPER_HEADER) continue;
        Table t{lines[i], {}};
        EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1].empty()) << "no empty line after " << lines[i];
        Row r;
        for (size_t j = i + 2; j < lines.size() && parse_row(lines[j], r); ++j) t.rows.push_back(r);
        tables.push_back(t);
    }
    return tables;
}

// The six numbers of the one-row geometry table just before the follow-up's
// echo line: widths 9, 9, 12, 11, 10, 9.
std::vector<double> geometry_row_before(const std::string& out, const std::string& echo_label) {
    std::vector<std::string> lines = split_lines(out);
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].rfind(echo_label, 0) != 0) continue;
        const std::string& g = lines[i - 1];
        if (g.size() != 60) break;
        const int widths[6] = {9, 9, 12, 11, 10, 9};
        std::vector<double> v;
        size_t at = 0;
        for (int w : widths) {
            v.push_back(std::stod(g.substr(at, w)));
            at += w;
        }
        return v;
    }
    ADD_FAILURE() << "no geometry row before " << echo_label;
    return std::vector<double>(6, 0.0);
}

bool has_line(const std::string& text, const std::string& line) {
    for (const std::string& l : split_lines(text))
        if (l == line) return true;
    return false;
}

std::string fixed(double v, int w, int d) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(d);
    s << v;
    std::string t = s.str();
    return std::string(static_cast<size_t>(std::max(0, w - static_cast<int>(t.size()))), ' ') + t;
}

// ---------------------------------------------------------- reference formulas

// Metres per length unit; codes outside the table count as metres.
double unit_factor(int unit) {
    switch (unit) {
        case 1:
            return expected::INCH;
        case 2:
            return 0.01;
        case 3:
            return expected::FOOT;
        default:
            return 1.0;
    }
}

// GO return loss of the subreflector vertex: the echo of a flat plate at LS
// (g lambda_u / (8 pi LS)) times the vertex curvature factor, lengths in the
// user's unit, g the printed gain.
double go_return_loss(double FS, double A, double LS, int unit, double f, double gain_db) {
    const double lam_u = unit == 5 ? 1.0 : C_LIGHT / (f * unit_factor(unit));
    const double ku = 2.0 * PI / lam_u;
    const double g = std::pow(10.0, gain_db / 10.0);
    const double p = std::fabs(FS * FS - A * A) / A;
    const double curvature = FS / A > 1.0 ? p / (p + LS) : p / std::fabs(LS - p);
    return -20.0 * std::log10(curvature * g / (4.0 * ku * LS));
}

// How far the GO return loss can be from the printed one when it is worked
// out from printed numbers: the largest change of the formula over the
// rounding intervals of FS, A (4 decimals), the gain (2 decimals) and the
// frequency (4 decimals, when read from the row), plus half a unit of the
// printed GO (0.005 dB).
double go_tolerance(double FS, double A, double LS, double dLS, int unit, double f, double df, double gain_db) {
    const double base = go_return_loss(FS, A, LS, unit, f, gain_db);
    double worst = 0.0;
    for (int m = 0; m < 32; ++m) {
        auto sgn = [m](int bit) { return (m >> bit & 1) ? 1.0 : -1.0; };
        double v = go_return_loss(FS + sgn(0) * 5e-5, A + sgn(1) * 5e-5, LS + sgn(2) * dLS, unit, f + sgn(3) * df,
                                  gain_db + sgn(4) * 0.005);
        worst = std::max(worst, std::fabs(v - base));
    }
    return worst + 0.005 + 1e-9;
}

// Directivity in dB of the power pattern ((1 + cos t)/2)^2 exp(-Q (1 - cos t))
// that is |L| dB down at half the beamwidth BW (degrees).
double analytic_gain_db(double BW, double L) {
    const double thb = BW / 2.0 * DEG;
    const double Q = 2.0 * (std::fabs(L) / 20.0 + 2.0 * std::log10(std::cos(thb / 2.0))) /
                     ((1.0 - std::cos(thb)) * std::log10(std::exp(1.0)));
    const double G = 4.0 * Q * Q / (2.0 * Q - 2.0 + 1.0 / Q - std::exp(-2.0 * Q) / Q);
    return 10.0 * std::log10(G);
}

// Number of sample points of a subreflector DS across at the spacing s:
// rings of width close to s, each with the multiple of 4 above 2 pi rho / s.
long grid_points(double DS, double s) {
    const long rings = static_cast<long>(DS / (2.0 * s) + 0.5);
    long total = 0;
    for (long i = 1; i <= rings; ++i) {
        const double rho = (i - 0.5) * (DS / 2.0) / rings;
        const long n = static_cast<long>(2.0 * PI * rho / s + 0.5);
        total += 4 * (n / 4) + 4;
    }
    return total;
}

// ----------------------------------------------------------------- designs

// No-condition case 1 with the main diameter as the varied quantity, one
// row at DM, then the follow-up answered yes with DM: the analysis starts at
// the unit prompt.  T = -1 Cassegrain, 1 Gregorian.
std::string case1(const std::string& T, const std::string& DM, const std::string& LM, const std::string& LS,
                  const std::string& angle) {
    return "1\n1\n" + T + "\n1\n" + LM + "\n" + LS + "\n" + angle + "\n" + DM + "," + DM + ",1\nyes\n" + DM + "\n";
}
const std::string TYPICAL = case1("-1", "10", "1", "3", "20");   // DS = 2.3173, A = 0.9632, FS = 2.0368
const std::string GREGORIAN = case1("1", "10", "1", "3", "20");  // DS = 1.8667, A = 1.8493, FS = 1.1507
const std::string END = "0\n0\n0\n";                             // sweep menu, Vary menu, blockage

// A run that ends by the user's 0, with the given warnings on standard
// error (none by default).
RunResult run_ok(const std::string& input, const std::string& warnings = "") {
    RunResult r = run_vantorel_with(input);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, warnings);
    return r;
}

// --------------------------------------------------------------------- tests

// The GO column follows from the geometry as the table printed it and from
// the printed gain, for a hyperboloid and an ellipsoid, in every unit and
// for all three sweep kinds.
TEST(AnalysisResults, GoColumnFollowsFromPrintedGeometryAndGain) {
    struct Case {
        const char* what;
        std::string input;
        int unit;
        double LS;
        double f;  // GHz; 0 when the rows step the frequency
    };
    const Case cases[] = {
        {"Cassegrain, inches, frequency", TYPICAL + "1\n1\n1\n20,10\n10,12,1\n" + END, 1, 3, 0},
        {"Gregorian, feet, frequency", GREGORIAN + "3\n1\n1\n40,10\n10,20,5\n" + END, 3, 3, 0},
        {"Cassegrain, centimetres, beamwidth", case1("-1", "100", "10", "30", "20") + "2\n2\n10\n10\n20,40,10\n" + END,
         2, 30, 10},
        {"Cassegrain, wavelengths, edge taper", TYPICAL + "5\n3\n0.2997925\n10,20,5\n" + END, 5, 3, 0.2997925},
        {"Gregorian, metres, frequency", GREGORIAN + "4\n1\n1\n30,12\n0.5,1.5,0.5\n" + END, 4, 3, 0},
        {"Cassegrain, unit code 9 as metres", TYPICAL + "9\n1\n1\n30,12\n0.5,1.5,0.5\n" + END, 9, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unit code is answer 11 of each input.
        RunResult r = run_ok(c.input, c.unit == 9 ? "vantorel: warning: input line 11: unit 9 is not 1 to 5: lengths "
                                                    "are taken as metres\n"
                                                  : "");
        const std::vector<double> geo = geometry_row_before(r.out_file, " Main reflector diameter: ");
        const double A = geo[3], FS = geo[4];
        const std::vector<Table> tables = analysis_tables(r.out_file);
        ASSERT_EQ(tables.size(), 1u);
        ASSERT_EQ(tables[0].rows.size(), 3u);
        for (const Row& row : tables[0].rows) {
            const double f = c.f > 0 ? c.f : row.x;
            const double df = c.f > 0 ? 0.0 : 5e-5;
            EXPECT_NEAR(row.go, go_return_loss(FS, A, c.LS, c.unit, f, row.gain),
                        go_tolerance(FS, A, c.LS, 0.0, c.unit, f, df, row.gain))
                << row.text;
        }
    }
}

// An electrically large subreflector returns what geometrical optics says,
// give or take the edge: the PO return loss oscillates about the GO value as
// the rim's contribution turns in phase with frequency.  Both designs are 20
// to 50 wavelengths across over the sweep; the feed puts -10 dB on the rim
// (beamwidth 40 degrees at 10 dB, rim at 20 degrees), and the rim field
// swings the return by about 1 dB.  Bounds: 3 dB on every row, 1 dB on the
// mean.
TEST(AnalysisResults, LargeSubreflectorPoStaysNearGo) {
    struct Case {
        const char* what;
        std::string input;
        size_t rows;
        bool both_signs;  // enough rows over the sweep to see the rim swing both ways
    };
    const Case cases[] = {
        // DS = 2.3173 ft = 0.706 m: 24 to 47 wavelengths.
        {"Cassegrain", TYPICAL + "3\n1\n1\n40,10\n10,20,1\n" + END, 11, true},
        // DS = 1.8667 ft = 0.569 m: 19 to 38 wavelengths.
        {"Gregorian", GREGORIAN + "3\n1\n1\n40,10\n10,20,2\n" + END, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = run_ok(c.input);
        const std::vector<Table> tables = analysis_tables(r.out_file);
        ASSERT_EQ(tables.size(), 1u);
        ASSERT_EQ(tables[0].rows.size(), c.rows);
        double sum = 0.0;
        int above = 0, below = 0;
        for (const Row& row : tables[0].rows) {
            const double d = row.po - row.go;
            EXPECT_LT(std::fabs(d), 3.0) << row.text;
            sum += d;
            above += d > 0;
            below += d < 0;
        }
        EXPECT_LT(std::fabs(sum / c.rows), 1.0) << r.out_file;
        if (c.both_signs) {
            EXPECT_GT(above, 0) << r.out_file;
            EXPECT_GT(below, 0) << r.out_file;
        }
    }
}

// start, stop, step: as many rows as start + i step reaches stop to within
// 0.4 step, downward for a negative step; a step of 0 prints nothing.
TEST(AnalysisSweeps, RowsFollowStartStopAndStep) {
    struct Sweep {
        const char* range;
        std::vector<const char*> xs;  // first field of each row
    };
    const Sweep sweeps[] = {
        {"10,12,0.5", {"   10.0000", "   10.5000", "   11.0000", "   11.5000", "   12.0000"}},
        {"10,12.35,0.5", {"   10.0000", "   10.5000", "   11.0000", "   11.5000", "   12.0000", "   12.5000"}},
        {"10,9,1", {}},
        {"12,10,-0.5", {"   12.0000", "   11.5000", "   11.0000", "   10.5000", "   10.0000"}},
    };
    std::string input = TYPICAL + "1\n";
    for (const Sweep& s : sweeps) {
        input += std::string("1\n1\n20,10\n") + s.range + "\n";
        if (std::string(s.range) == "10,9,1") input += "1\n1\n20,10\n10,12,0\n";  // step 0 in between
    }
    // The two ranges without rows are named on standard error.
    RunResult r = run_ok(input + END,
                         "vantorel: warning: range from 10 to 9 in steps of 1 gives no rows\n"
                         "vantorel: warning: range from 10 to 12 in steps of 0 gives no rows\n");
    const std::vector<Table> tables = analysis_tables(r.out_file);
    ASSERT_EQ(tables.size(), std::size(sweeps));
    for (size_t k = 0; k < tables.size(); ++k) {
        SCOPED_TRACE(sweeps[k].range);
        ASSERT_EQ(tables[k].rows.size(), sweeps[k].xs.size());
        for (size_t i = 0; i < tables[k].rows.size(); ++i)
            EXPECT_EQ(tables[k].rows[i].text.substr(0, 10), sweeps[k].xs[i]);
    }
    // The sweep with step 0 wrote its beamwidth line and nothing after it;
    // on the console its range prompt is followed directly by the menu.
    EXPECT_EQ(count_of(r.out_file, " Beamwidth:    20.000 Level dB:   10.00"), 5u);
    EXPECT_EQ(count_of(r.console, std::string(" Enter frequency (GHz) start,stop,step ") + SWEEP_MENU), 1u);
}

// Every row of a long sweep is printed: 2100 edge tapers of a subreflector
// one wavelength across (16 sample points per step).
TEST(AnalysisSweeps, LongSweepPrintsEveryRow) {
    RunResult r = run_ok(TYPICAL + "1\n3\n5\n10,30.99,0.01\n" + END);
    const std::vector<Table> tables = analysis_tables(r.out_file);
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].rows.size(), 2100u);
    EXPECT_EQ(tables[0].rows.front().text.substr(0, 10), "   10.0000");
    EXPECT_EQ(tables[0].rows.back().text.substr(0, 10), "   30.9900");
    EXPECT_EQ(r.scratch_points, grid_points(2.3173 * expected::INCH, C_LIGHT / 5 / 4));
}

// The sample spacing is a quarter wavelength up to 100 wavelengths across,
// half a wavelength above, and the PO computation stops above 400
// wavelengths.  Case 6 takes DS as given; in metres at 0.2997925 GHz a
// wavelength is exactly 1, so the electrical size is DS exactly.
TEST(AnalysisSampling, SpacingAndSizeLimitFollowTheElectricalSize) {
    auto design = [](const std::string& DS) {
        return "1\n6\n-1\n3\n1000\n500\n20\n" + DS + "," + DS + ",1\nyes\n" + DS + "\n4\n1\n1\n40,10\n";
    };
    struct Case {
        const char* DS;
        double spacing;
    };
    const Case cases[] = {{"100", 0.25}, {"100.01", 0.5}, {"400", 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.DS);
        RunResult r = run_ok(design(c.DS) + "0.2997925,0.2997925,1\n" + END);
        const double DS = std::stod(c.DS);
        EXPECT_EQ(r.scratch_points, grid_points(DS, c.spacing));
        EXPECT_NE(grid_points(DS, 0.25), grid_points(DS, 0.5));
        const std::vector<Table> tables = analysis_tables(r.out_file);
        ASSERT_EQ(tables.size(), 1u);
        ASSERT_EQ(tables[0].rows.size(), 1u);
        EXPECT_GT(tables[0].rows[0].po, 10.0) << tables[0].rows[0].text;
    }

    // 401 metres: analysed at a tenth of the frequency (40.1 wavelengths,
    // quarter-wave spacing), skipped at 401 wavelengths, where the PO column
    // reads 0.00, the scratch file keeps the points of the step before, and
    // the GO return loss and the gain are still computed; a warning says so.
    RunResult r = run_ok(design("401") + "0.02997925,0.2997925,0.26981325\n" + END,
                         "vantorel: warning: subreflector of 401 wavelengths (row 2) is more than 400 wavelengths "
                         "across: physical optics is not computed and the PO column shows 0.00\n");
    EXPECT_EQ(r.scratch_points, grid_points(401, 2.5));
    const std::vector<Table> tables = analysis_tables(r.out_file);
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].rows.size(), 2u);
    const Row& low = tables[0].rows[0];
    const Row& high = tables[0].rows[1];
    EXPECT_NE(low.text.substr(10, 10), "      0.00") << low.text;
    EXPECT_EQ(high.text.substr(10, 10), "      0.00") << high.text;
    // Gamma_GO goes as g/ku: ten times the frequency is 20 dB more return
    // loss, less what the gain grew.  Three printed roundings: 0.015 dB.
    EXPECT_NEAR(high.go - low.go, 20.0 - (high.gain - low.gain), 0.015) << low.text << "\n" << high.text;
    EXPECT_TRUE(std::isfinite(high.gain) && high.gain > 0) << high.text;
}

// Metres and wavelengths share the unit factor 1: at 0.2997925 GHz (a
// wavelength of 1 m) the two agree in every column; at twice that frequency
// the PO return loss and the gain still agree, while the GO estimate in
// wavelengths takes lambda_u = 1 against 0.5 m and so comes out
// 20 log10 2 = 6.02 dB lower, and a warning says so.  A unit code outside
// 1 to 5 is metres, with a warning.
TEST(AnalysisUnits, MetresWavelengthsAndCodesOutsideTheTable) {
    const std::string sweep = "1\n1\n20,10\n0.2997925,0.599585,0.2997925\n" + END;
    RunResult metres = run_ok(TYPICAL + "4\n" + sweep);
    RunResult waves = run_ok(TYPICAL + "5\n" + sweep,
                             "vantorel: warning: lengths in wavelengths at 0.599585 GHz (row 2): PO and the feed gain "
                             "take them as metres at that frequency, GO as wavelengths; the columns describe the same "
                             "antenna only at 0.2997925 GHz\n");
    EXPECT_TRUE(has_line(metres.out_file, " Length units: m. "));
    EXPECT_TRUE(has_line(waves.out_file, " Length: wavelengths, Normalized Frequency"));
    EXPECT_EQ(count_of(waves.out_file, "Length units"), 0u);

    const std::vector<Table> m = analysis_tables(metres.out_file), w = analysis_tables(waves.out_file);
    ASSERT_EQ(m.size(), 1u);
    ASSERT_EQ(w.size(), 1u);
    ASSERT_EQ(m[0].rows.size(), 2u);
    ASSERT_EQ(w[0].rows.size(), 2u);
    EXPECT_EQ(m[0].rows[0].text, w[0].rows[0].text);
    EXPECT_EQ(m[0].rows[1].text.substr(0, 20), w[0].rows[1].text.substr(0, 20));
    EXPECT_EQ(m[0].rows[1].text.substr(30), w[0].rows[1].text.substr(30));
    EXPECT_NEAR(m[0].rows[1].go - w[0].rows[1].go, 20.0 * std::log10(2.0), 0.01);  // two printed roundings

    for (const char* code : {"0", "-3", "6", "99"}) {
        SCOPED_TRACE(code);
        RunResult other = run_ok(TYPICAL + code + "\n" + sweep, "vantorel: warning: input line 11: unit " +
                                                                    std::string(code) +
                                                                    " is not 1 to 5: lengths are taken as metres\n");
        EXPECT_EQ(other.out_file, metres.out_file);
        EXPECT_EQ(other.console, metres.console);
    }
}

// One feed, four ways to describe it, one answer: a beamwidth of 40 degrees
// at 10 dB, the same at -10 dB (only the magnitude of the level counts), an
// edge taper of 10 dB at a feed half angle of 20 degrees (twice 20 degrees
// is the beamwidth), a beamwidth sweep and an edge-taper sweep at the same
// frequency.  The echo lines show what was typed.
TEST(AnalysisFeed, LevelSignEdgeTaperAndSweepKindsDescribeTheSameFeed) {
    const std::string input = TYPICAL + "1\n" + "1\n1\n40,10\n11,11,1\n" +  // beamwidth, level 10
                              "1\n1\n40,-10\n11,11,1\n" +                   // beamwidth, level -10
                              "1\n2\n10\n11,11,1\n" +                       // edge taper
                              "2\n11\n-10\n30,40,10\n" +                    // beamwidth sweep
                              "3\n11\n10,10,1\n" + END;                     // edge-taper sweep
    RunResult r = run_ok(input);
    const std::string gain = fixed(analytic_gain_db(40, 10), 7, 2);
    const std::vector<std::string> echoes = {
        " Length units: in.",
        " Beamwidth:    40.000 Level dB:   10.00 Gain dB: " + gain,
        " Beamwidth:    40.000 Level dB:  -10.00 Gain dB: " + gain,
        " Beamwidth:    40.000 Level dB:   10.00 Gain dB: " + gain,
        " Frequency (GHz):   11.00000",
        " Beamwidth level dB:  -10.00",
        " Frequency (GHz):   11.00000",
    };
    std::vector<std::string> seen;
    for (const std::string& l : split_lines(r.out_file))
        if (l.rfind(" Length", 0) == 0 || l.rfind(" Beamwidth:", 0) == 0 || l.rfind(" Frequency (GHz)", 0) == 0 ||
            l.rfind(" Beamwidth level", 0) == 0)
            seen.push_back(l);
    EXPECT_EQ(seen, echoes);
    // The analytic gain is worked out here in double precision; the field
    // rounds to 0.01 dB.
    EXPECT_NEAR(std::stod(gain), analytic_gain_db(40, 10), 0.005);

    const std::vector<Table> t = analysis_tables(r.out_file);
    ASSERT_EQ(t.size(), 5u);
    const char* headers[5] = {FREQUENCY_HEADER, FREQUENCY_HEADER, FREQUENCY_HEADER, BEAMWIDTH_HEADER, TAPER_HEADER};
    const size_t counts[5] = {1, 1, 1, 2, 1};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(t[k].header, headers[k]);
        ASSERT_EQ(t[k].rows.size(), counts[k]);
    }
    const std::string results = t[0].rows[0].text.substr(10);
    EXPECT_EQ(t[1].rows[0].text.substr(10), results);
    EXPECT_EQ(t[2].rows[0].text.substr(10), results);
    EXPECT_EQ(t[3].rows[1].text, "   40.0000" + results);
    EXPECT_EQ(t[4].rows[0].text, "   10.0000" + results);
}

// A sweep kind outside 0 to 3 reads nothing more and shows the menu again,
// with a warning.
TEST(AnalysisDialogue, SweepKindOutsideTheMenuShowsItAgain) {
    RunResult r = run_ok(TYPICAL + "1\n4\n-1\n" + END,
                         "vantorel: warning: input line 12: sweep 4 is not 0, 1, 2 or 3: the menu comes back\n"
                         "vantorel: warning: input line 13: sweep -1 is not 0, 1, 2 or 3: the menu comes back\n");
    const std::string expected_tail = std::string(" Enter units: 1 in, 2 cm, 3 ft, 4 m, 5 wavelengths ") + SWEEP_MENU +
                                      SWEEP_MENU + SWEEP_MENU + " Vary: 0 Stop\n";
    EXPECT_NE(r.console.find(expected_tail), std::string::npos) << r.console;
    EXPECT_TRUE(r.out_file.size() >= 19 && r.out_file.substr(r.out_file.size() - 19) == " Length units: in.\n")
        << r.out_file;
}

// The follow-up's yes/no answer: the first of y, s, d, j (yes) or n (no)
// within the first 20 characters decides; anything else is no.
TEST(FollowUp, OnlyAYesLeadsToTheAnalysis) {
    struct Answer {
        const char* typed;
        bool yes;
    };
    const Answer answers[] = {
        {"yes", true},
        {"si", true},
        {"da", true},
        {"ja", true},
        {"Yes", true},
        {"don't", true},
        {"okay", true},
        {"no", false},
        {"nein", false},
        {"", false},
        {"ok", false},
        {"Nope, yes", false},
        {"12345678901234567890yes", false},
    };
    const std::string table = "1\n1\n-1\n1\n1\n3\n20\n10,10,1\n";
    const std::string row = "  10.0000   5.0735      2.3173     0.9632    2.0368   4.1833\n";
    for (const Answer& a : answers) {
        SCOPED_TRACE(std::string("answer [") + a.typed + "]");
        const std::string input = table + a.typed + "\n" + (a.yes ? "10\n4\n" + END : std::string("0\n0\n"));
        RunResult r = run_ok(input);
        const std::string next =
            a.yes ? " Enter main reflector diameter  Enter units: 1 in, 2 cm, 3 ft, 4 m, 5 wavelengths "
                  : " Vary: 0 Stop";
        EXPECT_NE(r.console.find(std::string(" Feed reflection coefficient? ") + next), std::string::npos) << r.console;
        // The echo of the single value goes to the file only.
        const std::string tail = a.yes ? row + " Main reflector diameter:   10.0000\n Length units: m. \n" : row;
        EXPECT_TRUE(r.out_file.size() >= tail.size() && r.out_file.substr(r.out_file.size() - tail.size()) == tail)
            << r.out_file;
        EXPECT_EQ(count_of(r.console, "Main reflector diameter:"), 0u);
    }
}

// A feed angle entered as minus the effective f/D after a table stepped in
// f/D: the echo shows the entry as typed, and the analysis gets
// TE = 2 atan(1/(4 * 0.5)), which an edge-taper feed shows as its beamwidth
// 2 TE = 106.260 degrees.
TEST(FollowUp, FeedAngleAsEffectiveFocalRatio) {
    const std::string input = "1\n1\n-1\n4\n10\n1\n3\n2\n0.5,0.6,0.1\ny\n-0.5\n4\n1\n2\n10\n0.3,0.3,1\n" + END;
    RunResult r = run_ok(input);
    EXPECT_TRUE(has_line(r.out_file, " Feed half subtended angle or - f/D(effective):   -0.5000")) << r.out_file;
    const double BW = 2.0 * 2.0 * std::atan(0.5) / DEG;
    EXPECT_EQ(fixed(BW, 9, 3), "  106.260");
    EXPECT_TRUE(has_line(r.out_file,
                         " Beamwidth:   106.260 Level dB:   10.00 Gain dB: " + fixed(analytic_gain_db(BW, 10), 7, 2)))
        << r.out_file;
    const std::vector<Table> t = analysis_tables(r.out_file);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].rows.size(), 1u);
}

// End of input inside the analysis stops the run with status 2; the file
// keeps every line written before, result rows included.
TEST(AnalysisFaults, EndOfInputInsideTheAnalysis) {
    const std::string base = std::string(SESSIONS_DIR) + "/typical-run";
    const std::vector<std::string> in = split_lines(read_file(base + ".in"));
    const std::string full_out = read_file(base + ".out");
    ASSERT_EQ(in.size(), 18u);
    struct Cut {
        const char* what;
        size_t lines;       // lines of the typical run typed
        const char* extra;  // typed after them
        const char* last;   // last line of vantorel.out ("" for the whole file)
        const char* message;
    };
    const Cut cuts[] = {
        {"at the unit prompt", 10, "", " Main reflector diameter:   10.0000",
         "input ended after line 10: expected a whole number"},
        {"between beamwidth and level", 13, "20\n", " Length units: in.",
         "input ended after line 14: expected two numbers"},
        {"in the middle of the frequency range", 14, "10,12\n",
         " Beamwidth:    20.000 Level dB:   10.00 Gain dB:   24.82",
         "input ended after line 15: expected three numbers"},
        {"at the sweep menu after the rows", 15, "", "", "input ended after line 15: expected a whole number"},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.what);
        std::string input;
        for (size_t i = 0; i < c.lines; ++i) input += in[i] + "\n";
        RunResult r = run_vantorel_with(input + c.extra);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.errors.rfind("vantorel: ", 0), 0u) << r.errors;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        std::string expected = full_out;
        if (*c.last != '\0') {
            const size_t at = full_out.find(std::string("\n") + c.last + "\n");
            ASSERT_NE(at, std::string::npos);
            expected = full_out.substr(0, at + std::string(c.last).size() + 2);
        }
        EXPECT_EQ(r.out_file, expected);
    }
}

}  // namespace

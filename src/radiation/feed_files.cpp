/*
 * Reads a feed's far-field pattern from text in two formats and writes both formats back. One
 * format is a CSV table of dB and phase columns; the other is a file of cuts, each a text line, a
 * seven-number parameter line and its samples. read_feed_file chooses the reader from the first
 * two lines. Each reader splits the text into lines, parses and checks them, and turns the samples
 * into complex E- and H-plane values over theta from 0. It then hands them to finish, which runs
 * check_samples and builds the sampled feed. Any fault stops the reading and returns a FeedFile
 * holding a message that names the file and, where known, the 1-based line.
 */
#include "radiation/feed_files.h"

#include "constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using cd = std::complex<double>;
// Used for matching a cut's phi to 0 or 90, for comparing the two cuts' theta grids, for finding
// theta = 0 and for the 180-degree limit.
constexpr double ANGLE_TOLERANCE = 1e-6;  // degrees

// The text's lines without their ends ("\n" or "\r\n"), a leading UTF-8
// byte-order mark dropped.
std::vector<std::string_view> split_lines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    // A final line end leaves nothing behind, so "a\nb\n" gives two lines while "a\n\nb" keeps the
    // empty middle line; the views point into text, which must outlive them.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Whitespace other than the line feed, which split_lines has already consumed.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool is_blank(std::string_view s) { return trim(s).empty(); }

// Runs of blanks of any length act as one separator, and a blank string gives no tokens.
std::vector<std::string_view> tokens(std::string_view s) {
    std::vector<std::string_view> v;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && blank(s[i])) ++i;
        std::size_t j = i;
        while (j < s.size() && !blank(s[j])) ++j;
        if (j > i) v.push_back(s.substr(i, j - i));
        i = j;
    }
    return v;
}

// A whole token as a number (a Fortran D exponent read as E); nullopt when
// it is not one.  Non-finite values are numbers here.
std::optional<double> to_number(std::string_view token) {
    // Overlong tokens are refused before copying; strtod must then consume the whole string, so
    // "1.5x" fails while "1.5D+02" reads as 150 once the D becomes E.
    if (token.empty() || token.size() > 400) return std::nullopt;
    std::string s(token);
    for (char& c : s)
        if (c == 'D' || c == 'd') c = 'E';
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

// A token as it goes into a message: at most 40 characters, quoted.
std::string shown(std::string_view token) {
    // Bytes below space or from DEL upward, including each byte of a multi-byte character, become
    // '?' so the message stays printable ASCII.
    std::string s(token.substr(0, 40));
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return "\"" + s + (token.size() > 40 ? "...\"" : "\"");
}

std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// The message is the only field set; the rest stay at their defaults.
FeedFile failure(std::string message) {
    FeedFile f;
    f.error = std::move(message);
    return f;
}

std::string at_line(const std::string& name, std::size_t line) {
    return name + ": line " + std::to_string(line) + ": ";
}

// The feed of checked samples, with its warnings; `where(i)` names the line
// of sample i for a fault of the samples.
template <typename Where>
FeedFile finish(const std::string& name, const std::vector<double>& angle, const std::vector<cd>& E,
                const std::vector<cd>& H, Where where) {
    // A fault with no sample index is reported against the file as a whole, otherwise against what
    // where(index) names, so each reader decides how sample indices map to lines.
    SampleFault fault = check_samples(angle, E, H);
    if (!fault.what.empty())
        return failure((fault.index == SampleFault::npos ? name + ": " : where(fault.index)) + fault.what);
    FeedFile f;
    f.ok = true;
    f.feed = sampled_feed(angle, E, H);
    // The warning does not stop the reading: the feed is still returned as ok, with the warning
    // beside it.
    if (std::string w = axis_balance_warning(name, f.feed); !w.empty()) f.warnings.push_back(w);
    return f;
}

// ---------------------------------------------------------------------------
// CSV.
std::string_view unquote(std::string_view s) {
    // Strips one pair of enclosing double quotes and trims again, so a header cell written as "
    // Angle (deg) " in quotes matches; data fields are only trimmed, never unquoted.
    s = trim(s);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = trim(s.substr(1, s.size() - 2));
    return s;
}

// Splits at every comma with no regard to quotes: "a,,b" gives three fields with an empty middle
// one, and a line without commas gives one field.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> v;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = line.find(',', start);
        v.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return v;
}

// The order is the index c of column[] and v[] in read_feed_csv: angle, the two amplitudes, then
// the two phases.
const char* const COLUMNS[] = {"Angle (deg)", "E-plane (dB)", "H-plane (dB)", "E-plane phase (deg)",
                               "H-plane phase (deg)"};
constexpr const char* EXPECTED_COLUMNS =
    "expected the columns Angle (deg), E-plane (dB) and H-plane (dB), and E-plane phase (deg) and H-plane phase "
    "(deg) both or neither";

}  // namespace

FeedFile read_feed_csv(std::string_view text, const std::string& name) {
    std::vector<std::string_view> lines = split_lines(text);
    if (lines.empty()) return failure(name + ": empty, " + EXPECTED_COLUMNS);
    std::vector<std::string_view> header = fields(lines[0]);
    // column[c] is the header position of COLUMNS[c], -1 while absent; header cells matching no
    // name are allowed and their fields ignored.
    int column[5] = {-1, -1, -1, -1, -1};
    for (std::size_t i = 0; i < header.size(); ++i)
        for (int c = 0; c < 5; ++c)
            if (unquote(header[i]) == COLUMNS[c]) {
                if (column[c] >= 0)
                    return failure(at_line(name, 1) + "column " + COLUMNS[c] + " twice, expected each column once");
                column[c] = static_cast<int>(i);
            }
    for (int c = 0; c < 3; ++c)
        if (column[c] < 0) return failure(at_line(name, 1) + "no column " + COLUMNS[c] + ", " + EXPECTED_COLUMNS);
    // The phase columns must come as a pair; the message names whichever one is present.
    if ((column[3] < 0) != (column[4] < 0))
        return failure(at_line(name, 1) + "column " + COLUMNS[column[3] < 0 ? 4 : 3] + " alone, " + EXPECTED_COLUMNS);
    bool phases = column[3] >= 0;

    std::vector<double> angle, E_dB, H_dB, E_deg, H_deg;
    std::vector<std::size_t> line_of;
    // Entry l of lines is file line l + 1; blank rows are skipped, which is why line_of keeps each
    // sample's line for finish's messages.
    for (std::size_t l = 1; l < lines.size(); ++l) {
        if (is_blank(lines[l])) continue;
        std::vector<std::string_view> row = fields(lines[l]);
        // Every row needs exactly the header's count of fields, even where the extra columns are
        // never read.
        if (row.size() != header.size())
            return failure(at_line(name, l + 1) + std::to_string(row.size()) + " fields, expected " +
                           std::to_string(header.size()) + " as in the header");
        // Without phase columns v[3] and v[4] stay 0, so every sample gets zero phase.
        double v[5] = {0, 0, 0, 0, 0};
        for (int c = 0; c < (phases ? 5 : 3); ++c) {
            std::string_view field = trim(row[static_cast<std::size_t>(column[c])]);
            std::optional<double> x = to_number(field);
            if (!x)
                return failure(at_line(name, l + 1) + shown(field) + " in column " + COLUMNS[c] +
                               ", expected a number");
            if (!std::isfinite(*x))
                return failure(at_line(name, l + 1) + shown(field) + " in column " + COLUMNS[c] +
                               ", expected a finite number");
            v[c] = *x;
        }
        angle.push_back(v[0]);
        E_dB.push_back(v[1]);
        H_dB.push_back(v[2]);
        E_deg.push_back(v[3]);
        H_deg.push_back(v[4]);
        line_of.push_back(l + 1);
    }
    // One level for both planes: the largest amplitude becomes 0 dB, and
    // nothing below the floor is needed (no overflow, no underflow).
    double top = -INFINITY;
    for (std::size_t i = 0; i < angle.size(); ++i) top = std::max({top, E_dB[i], H_dB[i]});
    std::vector<cd> E(angle.size()), H(angle.size());
    constexpr double DEG = RAD_PER_DEG_DOUBLE;
    for (std::size_t i = 0; i < angle.size(); ++i) {
        auto value = [&](double dB, double deg) {
            // Example: with top at 3 dB, a sample of 3 dB becomes amplitude 1 and one of -17 dB
            // becomes 10^(-20/20) = 0.1; anything more than SAMPLED_FLOOR_dB below top is raised
            // to that floor.
            double rel = std::max(dB - top, -SAMPLED_FLOOR_dB);
            return std::polar(std::pow(10.0, rel / 20), deg * DEG);
        };
        E[i] = value(E_dB[i], E_deg[i]);
        H[i] = value(H_dB[i], H_deg[i]);
    }
    return finish(name, angle, E, H, [&](std::size_t i) { return at_line(name, line_of[i]); });
}

// ---------------------------------------------------------------------------
// Cut file.
namespace {

// One cut as read: its 1-based text and parameter line numbers, the theta grid V_INI + i V_INC for
// i below V_NUM, the cut angle C, the component codes, and the first two complex components of
// each sample, a third being dropped.
struct Cut {
    std::size_t text_line = 0, parameter_line = 0;
    double v_ini = 0, v_inc = 0, c = 0;
    std::size_t v_num = 0;
    int icomp = 0, ncomp = 0;
    std::vector<cd> first, second;  // the first two components
};

constexpr const char* PARAMETERS = "V_INI V_INC V_NUM C ICOMP ICUT NCOMP";
const char* const PARAMETER_NAMES[] = {"V_INI", "V_INC", "V_NUM", "C", "ICOMP", "ICUT", "NCOMP"};

// Reads the cuts from lines[0..]; on a fault returns the message.
std::string read_cuts(const std::vector<std::string_view>& lines, const std::string& name, std::vector<Cut>& cuts) {
    // rest_blank lets trailing blank lines end the file; a blank line followed by more data is
    // taken as the next cut's text line rather than skipped.
    std::size_t n = lines.size(), i = 0;
    auto rest_blank = [&](std::size_t from) {
        for (std::size_t k = from; k < n; ++k)
            if (!is_blank(lines[k])) return false;
        return true;
    };
    while (!rest_blank(i)) {
        Cut cut;
        cut.text_line = i + 1;
        ++i;
        if (i == n) return at_line(name, n) + "the file ends after a cut's text line, expected the line " + PARAMETERS;
        cut.parameter_line = i + 1;
        std::vector<std::string_view> t = tokens(lines[i]);
        std::string here = at_line(name, i + 1);
        if (t.size() != 7)
            return here + std::to_string(t.size()) + (t.size() == 1 ? " field" : " fields") + ", expected the 7 of " +
                   PARAMETERS;
        double p[7];
        for (int k = 0; k < 7; ++k) {
            std::optional<double> x = to_number(t[static_cast<std::size_t>(k)]);
            if (!x || !std::isfinite(*x))
                return here + shown(t[static_cast<std::size_t>(k)]) + " for " + PARAMETER_NAMES[k] +
                       ", expected a finite number";
            p[k] = *x;
        }
        // The codes are compared as doubles, so 1.0 or 3E0 pass as well as 1 and 3.
        if (p[4] != 1 && p[4] != 3) return here + "expected ICOMP 1 or 3, found " + std::string(t[4]);
        if (p[5] != 1) return here + "expected ICUT 1, found " + std::string(t[5]);
        if (p[6] != 2 && p[6] != 3) return here + "expected NCOMP 2 or 3, found " + std::string(t[6]);
        // V_NUM must be a whole number of at least 1; 2.5 or 0 fail here.
        if (!(p[2] >= 1) || p[2] != std::floor(p[2]))
            return here + "V_NUM " + std::string(t[2]) + ", expected a whole number of samples, 1 or more";
        cut.v_ini = p[0];
        cut.v_inc = p[1];
        cut.c = p[3];
        cut.icomp = static_cast<int>(p[4]);
        cut.ncomp = static_cast<int>(p[6]);
        ++i;
        if (p[2] > static_cast<double>(n - i))
            return at_line(name, n) + "the file ends after " + std::to_string(n - i) + " of the " + number(p[2]) +
                   " lines of the cut at line " + std::to_string(cut.text_line) + ", expected " + number(p[2]);
        cut.v_num = static_cast<std::size_t>(p[2]);
        // Each component is a real and an imaginary part, so NCOMP 2 needs four numbers and NCOMP
        // 3 six, as many as x holds.
        std::size_t values = 2 * static_cast<std::size_t>(cut.ncomp);
        for (std::size_t s = 0; s < cut.v_num; ++s, ++i) {
            std::vector<std::string_view> d = tokens(lines[i]);
            std::string at = at_line(name, i + 1);
            std::string sample = "sample " + std::to_string(s + 1) + " of " + std::to_string(cut.v_num) +
                                 " of the cut at line " + std::to_string(cut.text_line);
            if (d.size() != values)
                return at + std::to_string(d.size()) + (d.size() == 1 ? " number" : " numbers") + " in " + sample +
                       ", expected " + std::to_string(values) + " (NCOMP " + std::to_string(cut.ncomp) +
                       " complex values as real and imaginary parts)";
            double x[6];
            for (std::size_t k = 0; k < values; ++k) {
                std::optional<double> v = to_number(d[k]);
                if (!v) return at + shown(d[k]) + " in " + sample + ", expected a number";
                if (!std::isfinite(*v)) return at + shown(d[k]) + " in " + sample + ", expected a finite number";
                x[k] = *v;
            }
            cut.first.emplace_back(x[0], x[1]);
            cut.second.emplace_back(x[2], x[3]);
        }
        cuts.push_back(std::move(cut));
    }
    return {};
}

}  // namespace

FeedFile read_cut_file(std::string_view text, const std::string& name) {
    std::vector<std::string_view> lines = split_lines(text);
    std::vector<Cut> cuts;
    if (std::string e = read_cuts(lines, name, cuts); !e.empty()) return failure(e);
    if (cuts.empty())
        return failure(name + ": no cut, expected a line of text and the line " + std::string(PARAMETERS));
    const Cut* e_cut = nullptr;
    const Cut* h_cut = nullptr;
    // The first cut with C within the tolerance of 0 is the E-plane and the first near 90 the
    // H-plane; later cuts at those angles, and cuts at other angles, are ignored.
    for (const Cut& c : cuts) {
        if (!e_cut && std::fabs(c.c) <= ANGLE_TOLERANCE) e_cut = &c;
        if (!h_cut && std::fabs(c.c - 90) <= ANGLE_TOLERANCE) h_cut = &c;
    }
    if (!e_cut) return failure(name + ": no cut at phi = 0");
    if (!h_cut) return failure(name + ": no cut at phi = 90");
    const Cut& a = *e_cut;
    const Cut& b = *h_cut;
    // Both cuts must share one theta grid, so sample k means the same angle in each.
    if (b.v_num != a.v_num || std::fabs(b.v_ini - a.v_ini) > ANGLE_TOLERANCE ||
        std::fabs(b.v_inc - a.v_inc) > ANGLE_TOLERANCE)
        return failure(at_line(name, b.parameter_line) + "theta from " + number(b.v_ini) + " in steps of " +
                       number(b.v_inc) + ", " + std::to_string(b.v_num) +
                       " samples, expected those of the cut at phi = 0 (line " + std::to_string(a.parameter_line) +
                       ")");
    std::string here = at_line(name, a.parameter_line);
    // With a single sample the step is not checked; that case fails the count check below.
    if (a.v_num > 1 && !(a.v_inc > 0))
        return failure(here + "V_INC " + number(a.v_inc) + ", expected a positive step (angles that increase)");
    // The sample at theta = 0.
    double i0 = a.v_num > 1 ? std::nearbyint(-a.v_ini / a.v_inc) : 0;
    // Also rejects a grid that passes near 0 but not through it: V_INI -0.5 with V_INC 1 rounds to
    // index 0, which leaves theta at -0.5.
    if (!(i0 >= 0 && i0 < static_cast<double>(a.v_num)) || std::fabs(a.v_ini + i0 * a.v_inc) > ANGLE_TOLERANCE)
        return failure(here + "no theta = 0 among V_INI + i V_INC, expected the samples to include theta = 0");
    std::size_t first = static_cast<std::size_t>(i0);
    std::size_t count = a.v_num - first;
    if (count < 3)
        return failure(here + std::to_string(count) + (count == 1 ? " sample" : " samples") +
                       " from theta = 0, expected at least 3");
    double last = static_cast<double>(count - 1) * a.v_inc;
    if (last > 180 + ANGLE_TOLERANCE)
        return failure(here + "theta up to " + number(a.v_ini + static_cast<double>(a.v_num - 1) * a.v_inc) +
                       ", expected at most 180");
    std::vector<double> angle(count);
    std::vector<cd> E(count), H(count);
    for (std::size_t k = 0; k < count; ++k) {
        // Angles are rebuilt from 0 in steps of V_INC rather than from V_INI, and capped at 180 so
        // a last sample within the tolerance above 180 reads as 180.
        angle[k] = std::min(180.0, static_cast<double>(k) * a.v_inc);
        E[k] = a.first[first + k];                                        // E_theta or co-polar at phi = 0
        H[k] = b.icomp == 1 ? -b.second[first + k] : b.first[first + k];  // -E_phi or co-polar at phi = 90
    }
    FeedFile f =
        finish(name, angle, E, H, [&](std::size_t k) { return at_line(name, a.parameter_line + 1 + first + k); });
    if (f.ok)
        f.cuts = "the cuts at phi = 0 (line " + std::to_string(a.text_line) + ") and phi = 90 (line " +
                 std::to_string(b.text_line) + ")";
    return f;
}

FeedFile read_feed_file(std::string_view text, const std::string& name) {
    std::vector<std::string_view> lines = split_lines(text);
    // A second line of exactly seven numeric tokens marks a cut file's parameter line; since
    // to_number accepts non-finite values, "inf" counts. Otherwise a comma in the first line
    // selects CSV, and anything else goes to the cut reader so its messages say what is wrong.
    if (lines.size() >= 2) {
        std::vector<std::string_view> t = tokens(lines[1]);
        bool seven = t.size() == 7 &&
                     std::all_of(t.begin(), t.end(), [](std::string_view s) { return to_number(s).has_value(); });
        if (seven) return read_cut_file(text, name);
    }
    if (!lines.empty() && lines[0].find(',') != std::string_view::npos) return read_feed_csv(text, name);
    return read_cut_file(text, name);
}

FeedFile feed_from_arrays(std::span<const double> angle_deg, std::span<const std::complex<double>> E,
                          std::span<const std::complex<double>> H, const std::string& name) {
    std::vector<double> a(angle_deg.begin(), angle_deg.end());
    std::vector<cd> e(E.begin(), E.end()), h(H.begin(), H.end());
    // Sample indices in these messages count from 0, unlike the 1-based lines of the file readers.
    return finish(name, a, e, h, [&](std::size_t i) { return name + ": sample " + std::to_string(i) + ": "; });
}

namespace {

// " d.dddddddddE+xx", or all 17 digits where ten would round past the
// largest double.
std::string value(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, " %16.9E", v);
    // Example: the largest double, 1.7976931348623157E+308, prints as 1.797693135E+308, which
    // reads back as infinity, so it is printed with 16 decimals instead.
    if (!std::isfinite(std::strtod(buf, nullptr))) std::snprintf(buf, sizeof buf, " %.16E", v);
    return buf;
}

}  // namespace

std::string write_cut_file(const std::string& title, double step_deg, std::span<const std::complex<double>> E,
                           std::span<const std::complex<double>> H) {
    std::string out;
    char buf[160];
    // Only the first min(E, H) samples are written, the same count in both cuts.
    std::size_t n = std::min(E.size(), H.size());
    for (int cut = 0; cut < 2; ++cut) {
        out += title + (cut == 0 ? ", phi = 0" : ", phi = 90") + "\n";
        // V_INI 0, V_INC step_deg, V_NUM n, C 0 or 90, ICOMP 3, ICUT 1, NCOMP 2, all accepted by
        // read_cut_file; %.17g gives back the same step on reading.
        std::snprintf(buf, sizeof buf, "%.17g %.17g %zu %d 3 1 2\n", 0.0, step_deg, n, cut == 0 ? 0 : 90);
        out += buf;
        for (std::size_t i = 0; i < n; ++i) {
            cd v = cut == 0 ? E[i] : H[i];
            // Under ICOMP 3 each sample is the co-polar value and a zero second component, and
            // read_cut_file takes the first component in both cuts.
            out += value(v.real()) + value(v.imag()) + value(0) + value(0) + "\n";
        }
    }
    return out;
}

std::string write_feed_csv(double step_deg, std::span<const std::complex<double>> E,
                           std::span<const std::complex<double>> H) {
    const std::size_t n = std::min(E.size(), H.size());
    double peak = 0;
    // The peak is taken over both planes so they share one 0 dB reference, as read_feed_csv's own
    // normalisation does.
    for (std::size_t i = 0; i < n; ++i) peak = std::max({peak, std::abs(E[i]), std::abs(H[i])});
    auto dB = [peak](cd v) {
        const double floor = -SAMPLED_FLOOR_dB;
        const double x = 20 * std::log10(std::abs(v) / peak);
        // A zero sample gives minus infinity and all-zero input gives 0/0, NaN; both, like
        // anything below the floor, are written as the floor.
        return std::isfinite(x) && x > floor ? x : floor;
    };
    auto deg = [](cd v) { return std::arg(v) * DEG_PER_RAD_DOUBLE + 0.0; };  // no "-0"
    std::string out = "Angle (deg),E-plane (dB),H-plane (dB),E-plane phase (deg),H-plane phase (deg)\n";
    char buf[200];
    for (std::size_t i = 0; i < n; ++i) {
        // Angles are written as i times step_deg from 0.
        std::snprintf(buf, sizeof buf, "%.4f,%.8f,%.8f,%.8f,%.8f\n", static_cast<double>(i) * step_deg, dB(E[i]),
                      dB(H[i]), deg(E[i]), deg(H[i]));
        out += buf;
    }
    return out;
}

#include "dialogue/console.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

void flush(Console& c) {
    c.out.flush();
    if (!c.out) throw OutputError("cannot write to standard output");
    c.file.flush();
    if (!c.file) throw OutputError("cannot write vantorel.out");
}

void prompt(Console& c, std::string_view text) {
    c.out << text;
    flush(c);
}

void con_line(Console& c, std::string_view text) {
    c.out << text << '\n';
    if (!c.out) throw OutputError("cannot write to standard output");
}

void file_line(Console& c, std::string_view text) {
    c.file << text << '\n';
    if (!c.file) throw OutputError("cannot write vantorel.out");
}

void both_line(Console& c, std::string_view text) {
    con_line(c, text);
    file_line(c, text);
}

void warn(Console& c, std::string_view text) {
    if (c.err == nullptr) return;
    c.out.flush();  // after what the screen shows so far
    *c.err << "vantorel: warning: " << text << '\n';
    c.err->flush();
}

std::string number_text(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

bool row_allowed(Console& c) {
    if (c.limits.max_rows > 0 && c.rows_done >= c.limits.max_rows) return false;
    ++c.rows_done;
    return true;
}

namespace {

// Reads the next input line; end of input is an error naming what was wanted.
std::string next_line(Console& c, const char* wanted) {
    flush(c);
    std::string line;
    if (!std::getline(c.in, line)) {
        throw InputError("input ended after line " + std::to_string(c.lines_read) + ": expected " +
                         wanted);
    }
    ++c.lines_read;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool is_separator(char ch) { return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r'; }

[[noreturn]] void bad_token(const Console& c, const std::string& token, const char* wanted) {
    std::string shown = token.size() > 40 ? token.substr(0, 40) + "..." : token;
    // The report is one readable line whatever bytes were typed.
    for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    throw InputError("input line " + std::to_string(c.lines_read) + ": expected " + wanted +
                     ", found \"" + shown + "\"");
}

// Collects n tokens, starting on a new line and going on over further
// lines; the rest of the last line used is dropped.  Each token is handed
// to parse(token, index) as soon as it is complete, so that a bad one is
// reported with the line it stands on.
template <typename Parse>
void read_tokens(Console& c, int n, const char* wanted, Parse parse) {
    int got = 0;
    while (got < n) {
        std::string line = next_line(c, wanted);
        size_t i = 0;
        while (got < n) {
            while (i < line.size() && is_separator(line[i])) ++i;
            if (i >= line.size()) break;
            size_t j = i;
            while (j < line.size() && !is_separator(line[j])) ++j;
            parse(line.substr(i, j - i), got);
            ++got;
            i = j;
        }
    }
}

int parse_int(const Console& c, const std::string& token) {
    const char* s = token.c_str();
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (s[i] == '\0') bad_token(c, token, "a whole number");
    for (size_t k = i; k < token.size(); ++k)
        if (s[k] < '0' || s[k] > '9') bad_token(c, token, "a whole number");
    errno = 0;
    long long v = std::strtoll(s, nullptr, 10);
    if (errno == ERANGE || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        bad_token(c, token, "a whole number within range");
    return static_cast<int>(v);
}

float parse_real(const Console& c, const std::string& token) {
    // Exponents may be written with D as well as E; hexadecimal is not a
    // number an engineer types.
    std::string t = token;
    for (char& ch : t) {
        if (ch == 'd' || ch == 'D') ch = 'e';
        if (ch == 'x' || ch == 'X') bad_token(c, token, "a number");
    }
    char* end = nullptr;
    float v = std::strtof(t.c_str(), &end);
    if (end == t.c_str() || end != t.c_str() + t.size()) bad_token(c, token, "a number");
    return v;
}

}  // namespace

int read_int(Console& c) {
    int v = 0;
    read_tokens(c, 1, "a whole number", [&](const std::string& t, int) { v = parse_int(c, t); });
    return v;
}

float read_real(Console& c) {
    float v = 0;
    read_reals(c, &v, 1);
    return v;
}

void read_reals(Console& c, float* values, int n) {
    const char* wanted = n == 1 ? "a number" : n == 2 ? "two numbers" : "three numbers";
    read_tokens(c, n, wanted, [&](const std::string& t, int k) { values[k] = parse_real(c, t); });
}

std::string read_text(Console& c) { return next_line(c, "an answer"); }

std::string fixed(float value, int w, int d) {
    // A zero has no sign: -0.0 (for example -20 log10 of exactly 1) prints
    // as 0.00, not -0.00.
    if (value == 0.0f) value = 0.0f;
    std::string s;
    if (std::isnan(value)) {
        s = "NaN";
    } else if (std::isinf(value)) {
        if (value > 0) s = w >= 8 ? "Infinity" : "Inf";
        else s = w >= 9 ? "-Infinity" : "-Inf";
    } else {
        char buf[64];
        int n = std::snprintf(buf, sizeof buf, "%.*f", d, static_cast<double>(value));
        if (n < 0 || n >= static_cast<int>(sizeof buf)) return std::string(static_cast<size_t>(w), '*');
        s.assign(buf, static_cast<size_t>(n));
    }
    if (static_cast<int>(s.size()) > w) return std::string(static_cast<size_t>(w), '*');
    return std::string(static_cast<size_t>(w) - s.size(), ' ') + s;
}

std::string fixed(float value, FieldFormat f) {
    return fixed(value, f.width, f.decimals);
}

std::string labelled(const LabelledValue& line, float value) {
    return std::string(line.label) + fixed(value, line.value);
}

#include "dialogue/console.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

void flush(Console& c) {
    c.out.flush();
    if (!c.out) throw OutputError("cannot write to standard output");
    c.file.flush();
    if (!c.file) throw OutputError("cannot write " + c.file_name);
}

void prompt(Console& c, std::string_view text) {
    if (c.terminal) {
        // The line reader shows it, with the answer typed after it.
        c.asking += text;
        flush(c);
        return;
    }
    c.out << text;
    flush(c);
}

void con_line(Console& c, std::string_view text) {
    c.out << text << '\n';
    if (!c.out) throw OutputError("cannot write to standard output");
}

void file_line(Console& c, std::string_view text) {
    c.file << text << '\n';
    if (!c.file) throw OutputError("cannot write " + c.file_name);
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

bool row_allowed(Console& c) {
    if (c.limits.max_rows > 0 && c.rows_done >= c.limits.max_rows) return false;
    ++c.rows_done;
    return true;
}

namespace {

// Reads the next input line (shown_prompt before it at a terminal); false
// at the end of the input.
bool next_line(Console& c, const std::string& shown_prompt, std::string& line) {
    flush(c);
    if (c.terminal) {
        if (!c.terminal(shown_prompt, line)) return false;
    } else if (!std::getline(c.in, line)) {
        return false;
    }
    ++c.lines_read;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The end of the input where an answer is still wanted ends the run: in a
// script an error, at a terminal (Ctrl-D) the person leaving.
[[noreturn]] void input_ended(Console& c, const char* wanted) {
    flush(c);
    if (c.terminal) throw UserLeft{};
    throw InputError("input ended after line " + std::to_string(c.lines_read) + ": expected " + wanted);
}

bool is_separator(char ch) { return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r'; }

// "expected W, found "T"": one readable line whatever bytes were typed.
std::string bad_token_report(const std::string& token, const char* wanted) {
    std::string shown = token.size() > 40 ? token.substr(0, 40) + "..." : token;
    for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    return std::string("expected ") + wanted + ", found \"" + shown + "\"";
}

// Collects n tokens, starting on a new line and going on over further
// lines; the rest of the last line used is dropped.  Each token is handed
// to parse(token, index) as soon as it is complete; parse returns what was
// expected instead when it cannot take the token, so that a bad one is
// reported with the line it stands on.  Scripted input ends the run there;
// at a terminal the report goes to the screen and the read starts over
// under its own prompt.  Returns false when the input ends first.
template <typename Parse>
bool read_tokens(Console& c, int n, Parse parse) {
    const std::string asked = std::exchange(c.asking, std::string());
    int got = 0;
    while (got < n) {
        // A read not yet begun shows its prompt (again after a blank line);
        // the lines that continue it show the continuation prompt.
        std::string line;
        if (!next_line(c, got == 0 ? asked : std::string(CONTINUATION_PROMPT), line)) return false;
        size_t i = 0;
        while (got < n) {
            while (i < line.size() && is_separator(line[i])) ++i;
            if (i >= line.size()) break;
            size_t j = i;
            while (j < line.size() && !is_separator(line[j])) ++j;
            const std::string token = line.substr(i, j - i);
            if (const char* expected = parse(token, got)) {
                const std::string report = bad_token_report(token, expected);
                if (!c.terminal || c.err == nullptr)
                    throw InputError("input line " + std::to_string(c.lines_read) + ": " + report);
                *c.err << "vantorel: " << report << '\n' << std::flush;
                got = 0;
                break;
            }
            ++got;
            i = j;
        }
    }
    return true;
}

const char* parse_int(const std::string& token, int& value) {
    const char* s = token.c_str();
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (s[i] == '\0') return "a whole number";
    for (size_t k = i; k < token.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return "a whole number";
    errno = 0;
    long long v = std::strtoll(s, nullptr, 10);
    if (errno == ERANGE || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return "a whole number within range";
    value = static_cast<int>(v);
    return nullptr;
}

const char* parse_real(const std::string& token, float& value) {
    // Exponents may be written with D as well as E; hexadecimal is not a
    // number an engineer types.
    std::string t = token;
    for (char& ch : t) {
        if (ch == 'd' || ch == 'D') ch = 'e';
        if (ch == 'x' || ch == 'X') return "a number";
    }
    char* end = nullptr;
    float v = std::strtof(t.c_str(), &end);
    if (end == t.c_str() || end != t.c_str() + t.size()) return "a number";
    value = v;
    return nullptr;
}

}  // namespace

std::optional<int> read_int_or_end(Console& c) {
    int v = 0;
    if (!read_tokens(c, 1, [&](const std::string& t, int) { return parse_int(t, v); })) return std::nullopt;
    return v;
}

int read_int(Console& c) {
    std::optional<int> v = read_int_or_end(c);
    if (!v) input_ended(c, "a whole number");
    return *v;
}

float read_real(Console& c) {
    float v = 0;
    read_reals(c, &v, 1);
    return v;
}

void read_reals(Console& c, float* values, int n) {
    const char* wanted = n == 1 ? "a number" : n == 2 ? "two numbers" : "three numbers";
    if (!read_tokens(c, n, [&](const std::string& t, int k) { return parse_real(t, values[k]); }))
        input_ended(c, wanted);
}

std::string read_text(Console& c) {
    std::string line;
    if (!next_line(c, std::exchange(c.asking, std::string()), line)) input_ended(c, "an answer");
    return line;
}

std::string choices_text(const Menu& m) {
    if (m.hi - m.lo >= 4) return std::to_string(m.lo) + " to " + std::to_string(m.hi);
    std::string text = std::to_string(m.lo);
    for (int k = m.lo + 1; k <= m.hi; ++k) text += (k == m.hi ? " or " : ", ") + std::to_string(k);
    return text;
}

namespace {

// At a terminal, an answer outside what the prompt offers: reported, and
// the prompt (kept in `asked`) shown again by the next read.
void ask_again(Console& c, const std::string& asked, const std::string& expected, const std::string& found) {
    if (c.err != nullptr) *c.err << "vantorel: expected " << expected << ", found \"" << found << "\"\n" << std::flush;
    c.asking = asked;
}

}  // namespace

std::optional<int> read_choice_or_end(Console& c, const Menu& m) {
    for (;;) {
        const std::string asked = c.asking;
        std::optional<int> v = read_int_or_end(c);
        if (!v || (*v >= m.lo && *v <= m.hi)) return v;
        if (c.terminal) {
            ask_again(c, asked, choices_text(m), std::to_string(*v));
            continue;
        }
        warn(c, "input line " + std::to_string(c.lines_read) + ": " + m.name + " " + std::to_string(*v) + " is not " +
                    choices_text(m) + ": " + m.otherwise);
        return v;
    }
}

int read_choice(Console& c, const Menu& m) {
    std::optional<int> v = read_choice_or_end(c, m);
    if (!v) input_ended(c, "a whole number");
    return *v;
}

float read_real_among(Console& c, bool (*ok)(float), const char* expected) {
    for (;;) {
        const std::string asked = c.asking;
        const float v = read_real(c);
        if (!c.terminal || ok(v)) return v;
        ask_again(c, asked, expected, number_text(v));
    }
}

std::string fixed(float value, int w, int d) {
    // A zero has no sign: -0.0 (for example -20 log10 of exactly 1) prints
    // as 0.00, not -0.00.
    if (value == 0.0f) value = 0.0f;
    std::string s;
    if (std::isnan(value)) {
        s = "NaN";
    } else if (std::isinf(value)) {
        if (value > 0)
            s = w >= 8 ? "Infinity" : "Inf";
        else
            s = w >= 9 ? "-Infinity" : "-Inf";
    } else {
        char buf[64];
        int n = std::snprintf(buf, sizeof buf, "%.*f", d, static_cast<double>(value));
        if (n < 0 || n >= static_cast<int>(sizeof buf)) return std::string(static_cast<size_t>(w), '*');
        s.assign(buf, static_cast<size_t>(n));
    }
    if (static_cast<int>(s.size()) > w) return std::string(static_cast<size_t>(w), '*');
    return std::string(static_cast<size_t>(w) - s.size(), ' ') + s;
}

std::string fixed(float value, FieldFormat f) { return fixed(value, f.width, f.decimals); }

std::string labelled(const LabelledValue& line, float value) {
    return std::string(line.label) + fixed(value, line.value);
}

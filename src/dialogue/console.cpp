#include "dialogue/console.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

std::string file_fault_text(const Console& c) {
    std::string text = c.file_fault ? c.file_fault() : std::string();
    return text.empty() ? "cannot write " + c.file_name : text;
}

}  // namespace

void flush(Console& c) {
    c.out.flush();
    if (!c.out) throw OutputError("cannot write to standard output");
    c.file.flush();
    if (!c.file) throw OutputError(file_fault_text(c));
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
    if (!c.file) throw OutputError(file_fault_text(c));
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
bool next_line(Console& c, const std::string& shown_prompt, AnswerKind kind, std::string& line) {
    flush(c);
    if (c.terminal) {
        if (!c.terminal(shown_prompt, kind, line)) return false;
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

// Typed text as a message quotes it: one readable line whatever bytes were
// typed.
std::string shown_text(const std::string& text) {
    std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
    for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    return shown;
}

// "expected W, found "T"".
std::string bad_token_report(const std::string& token, const char* wanted) {
    return std::string("expected ") + wanted + ", found \"" + shown_text(token) + "\"";
}

// The text after the last number a read took on its line, without the
// separators around it ("" when there is nothing else).
std::string leftover_text(const std::string& line, size_t from) {
    size_t i = from, j = line.size();
    while (i < j && is_separator(line[i])) ++i;
    while (j > i && is_separator(line[j - 1])) --j;
    return line.substr(i, j - i);
}

// What a read took, as its warning names it: "the main focal length 1",
// "the main reflector diameter range 10, 12, 1".
template <typename T>
std::string taken_text(std::string_view name, const T* values, int n) {
    std::string text = "the " + std::string(name) + " ";
    for (int k = 0; k < n; ++k) {
        if (k > 0) text += ", ";
        if constexpr (std::is_same_v<T, int>)
            text += std::to_string(values[k]);
        else
            text += number_text(values[k]);
    }
    return text;
}

// Text after a read's last number is dropped, with a word: a decimal comma
// ("1,05") or a number too many would otherwise pass unseen.
void warn_leftover(Console& c, const std::string& leftover, const std::string& taken) {
    if (leftover.empty()) return;
    const std::string where = c.terminal ? "" : "input line " + std::to_string(c.lines_read) + ": ";
    warn(c, where + "\"" + shown_text(leftover) + "\" after " + taken + " was ignored");
}

// Collects n tokens, starting on a new line and going on over further
// lines; the rest of the last line used is dropped.  Each token is handed
// to parse(token, index) as soon as it is complete; parse returns what was
// expected instead when it cannot take the token, so that a bad one is
// reported with the line it stands on.  Scripted input ends the run there;
// at a terminal the report goes to the screen and the read starts over
// under its own prompt.  Returns false when the input ends first; leftover
// gets what follows the last token on its line.
template <typename Parse>
bool read_tokens(Console& c, int n, AnswerKind kind, std::string& leftover, Parse parse) {
    const std::string asked = std::exchange(c.asking, std::string());
    int got = 0;
    leftover.clear();
    while (got < n) {
        // A read not yet begun shows its prompt (again after a blank line);
        // the lines that continue it show the continuation prompt.
        std::string line;
        if (!next_line(c, got == 0 ? asked : std::string(CONTINUATION_PROMPT), kind, line)) return false;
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
        if (got == n) leftover = leftover_text(line, i);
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

namespace {

// A menu choice and what followed it on its line; nothing when the input
// ends first.
std::optional<int> read_choice_token(Console& c, std::string& leftover) {
    int v = 0;
    if (!read_tokens(c, 1, AnswerKind::menu_choice, leftover,
                     [&](const std::string& t, int) { return parse_int(t, v); }))
        return std::nullopt;
    return v;
}

}  // namespace

std::optional<int> read_int_or_end(Console& c, std::string_view name) {
    std::string leftover;
    std::optional<int> v = read_choice_token(c, leftover);
    if (v) warn_leftover(c, leftover, taken_text(name, &*v, 1));
    return v;
}

int read_int(Console& c, std::string_view name) {
    std::optional<int> v = read_int_or_end(c, name);
    if (!v) input_ended(c, "a whole number");
    return *v;
}

float read_real(Console& c, std::string_view name) {
    float v = 0;
    read_reals(c, &v, 1, name);
    return v;
}

void read_reals(Console& c, float* values, int n, std::string_view name) {
    const char* wanted = n == 1 ? "a number" : n == 2 ? "two numbers" : "three numbers";
    const AnswerKind kind = n == 1 ? AnswerKind::one_number : AnswerKind::several_numbers;
    std::string leftover;
    if (!read_tokens(c, n, kind, leftover, [&](const std::string& t, int k) { return parse_real(t, values[k]); }))
        input_ended(c, wanted);
    warn_leftover(c, leftover, taken_text(name, values, n));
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

std::string read_text(Console& c, bool (*ok)(const std::string&), const char* expected) {
    for (;;) {
        const std::string asked = std::exchange(c.asking, std::string());
        std::string line;
        if (!next_line(c, asked, AnswerKind::yes_no, line)) input_ended(c, "an answer");
        if (!c.terminal || ok == nullptr || ok(line)) return line;
        ask_again(c, asked, expected, shown_text(line));
    }
}

std::optional<int> read_choice_or_end(Console& c, const Menu& m) {
    for (;;) {
        const std::string asked = c.asking;
        std::string leftover;
        std::optional<int> v = read_choice_token(c, leftover);
        if (!v) return v;
        const bool among = *v >= m.lo && *v <= m.hi;
        if (!among && c.terminal) {
            ask_again(c, asked, choices_text(m), std::to_string(*v));
            continue;
        }
        warn_leftover(c, leftover, taken_text(m.name, &*v, 1));
        if (!among)
            warn(c, "input line " + std::to_string(c.lines_read) + ": " + m.name + " " + std::to_string(*v) +
                        " is not " + choices_text(m) + ": " + m.otherwise);
        return v;
    }
}

int read_choice(Console& c, const Menu& m) {
    std::optional<int> v = read_choice_or_end(c, m);
    if (!v) input_ended(c, "a whole number");
    return *v;
}

float read_real_among(Console& c, bool (*ok)(float), const char* expected, std::string_view name) {
    for (;;) {
        const std::string asked = c.asking;
        const float v = read_real(c, name);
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

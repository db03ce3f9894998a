#pragma once
// Small text helpers shared by the report's reader and writers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// s without trailing blanks, tabs and carriage returns.
inline std::string_view rtrim(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// "1 table", "3 tables": n and the noun in the number n calls for.
inline std::string count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A number filling the whole of s (blanks around it allowed) and finite:
// the reading of an option's value.
inline bool read_number(const std::string& s, double& v) {
    const char* b = s.c_str();
    while (*b == ' ') ++b;
    if (!*b) return false;
    char* end = nullptr;
    v = std::strtod(b, &end);
    while (*end == ' ') ++end;
    return *end == '\0' && std::isfinite(v);
}

// v printed with printf's "%.*f" and the given decimals.
inline std::string fixed_text(double v, int decimals) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Number texts of the radiation columns: gain and sidelobe to 0.001 dB,
// beamwidth to 6 significant digits, VSWR to 4 decimals; "" for NaN.
inline std::string gain_text(double dB) { return std::isfinite(dB) ? fixed_text(dB, 3) : ""; }

inline std::string beamwidth_text(double deg) {
    if (!std::isfinite(deg) || !(deg > 0)) return "";
    const int decimals = std::clamp(5 - static_cast<int>(std::floor(std::log10(deg))), 0, 12);
    return fixed_text(deg, decimals);
}

inline std::string vswr_text(double vswr) { return std::isfinite(vswr) ? fixed_text(vswr, 4) : ""; }

// A fraction from 0 to 1 to 6 decimals (CSV) and to 4 (page).
inline std::string fraction6_text(double v) { return fixed_text(v, 6); }
inline std::string fraction4_text(double v) { return fixed_text(v, 4); }

// The page shows at most this many rows of a table, points of a chart's
// series and pattern charts of an analysis; every row stays in the CSV.
inline constexpr std::size_t PAGE_ROWS = 2000;

// Which of n rows the page shows: all of them up to PAGE_ROWS, above every
// k-th (k the smallest that keeps PAGE_ROWS - 1 steps), the last one kept.
inline std::vector<std::size_t> shown_rows(std::size_t n) {
    std::vector<std::size_t> rows;
    const std::size_t k = n <= PAGE_ROWS ? 1 : (n - 1 + PAGE_ROWS - 2) / (PAGE_ROWS - 1);
    for (std::size_t i = 0; i < n; i += k) rows.push_back(i);
    if (n > 0 && rows.back() != n - 1) rows.push_back(n - 1);
    return rows;
}

// "2000 of 100001 rows shown; every row is in table-01-geometry.csv", or ""
// when every row is shown.
inline std::string rows_shown_note(std::size_t shown, std::size_t n, const std::string& csv) {
    if (shown >= n) return "";
    return std::to_string(shown) + " of " + std::to_string(n) + " rows shown; every row is in " + csv;
}


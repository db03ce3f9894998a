#pragma once
// Small text helpers shared by the report's reader and writers.
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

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

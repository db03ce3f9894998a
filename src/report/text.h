#pragma once
// Small text helpers shared by the report's reader and writers.
#include <cstddef>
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

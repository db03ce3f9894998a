#pragma once
#include <cstdio>
#include <string>

// A number as a warning names it: up to 7 significant digits, no padding
// ("200", "-0.5", "1e+06").  The console, the analysis's sweep texts and the
// Python module all name numbers this way.
inline std::string number_text(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

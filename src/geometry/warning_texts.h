#pragma once
#include <string>

#include "geometry/catalogue.h"

// The texts of the warnings about input that is accepted but makes no
// antenna, each written once: the console prints them after
// "vantorel: warning: " (warn), the Python module hands them to
// warnings.warn.  `where` is "" for a typed value, " (row N)" in a table.
// An empty text: nothing to warn about.

// A length that only a positive value makes physical (DM, FM, DS, LS, DF;
// LM and LP may be 0 or negative).
std::string length_warning(Qty q, float v, const std::string& where);

// A feed half subtended angle TE (radians) outside 0 to 90 degrees, from an
// entry in degrees or (as_fd) an effective f/D.
std::string angle_warning(bool as_fd, float entry, float TE, const std::string& where);

// The varied quantity of a row as a warning names it: "main reflector
// diameter 10", "feed half subtended angle 20 degrees", "effective f/D 0.5".
std::string varied_text(Qty q, float v, bool as_fd = false);

// A row whose case has no real root, before what becomes of the row: "no
// real solution for main reflector diameter 50".
std::string no_root_warning(const std::string& varied);

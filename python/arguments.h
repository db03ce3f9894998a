#pragma once
// Reading the Python arguments: numbers as the console reads them, the feed
// of a call, and ValueError texts that name the argument.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "radiation/feed_choice.h"

namespace py = pybind11;

// ValueError "ARG: WHAT".
[[noreturn]] void bad_argument(const std::string& arg, const std::string& what);

// The text of a Python value for an error message (its repr, shortened).
std::string shown(py::handle value);

// A number of argument `arg` as a double (ValueError when it is none).
double number(py::handle value, const std::string& arg);

// A whole number: a Python int or a numpy integer, not a bool (Python's or
// numpy's), a float or a text.  False when it is none or out of range.
bool whole_number(py::handle value, long long& out);

// A number or a one-dimensional sequence or array of numbers; `scalar`
// tells which it was.
std::vector<double> numbers(py::handle value, const std::string& arg, bool& scalar);

// The single-precision value the console stores when the number is typed:
// the shortest decimal text of the double (what Python prints for it) read
// as single precision, as the console reads a typed number.  A value that
// came from a float32 array is returned unchanged.
float as_typed(double v);

// The feed of a call: exactly one of edge_taper=dB or feed=(BW, level).
// Checks only that the numbers are there and finite.
FeedChoice feed_argument(py::handle edge_taper, py::handle feed);

// The length unit of an analysis: "in", "cm", "ft", "m" or "wavelengths",
// the last meaning real wavelengths: every length divided by the wavelength
// of the frequency it is analysed at (so a length is metres_at(f) metres).
struct LengthUnit {
    int code;      // 1 to 4, the console's unit code; 5 for wavelengths
    float metres;  // metres per unit; for wavelengths, see metres_at
    bool wavelengths() const { return code == 5; }
    // Metres per unit at f_GHz: the fixed factor, or the wavelength c/f.
    float metres_at(float f_GHz) const;
};
LengthUnit unit_argument(py::handle unit);

// Frequencies in GHz, each above 0 and finite, as the console reads them.
std::vector<float> frequency_argument(py::handle frequency, bool& scalar);

// Sends one warning through Python's warnings.warn, category
// vantorel.VantorelWarning (a UserWarning), from the caller's line.
void warn(const std::string& text);

// A float array of doubles.
py::array_t<double> array_of(const std::vector<double>& v);

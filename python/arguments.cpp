/*
 * Turns the Python arguments of the module's functions into C++ values, and turns anything
 * unusable into a ValueError whose text starts with the argument's name (bad_argument) and shows
 * the value (shown). Scalars pass through number, numbers or whole_number, and the frequency, feed
 * and unit readers build on them. as_typed rounds a double to the single precision the console
 * stores for the same typed text. warn reports through Python's warnings module from the first
 * caller outside the package, and array_of hands a vector back as a numpy array.
 */
#include "arguments.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "constants.h"

void bad_argument(const std::string& arg, const std::string& what) { throw py::value_error(arg + ": " + what); }

std::string shown(py::handle value) {
    std::string s = py::repr(value).cast<std::string>();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

double number(py::handle value, const std::string& arg) {
    // Texts and bools are refused before conversion because Python's float() would accept "1.5"
    // and turn True into 1.0.
    if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) || py::isinstance<py::bool_>(value))
        bad_argument(arg, "expected a number, found " + shown(value));
    try {
        return py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>();
    } catch (const py::error_already_set&) {
        bad_argument(arg, "expected a number, found " + shown(value));
    }
}

bool whole_number(py::handle value, long long& out) {
    // Python's bool subclasses int and has __index__, so it is refused explicitly; floats fail
    // PyIndex_Check, so 3.0 is not a whole number.
    if (py::isinstance<py::bool_>(value) || !PyIndex_Check(value.ptr())) return false;
    if (std::string(Py_TYPE(value.ptr())->tp_name) == "numpy.bool_") return false;
    PyObject* index = PyNumber_Index(value.ptr());
    if (index == nullptr) {
        PyErr_Clear();
        return false;
    }
    out = PyLong_AsLongLong(index);
    Py_DECREF(index);
    // PyLong_AsLongLong returns -1 with OverflowError set outside the long long range, so the
    // error state, not the value, tells a real -1 from 2**70, which gives false.
    if (PyErr_Occurred()) {
        PyErr_Clear();
        return false;
    }
    return true;
}

// None and texts are refused before numpy sees them, since a forced conversion to float64 would
// read the text "2" as 2 and None as NaN.
std::vector<double> numbers(py::handle value, const std::string& arg, bool& scalar) {
    if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) || value.is_none())
        bad_argument(arg, "expected a number or a sequence of numbers, found " + shown(value));
    py::array_t<double, py::array::forcecast> a;
    try {
        a = py::array_t<double, py::array::forcecast>::ensure(value);
    } catch (const py::error_already_set&) {
    }
    if (!a || a.ndim() > 1 || py::array(a).dtype().kind() == 'O')
        bad_argument(arg, "expected a number or a one-dimensional sequence of numbers, found " + shown(value));
    // A plain number becomes a zero-dimensional array of size 1, read through data() because it
    // has no index: 3 gives {3.0} with scalar true, [1, 2] gives {1.0, 2.0} with scalar false, an
    // empty list an empty vector.
    scalar = a.ndim() == 0;
    std::vector<double> out(static_cast<size_t>(a.size()));
    auto r = a.unchecked();
    if (scalar)
        out[0] = *a.data();
    else
        for (py::ssize_t i = 0; i < a.shape(0); ++i) out[static_cast<size_t>(i)] = r(i);
    return out;
}

float as_typed(double v) {
    if (!std::isfinite(v)) return static_cast<float>(v);
    char buf[64];
    // to_chars writes the shortest text that reads back to the same double, keeping one byte for
    // the terminator; a float32 value such as 1.0499999523162842 prints in full, so strtof returns
    // the same float.
    auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
    *res.ptr = '\0';
    return std::strtof(buf, nullptr);
}

FeedChoice feed_argument(py::handle edge_taper, py::handle feed) {
    const bool has_taper = !edge_taper.is_none(), has_feed = !feed.is_none();
    if (has_taper == has_feed)
        throw py::value_error(has_taper ? "edge_taper, feed: give one of them, not both"
                                        : "feed: give the feed as feed=(BW, level), its full beamwidth in degrees "
                                          "and the level in dB at half of it, or as edge_taper=dB");
    FeedChoice f;
    if (has_taper) {
        f.kind = FeedChoice::EdgeTaper;
        f.taper_dB = number(edge_taper, "edge_taper");
        if (!std::isfinite(f.taper_dB)) bad_argument("edge_taper", "expected a finite number of decibels");
        return f;
    }
    py::sequence s;
    // A Python str is itself a sequence, so it is excluded; otherwise "ab" would pass the length
    // test.
    if (py::isinstance<py::sequence>(feed) && !py::isinstance<py::str>(feed))
        s = py::reinterpret_borrow<py::sequence>(feed);
    if (!s || py::len(s) != 2)
        bad_argument("feed",
                     "expected (BW, level): the full beamwidth in degrees and the level in dB at half of it, "
                     "found " +
                         shown(feed));
    f.kind = FeedChoice::Horn;
    f.BW_deg = number(s[0], "feed");
    f.level_dB = number(s[1], "feed");
    if (!std::isfinite(f.BW_deg) || !std::isfinite(f.level_dB))
        bad_argument("feed", "expected finite numbers (BW, level), found " + shown(feed));
    return f;
}

LengthUnit unit_argument(py::handle unit) {
    static const char* const NAMES[] = {"in", "cm", "ft", "m", "wavelengths"};
    if (py::isinstance<py::str>(unit)) {
        const std::string s = unit.cast<std::string>();
        for (int code = 1; code <= 5; ++code)
            if (s == NAMES[code - 1]) return {code, METRES_PER_UNIT[code - 1]};
    }
    bad_argument("unit", "expected \"in\", \"cm\", \"ft\", \"m\" or \"wavelengths\", found " + shown(unit));
}

float LengthUnit::metres_at(float f_GHz) const { return wavelengths() ? C_LIGHT / f_GHz : metres; }

std::vector<float> frequency_argument(py::handle frequency, bool& scalar) {
    std::vector<float> f;
    for (double v : numbers(frequency, "frequency", scalar)) {
        if (!(v > 0) || !std::isfinite(v))
            bad_argument("frequency", "expected a frequency in GHz above 0, found " + shown(py::float_(v)));
        f.push_back(as_typed(v));
    }
    return f;
}

void warn(const std::string& text) {
    py::module_ compiled = py::module_::import("vantorel._vantorel");
    py::object category = compiled.attr("VantorelWarning");
    // The warning names the caller's line: the first frame outside the
    // package's own Python files (its functions wrap the compiled ones).
    std::string package = compiled.attr("__file__").cast<std::string>();
    package.erase(package.find_last_of('/') + 1);
    py::object frame = py::module_::import("sys").attr("_getframe")(0);
    // Level 1 names the current Python frame and each frame inside the package adds one: for a
    // user line calling a package wrapper, frame 0 is the wrapper, the level becomes 2, and the
    // user's frame ends the loop.
    int level = 1;
    while (!frame.is_none() &&
           frame.attr("f_code").attr("co_filename").cast<std::string>().rfind(package, 0) == 0) {
        ++level;
        frame = frame.attr("f_back");
    }
    if (PyErr_WarnEx(category.ptr(), text.c_str(), level) != 0) throw py::error_already_set();
}

py::array_t<double> array_of(const std::vector<double>& v) {
    py::array_t<double> a(static_cast<py::ssize_t>(v.size()));
    std::copy(v.begin(), v.end(), a.mutable_data());
    return a;
}

// vantorel.design, vantorel.DesignTable and vantorel.Design.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "arguments.h"
#include "bindings.h"
#include "geometry/vary.h"

namespace {

// The quantities a design table keeps, in the order of keys().
const Qty KEPT[] = {Qty::DM, Qty::FM, Qty::LM, Qty::DS, Qty::LS, Qty::A, Qty::FS, Qty::TE, Qty::TL, Qty::DF};

const char* symbol(Qty q) { return qty_name(q).symbol; }

// "a, b and c", "a or b".
std::string listed(const std::vector<std::string>& items, const char* last) {
    // Items are joined with commas except before the last, which gets the word: {"DM", "FM", "LM"}
    // with "or" gives "DM, FM or LM"; one item comes back alone, none gives an empty text.
    std::string s;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) s += i + 1 == items.size() ? std::string(" ") + last + " " : ", ";
        s += items[i];
    }
    return s;
}

std::string lower(std::string s) {
    // Going through unsigned char keeps tolower defined for bytes above 127; only the condition
    // and type names are lowercased, so those two are case-insensitive.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The result is the address of the catalogue, and the rest of the file tells conditions apart by
// comparing it with &NO_CONDITION and &MIN_BLOCKAGE.
const Catalogue* condition_argument(py::handle v) {
    if (py::isinstance<py::str>(v)) {
        std::string s = lower(v.cast<std::string>());
        if (s == "none") return &NO_CONDITION;
        if (s == "minimum_blockage") return &MIN_BLOCKAGE;
    }
    bad_argument("condition", "expected \"none\" or \"minimum_blockage\", found " + shown(v));
}

int case_argument(py::handle v) {
    long long n = 0;
    // whole_number refuses bools and floats, so 3.0 is not a case while a numpy integer 3 is.
    if (whole_number(v, n) && n >= 1 && n <= 7) return static_cast<int>(n);
    bad_argument("case", "expected a whole number from 1 to 7, found " + shown(v));
}

float type_argument(py::handle v) {
    if (py::isinstance<py::str>(v)) {
        std::string s = lower(v.cast<std::string>());
        if (s == "cassegrain") return -1.0f;
        if (s == "gregorian") return 1.0f;
    } else if (long long n = 0; whole_number(v, n)) {
        if (n == -1 || n == 1) return static_cast<float>(n);
    } else if (py::isinstance<py::float_>(v)) {
        double t = v.cast<double>();
        if (t == -1.0 || t == 1.0) return static_cast<float>(t);
    }
    bad_argument("type", "expected \"cassegrain\" (or -1) or \"gregorian\" (or 1), found " + shown(v));
}

std::string case_words(const DesignRequest& r) {
    // Gives "case 3 (minimum blockage)"; any catalogue other than NO_CONDITION is called minimum
    // blockage.
    return "case " + std::to_string(r.case_no) + (r.cat == &NO_CONDITION ? " (no condition)" : " (minimum blockage)");
}

// The Vary menu entry of a name; the feed angle may be varied in degrees
// ("TE") or as an effective f/D ("FD").
void vary_argument(py::handle v, DesignRequest& r) {
    // case_of reads the condition and case number, so both must be set before this is called, as
    // design() does.
    const CaseData& cd = case_of(r);
    std::vector<std::string> names;
    for (int k = 0; k < cd.nentries(); ++k) names.push_back(symbol(cd.entries[k].q));
    if (py::isinstance<py::str>(v)) {
        const std::string s = v.cast<std::string>();
        for (int k = 0; k < cd.nentries(); ++k) {
            const Qty q = cd.entries[k].q;
            // Names are matched exactly, unlike condition and type; FD is accepted only at the TE
            // entry and records that the varied feed angle is an effective f/D.
            if (s == symbol(q) || (q == Qty::TE && s == "FD")) {
                r.entry = k;
                r.varied_angle = s == "FD" ? AngleEntry::EffectiveFD : AngleEntry::Degrees;
                return;
            }
        }
    }
    bad_argument("vary", case_words(r) + " varies " + listed(names, "or") +
                             " (or FD, the feed angle as an effective f/D), found " + shown(v));
}

// The given quantities: those of the case's Vary menu other than the varied
// one (the feed angle as TE in degrees or FD), DF and, optionally, LP for
// minimum blockage.
void given_arguments(const py::kwargs& given, DesignRequest& r) {
    // r.entry must already be set by vary_argument, since the varied entry is left out of what is
    // needed.
    const CaseData& cd = case_of(r);
    std::vector<std::string> needed;
    for (int k = 0; k < cd.nentries(); ++k)
        if (k != r.entry) needed.push_back(cd.entries[k].q == Qty::TE ? "TE (or FD)" : symbol(cd.entries[k].q));
    if (r.cat == &MIN_BLOCKAGE) needed.push_back("DF");
    const std::string what = case_words(r) + " with " + symbol(entry_of(r).q) + " varied takes " +
                             listed(needed, "and") +
                             (r.cat == &MIN_BLOCKAGE ? ", and LP when the phase centre lies "
                                                       "LP behind the feed aperture"
                                                     : "");
    // take leaves out untouched and returns false for an absent name; a present one is read as a
    // number and rounded as typed.
    auto take = [&](const char* name, float& out) {
        if (!given.contains(name)) return false;
        out = as_typed(number(given[name], name));
        return true;
    };
    // The first pass refuses any keyword that is not a given quantity before anything is read: the
    // varied one itself (DM=10 when DM is varied), or DF and LP when there is no condition.
    for (auto item : given) {
        const std::string name = py::str(item.first);
        bool known = (name == "DF" || name == "LP") && r.cat == &MIN_BLOCKAGE;
        for (int k = 0; k < cd.nentries(); ++k) {
            const Qty q = cd.entries[k].q;
            if (k != r.entry && (name == symbol(q) || (q == Qty::TE && name == "FD"))) known = true;
        }
        if (!known) bad_argument(name, "not a given quantity: " + what);
    }
    // The second pass reads each entry other than the varied one in the case's menu order, so
    // r.given holds them in that order.
    for (int k = 0; k < cd.nentries(); ++k) {
        if (k == r.entry) continue;
        const Qty q = cd.entries[k].q;
        float v = 0;
        if (q == Qty::TE) {
            float fd = 0;
            const bool deg = take("TE", v), as_fd = take("FD", fd);
            if (deg && as_fd) bad_argument("TE", "give the feed angle once, as TE in degrees or as FD, not both");
            if (!deg && !as_fd) bad_argument("TE", "missing: " + what);
            // A negative TE would look like an FD entry once stored, so it is refused with a
            // pointer to FD; the FD test below refuses 0 and NaN the same way.
            if (deg && v < 0)
                bad_argument("TE", "the feed half subtended angle in degrees, found " + shown(given["TE"]) +
                                       " (give an effective f/D as FD)");
            if (as_fd && !(fd > 0)) bad_argument("FD", "an effective f/D above 0, found " + shown(given["FD"]));
            // The console takes minus the effective f/D at the feed-angle prompt.
            r.given.emplace_back(q, deg ? v : -fd);
        } else {
            if (!take(symbol(q), v)) bad_argument(symbol(q), "missing: " + what);
            r.given.emplace_back(q, v);
        }
    }
    // For minimum blockage DF is required and LP optional: behind records whether LP was given,
    // and LP keeps its default otherwise.
    if (r.cat == &MIN_BLOCKAGE) {
        if (!take("DF", r.DF)) bad_argument("DF", "missing: " + what);
        r.behind = take("LP", r.LP);
    }
}

// Only -1 is Cassegrain; type_argument lets nothing but -1 and 1 through.
std::string type_name(float T) { return T == -1.0f ? "cassegrain" : "gregorian"; }
std::string condition_name(const Catalogue* cat) { return cat == &NO_CONDITION ? "none" : "minimum_blockage"; }

// The shortest decimal text that reads back to the same single-precision
// value (1.05, not 1.0499999523): the digits the value carries.
std::string short_number(float v) {
    if (std::isnan(v)) return "nan";
    char buf[64];
    // The float overload of to_chars writes the shortest text that reads back to the same float,
    // so 1.05f gives "1.05" and an infinity gives "inf".
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// That text as a Python float: as_typed() reads it back to the same value.
double short_value(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    // Parsed as a double, that text gives Python 1.05 for 1.05f rather than 1.0499999523162842,
    // and as_typed(1.05) rounds back to 1.05f.
    return std::strtod(short_number(v).c_str(), nullptr);
}

std::string row_repr(const TableRow& r) {
    const DesignTable& t = *r.table;
    std::string s = "vantorel.Design(" + type_name(t.request.T) + ", " + case_words(t.request);
    // Each quantity appears as name=shortest text, as in "vantorel.Design(cassegrain, case 1 (no
    // condition), DM=10, ...)", with NaN shown as nan.
    for (const std::string& n : quantity_names(t)) s += ", " + n + "=" + short_number(quantity(t, r.index, n));
    if (!r.real()) s += ", no real root";
    return s + ")";
}

py::dict row_dict(const TableRow& r) {
    py::dict out;
    for (const std::string& n : quantity_names(*r.table))
        out[n.c_str()] = short_value(quantity(*r.table, r.index, n));
    return out;
}

// A negative index counts from the end: in a table of 3 rows, -1 is row 2, while -4 becomes -1 and
// raises IndexError with that adjusted number.
TableRow table_row(const std::shared_ptr<DesignTable>& t, long long i) {
    const long long n = static_cast<long long>(t->rows.size());
    if (i < 0) i += n;
    if (i < 0 || i >= n) throw py::index_error("row " + std::to_string(i) + " of a table of " + std::to_string(n));
    return {t, static_cast<size_t>(i)};
}

const char* const DESIGN_DOC = R"(design(condition, case, type, vary, values, **given)
--

Solves one design case for every value of the varied quantity, as the
console's Vary dialogue solves the rows of a table: the same closed-form
solvers, in single precision, step by step.

condition  "none" or "minimum_blockage"
case       1 to 7 (the console's case tables)
type       "cassegrain" (or -1) or "gregorian" (or 1)
vary       the varied quantity, as the case's Vary menu allows: "DM", "FM",
           "LM", "DS", "LS" or "TE" (the feed half subtended angle in
           degrees), or "FD" (the feed angle as an effective f/D)
values     a number, a sequence or a one-dimensional array of its values
           (steps(start, stop, step) gives the console's range)
**given    the case's other Vary menu quantities by name, lengths in any one
           unit: DM, FM, LM, DS, LS, and the feed angle as TE (degrees) or FD
           (effective f/D); for minimum blockage also DF, the feed diameter,
           and LP, the depth of the phase centre behind the feed aperture
           (leave LP out when the phase centre lies in the aperture)

Numbers are taken as the console takes them when typed: a Python float is
read from its shortest decimal text into single precision.

Example: vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12],
LM=1, LS=3, TE=20) is the table of the console's typical run.

Raises ValueError naming the argument for an unknown condition, case, type
or vary name, or a missing or extra given quantity.  What the console
accepts with a warning (a length that is not positive, a feed angle outside
0 to 90 degrees, a row without a real root) comes as a VantorelWarning.)";

const char* const STEPS_DOC = R"(steps(start, stop, step)
--

The values of a range as the console steps it: start + (i - 1) step for
i = 1 to int((stop - start)/step + 1.4), in single precision (returned as
float64 holding the single-precision values).  A step of 0 or a range that
runs the other way gives no values.)";

const char* const TABLE_DOC = R"(A design table: one row per value of the varied quantity.

t["FM"]      the values of one quantity over the rows, a float64 array that
             holds the single-precision numbers of the console's table exactly:
             DM, FM, LM, DS, LS, A (subreflector semi-axis), FS (half the
             interfocal distance), TE (feed half subtended angle, degrees),
             TL (total length); DF and LP for minimum blockage; FD where the
             feed angle was entered as an effective f/D
len(t)       the number of rows
t.row(i)     one design (vantorel.Design), for return_loss, efficiency and
             pattern; t[i] with a whole number is the same
t.real       a boolean array: the case's quadratic had a real root.  In a
             row without one, the quantities the case solves (and TL) are
             NaN, where the console prints 0 and values of the row before
t.valid      a boolean array: the row is a dual-reflector antenna (a real
             root, DM > DS > 0, FM > 0, 0 < TE < 180 degrees, every one of
             them finite).  efficiency, pattern and return_loss give NaN
             for a real row that is not valid; design() warns once a table
t.keys()     the quantity names; dict(t) or pandas.DataFrame(dict(t)) work
t.columns    the console's columns, the varied quantity first

A table pickles as what it was asked for and is solved again when
unpickled: the same rows bit for bit.)";

const char* const ROW_DOC = R"(One design: a row of a design table.

Attributes DM, FM, LM, DS, LS, A, FS, TE (degrees), TL, and DF and LP for
minimum blockage, FD where the feed angle was entered as an effective f/D:
the single-precision numbers of the console's row.  type is "cassegrain" or
"gregorian", condition "none" or "minimum_blockage", case 1 to 7, real
whether the row had a real root, valid whether it is a dual-reflector
antenna (see DesignTable.valid).  as_dict() gives the quantities by name,
each as the shortest decimal that reads back to the row's single-precision
value (FM 1.05, not 1.0499999523); the attributes are the values themselves.

A design pickles as its own values, case, type and condition (not its
table), tagged with vantorel.__version__; the unpickled design gives the
same numbers bit for bit.)";

}  // namespace

// The nine kept quantities come first, DF and LP only for minimum blockage, FD only when the feed
// angle was entered as an effective f/D, so keys() differ between tables.
std::vector<std::string> quantity_names(const DesignTable& t) {
    std::vector<std::string> names{"DM", "FM", "LM", "DS", "LS", "A", "FS", "TE", "TL"};
    if (t.request.cat == &MIN_BLOCKAGE) {
        names.push_back("DF");
        names.push_back("LP");
    }
    if (angle_entry_kind(t.request) == AngleEntry::EffectiveFD) names.push_back("FD");
    return names;
}

float quantity(const DesignTable& t, size_t row, const std::string& name) {
    const DesignRow& r = t.rows[row];
    const DesignRequest& q = t.request;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // When TE is the varied entry the stored angle entry is returned as it is; when TE was given,
    // its sign is flipped, so FD=0.5, stored as -0.5 by given_arguments, reads back as 0.5.
    if (name == "FD") {
        // The effective f/D as typed (minus the entry) or stepped.
        return entry_of(q).q == Qty::TE ? r.d.angle_entry : -r.d.angle_entry;
    }
    // LP is returned as stored, even in a row without a real root.
    if (name == "LP") return r.d.LP;
    for (Qty k : KEPT) {
        if (name != symbol(k)) continue;
        // In a row without a real root only the quantities this case solves become NaN; the given
        // and varied ones keep their values.
        if (!r.real && solved_by_case(q, k)) return nan;
        if (k == Qty::TE) return angle_degrees(q, r.d);
        if (k == Qty::TL) return r.d.TL;
        return qty_value(r.d, k);
    }
    // Names outside the table's list give NaN.
    return nan;
}

const TableRow& design_argument(py::handle design, const std::string& arg) {
    if (!py::isinstance<TableRow>(design))
        bad_argument(arg,
                     "expected a vantorel.Design (t.row(i) of a table t = vantorel.design(...)) or, in the "
                     "package's functions, the whole table, found " +
                         shown(design));
    // The reference points into the Python object, so it stays valid only while design is alive.
    const TableRow& r = design.cast<const TableRow&>();
    // A row without a real root is not refused: it warns, naming the row, and is returned so its
    // figures come out NaN.
    if (!r.real())
        warn(arg + ": row " + std::to_string(r.index) + " of its table has no real root: its figures are NaN");
    return r;
}

namespace {

// A pickled design: its own values, case, type and condition, the way its
// feed angle and varied quantity were entered, tagged with the version that
// wrote it.  Every number is a single-precision value held exactly.
constexpr int DESIGN_STATE_FORMAT = 1;

py::tuple request_state(const DesignRequest& r) {
    py::list given;
    // Each given quantity goes out as its integer Qty code and value; the condition goes out by
    // name and is read back through condition_argument.
    for (const auto& [q, v] : r.given) given.append(py::make_tuple(static_cast<int>(q), v));
    return py::make_tuple(condition_name(r.cat), r.case_no, r.T, r.entry, static_cast<int>(r.varied_angle),
                          given, r.DF, r.LP, r.behind);
}

// Condition, case and type go through the same readers as design(), so a malformed state raises
// the same ValueErrors.
DesignRequest request_from(const py::tuple& t) {
    DesignRequest r;
    r.cat = condition_argument(t[0]);
    r.case_no = case_argument(t[1]);
    r.T = type_argument(t[2]);
    r.entry = t[3].cast<int>();
    // The entry is checked only after the condition and case are set, because case_of needs both.
    if (r.entry < 0 || r.entry >= case_of(r).nentries()) throw py::value_error("a pickled design: no such entry");
    r.varied_angle = static_cast<AngleEntry>(t[4].cast<int>());
    for (auto g : t[5].cast<py::list>()) {
        const py::tuple p = g.cast<py::tuple>();
        r.given.emplace_back(static_cast<Qty>(p[0].cast<int>()), p[1].cast<float>());
    }
    r.DF = t[6].cast<float>();
    r.LP = t[7].cast<float>();
    r.behind = t[8].cast<bool>();
    return r;
}

// The version is read from the compiled module each time a design or table is pickled.
std::string module_version() { return py::module_::import("vantorel._vantorel").attr("__version__").cast<std::string>(); }

void check_state(const py::tuple& t, size_t size, const char* what) {
    // Only the tuple's length and the format tag at index 0 are checked; the version at index 1 is
    // written but not compared.
    if (t.size() != size || t[0].cast<int>() != DESIGN_STATE_FORMAT)
        throw py::value_error(std::string("not a pickled ") + what + " of this module");
}

py::tuple design_state(const TableRow& row) {
    const DesignRow& r = row.table->rows[row.index];
    const DesignSet& d = r.d;
    // Seven fields: format, version, request, this row's varied value, the 13 design numbers, real
    // and valid; the 13 are in the order design_from's members array expects.
    return py::make_tuple(DESIGN_STATE_FORMAT, module_version(), request_state(row.table->request),
                          row.table->request.values[row.index],
                          py::make_tuple(d.DM, d.FM, d.LM, d.DS, d.LS, d.TE, d.angle_entry, d.A, d.FS, d.TL, d.T,
                                         d.DF, d.LP),
                          r.real, r.valid);
}

TableRow design_from(const py::tuple& t) {
    check_state(t, 7, "vantorel.Design");
    // The restored design gets a one-row, one-value table of its own that is not solved again, so
    // it is row 0 and carries the pickled numbers exactly.
    auto table = std::make_shared<DesignTable>();
    table->request = request_from(t[2].cast<py::tuple>());
    table->request.values = {t[3].cast<float>()};
    const py::tuple v = t[4].cast<py::tuple>();
    if (v.size() != 13) throw py::value_error("not a pickled vantorel.Design of this module");
    DesignRow row;
    // This order must match the tuple written by design_state; changing one without the other puts
    // values into the wrong fields.
    float* members[] = {&row.d.DM, &row.d.FM, &row.d.LM, &row.d.DS, &row.d.LS, &row.d.TE, &row.d.angle_entry,
                        &row.d.A,  &row.d.FS, &row.d.TL, &row.d.T,  &row.d.DF, &row.d.LP};
    for (size_t i = 0; i < 13; ++i) *members[i] = v[i].cast<float>();
    row.real = t[5].cast<bool>();
    row.valid = t[6].cast<bool>();
    table->rows.push_back(row);
    return {table, 0};
}

// A table pickles as what it was asked for; unpickling solves it again (the
// same solvers give the same rows bit for bit) without repeating its
// warnings.
py::tuple table_state(const DesignTable& t) {
    // Only the request and its values are stored, not the rows.
    return py::make_tuple(DESIGN_STATE_FORMAT, module_version(), request_state(t.request), t.request.values);
}

std::shared_ptr<DesignTable> table_from(const py::tuple& t) {
    check_state(t, 4, "vantorel.DesignTable");
    DesignRequest r = request_from(t[2].cast<py::tuple>());
    r.values = t[3].cast<std::vector<float>>();
    // Solved again from the request; none of solve_table's warnings are issued, since only
    // design() passes them to warn.
    return std::make_shared<DesignTable>(solve_table(r));
}

}  // namespace

void bind_design(py::module_& m) {
    py::class_<TableRow>(m, "Design", ROW_DOC)
        .def("__getattr__",
             [](const TableRow& r, const std::string& name) -> py::object {
                 for (const std::string& n : quantity_names(*r.table))
                     if (n == name) return py::float_(static_cast<double>(quantity(*r.table, r.index, n)));
                 throw py::attribute_error("vantorel.Design has no attribute '" + name + "'");
             })
        .def_property_readonly("type", [](const TableRow& r) { return type_name(r.table->request.T); })
        .def_property_readonly("T", [](const TableRow& r) { return static_cast<int>(r.table->request.T); })
        .def_property_readonly("condition", [](const TableRow& r) { return condition_name(r.table->request.cat); })
        .def_property_readonly("case", [](const TableRow& r) { return r.table->request.case_no; })
        .def_property_readonly("real", &TableRow::real)
        .def_property_readonly("valid", &TableRow::valid)
        .def("as_dict", &row_dict, "as_dict($self)\n--\n\nThe quantities by name, each as the shortest decimal that reads back to the row's value (a dict).")
        .def("__dir__",
             [](const TableRow& r) {
                 // Adds the properties and as_dict to the quantity names, which __getattr__ alone
                 // would not list.
                 std::vector<std::string> names = quantity_names(*r.table);
                 for (const char* n : {"type", "T", "condition", "case", "real", "valid", "as_dict"}) names.push_back(n);
                 return names;
             })
        .def("__repr__", &row_repr)
        .def(py::pickle(&design_state, &design_from));

    using TablePtr = std::shared_ptr<DesignTable>;
    // The shared_ptr holder lets each TableRow share ownership of the table, so a row keeps
    // working after the table object is dropped.
    py::class_<DesignTable, TablePtr>(m, "DesignTable", TABLE_DOC)
        .def("__len__", [](const DesignTable& t) { return t.rows.size(); })
        .def(
            "__getitem__",
            [](const TablePtr& t, py::object key) -> py::object {
                if (py::isinstance<py::str>(key)) {
                    const std::string name = key.cast<std::string>();
                    for (const std::string& n : quantity_names(*t))
                        if (n == name) {
                            std::vector<double> v(t->rows.size());
                            for (size_t i = 0; i < v.size(); ++i) v[i] = quantity(*t, i, n);
                            return array_of(v);
                        }
                    throw py::key_error("no quantity " + shown(key) +
                                        " in this table: " + listed(quantity_names(*t), "and"));
                }
                // Whole numbers, negative ones included, select a row; a float key such as 1.0 is
                // a TypeError.
                if (long long i = 0; whole_number(key, i)) return py::cast(table_row(t, i));
                throw py::type_error("a design table is indexed by a quantity name or a row number");
            },
            py::arg("key"))
        .def("__contains__",
             [](const DesignTable& t, const py::object& key) {
                 // Only quantity names are members: 0 in t is False even though t[0] is a row.
                 if (!py::isinstance<py::str>(key)) return false;
                 for (const std::string& n : quantity_names(t))
                     if (n == key.cast<std::string>()) return true;
                 return false;
             })
        .def("__iter__", [](const DesignTable& t) { return py::iter(py::cast(quantity_names(t))); })
        .def("keys", &quantity_names, "keys($self)\n--\n\nThe names of the table's quantities, in order (a list of str).")
        .def(
            "row", [](const TablePtr& t, long long i) { return table_row(t, i); }, py::arg("i"),
            "row($self, i)\n--\n\nOne design of the table, a vantorel.Design (negative i counts from the end).")
        .def(
            "rows",
            [](const TablePtr& t) {
                // Each row shares the table's pointer rather than a copy of it.
                std::vector<TableRow> rows;
                for (size_t i = 0; i < t->rows.size(); ++i) rows.push_back({t, i});
                return rows;
            },
            "rows($self)\n--\n\nEvery design of the table, in order (a list of vantorel.Design).")
        .def_property_readonly("real",
                               [](const DesignTable& t) {
                                   // Each access builds a new array, so writing to it leaves the
                                   // table unchanged.
                                   py::array_t<bool> a(static_cast<py::ssize_t>(t.rows.size()));
                                   for (size_t i = 0; i < t.rows.size(); ++i) a.mutable_data()[i] = t.rows[i].real;
                                   return a;
                               })
        .def_property_readonly("valid",
                               [](const DesignTable& t) {
                                   py::array_t<bool> a(static_cast<py::ssize_t>(t.rows.size()));
                                   for (size_t i = 0; i < t.rows.size(); ++i) a.mutable_data()[i] = t.rows[i].valid;
                                   return a;
                               })
        .def_property_readonly(
            "columns",
            [](const DesignTable& t) {
                const DesignRequest& r = t.request;
                // The varied quantity comes first, as FD when the feed angle was varied as an
                // effective f/D, then the nrow() quantities of the case's row, then TL.
                std::vector<std::string> c{angle_entry_kind(r) == AngleEntry::EffectiveFD && entry_of(r).q == Qty::TE
                                               ? "FD"
                                               : symbol(entry_of(r).q)};
                for (int k = 0; k < r.cat->nrow(); ++k) c.push_back(symbol(case_of(r).row[k]));
                c.push_back("TL");
                return c;
            })
        .def_property_readonly("vary",
                               [](const DesignTable& t) {
                                   const DesignRequest& r = t.request;
                                   return entry_of(r).q == Qty::TE && r.varied_angle == AngleEntry::EffectiveFD
                                              ? std::string("FD")
                                              : std::string(symbol(entry_of(r).q));
                               })
        .def_property_readonly("type", [](const DesignTable& t) { return type_name(t.request.T); })
        .def_property_readonly("condition", [](const DesignTable& t) { return condition_name(t.request.cat); })
        .def_property_readonly("case", [](const DesignTable& t) { return t.request.case_no; })
        .def("__repr__",
             [](const DesignTable& t) {
                 // For example "<vantorel.DesignTable: cassegrain, case 1 (no condition), DM
                 // varied, 3 rows>".
                 return "<vantorel.DesignTable: " + type_name(t.request.T) + ", " + case_words(t.request) + ", " +
                        symbol(entry_of(t.request).q) + " varied, " + std::to_string(t.rows.size()) + " rows>";
             })
        .def(py::pickle(&table_state, &table_from));

    m.def(
        "steps",
        [](py::handle start, py::handle stop, py::handle step) {
            // Each bound is rounded as typed before stepping, so the values follow the console's
            // single-precision arithmetic.
            const float r0 = as_typed(number(start, "start")), r1 = as_typed(number(stop, "stop")),
                        r2 = as_typed(number(step, "step"));
            const long n = step_count(r0, r1, r2);
            // The cap of 100,000,000 values refuses a tiny step over a long range before any
            // memory is filled.
            if (n > 100000000L) bad_argument("step", "the range gives " + std::to_string(n) + " values, too many");
            std::vector<double> v;
            // The arithmetic is in float: i - 1 and the step are single precision and the sum is
            // widened to double only when stored; with start 1 and step 0.1, the third value is 1
            // + 2 × 0.1f computed in single precision.
            for (long i = 1; i <= n; ++i) v.push_back(r0 + static_cast<float>(i - 1) * r2);
            return array_of(v);
        },
        py::arg("start"), py::arg("stop"), py::arg("step"), STEPS_DOC);

    m.def(
        "design",
        [](py::handle condition, py::handle case_no, py::handle type, py::handle vary, py::handle values,
           py::kwargs given) {
            DesignRequest r;
            // The order matters: case_of needs condition and case before vary_argument, and
            // given_arguments needs the varied entry to know what else is required.
            r.cat = condition_argument(condition);
            r.case_no = case_argument(case_no);
            r.T = type_argument(type);
            vary_argument(vary, r);
            bool scalar = false;
            // Each value is rounded as the console would store it when typed.
            for (double v : numbers(values, "values", scalar)) r.values.push_back(as_typed(v));
            given_arguments(given, r);
            auto t = std::make_shared<DesignTable>(solve_table(r));
            // Warnings are sent only after the whole table is solved, each as a VantorelWarning
            // from the caller's line.
            for (const std::string& w : t->warnings) warn(w);
            return t;
        },
        py::arg("condition"), py::arg("case"), py::arg("type"), py::arg("vary"), py::arg("values"), DESIGN_DOC);
}

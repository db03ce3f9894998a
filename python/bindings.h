#pragma once
// The parts of the module, each added to it by its bind function.
#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <vector>

#include "design_table.h"
#include "radiation/feed_choice.h"

namespace py = pybind11;

// One row of a design table as a Python object (vantorel.Design): the table
// it came from and its index there.
struct TableRow {
    std::shared_ptr<const DesignTable> table;
    size_t index = 0;
    const DesignSet& d() const { return table->rows[index].d; }
    bool real() const { return table->rows[index].real; }
    bool valid() const { return table->rows[index].valid; }
};

// The quantities of a table by name, in the order of keys(): the console's
// symbols, then DF and LP for minimum blockage, FD where the feed angle was
// entered as an effective f/D.
std::vector<std::string> quantity_names(const DesignTable& t);

// The value of a named quantity in one row, as the console prints it
// (single precision; TE in degrees); NaN for a quantity the case solves in a
// row without a real root.
float quantity(const DesignTable& t, size_t row, const std::string& name);

// The design a function of the module was handed: a vantorel.Design, or
// ValueError naming `arg`.  A row without a real root is refused.
const TableRow& design_argument(py::handle design, const std::string& arg = "design");

// The exponent q of the report's feed for a design (double precision), and
// the checks of vantorel-report's --edge-taper and --feed (ValueError).
double feed_exponent(const FeedChoice& f, const DesignSet& d);
void check_feed(const FeedChoice& f);

void bind_design(py::module_& m);
void bind_efficiency(py::module_& m);
void bind_pattern(py::module_& m);
void bind_return_loss(py::module_& m);
void bind_profile(py::module_& m);
void bind_budget(py::module_& m);

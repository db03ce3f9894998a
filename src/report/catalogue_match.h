#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "geometry/catalogue.h"
#include "report/report_data.h"

// Finding a geometry table's case in the two case catalogues, from its two
// heading lines, its fixed-value lines and the width of its rows, and the
// names the report gives the catalogue's quantities.

// True when the 30 characters are the label of a fixed-value line of either
// catalogue; q receives the quantity the label stands for.
bool fixed_label_quantity(std::string_view label, Qty& q);

// True when the line is the first heading line of some table of either
// catalogue (trailing blanks ignored).
bool is_heading_line1(std::string_view line);

// Row layout of a catalogue: the varied quantity, the row values and TL.
int row_field_count(const Catalogue& cat);
int row_width(const Catalogue& cat);

// Sets cat, case_no, entry, heading_kind and columns of the table.  Adds a
// note when the case is ambiguous or only partly matches; returns false when
// no case fits (the table cannot be read then).  first_row is the first row
// line, or empty, and helps tell the catalogues apart by row width.
bool identify_case(GeometryTable& g, std::string_view first_row, std::vector<std::string>& notes);

// The catalogue's quantity of the i-th fixed-value line of an identified table.
Qty fixed_quantity(const GeometryTable& g, size_t i);

// "no condition" / "minimum blockage".
const char* catalogue_name(const Catalogue* cat);

// Name, symbol and unit of column j of a geometry table (the first column of
// a feed-angle table stepped as effective f/D is the f/D).
struct ColumnInfo {
    std::string symbol;
    std::string name;
    std::string unit;  // "in.", "deg", "" for none; "length unit" when lengths have no stated unit
};
ColumnInfo column_info(const GeometryTable& g, size_t j);

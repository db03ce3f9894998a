#pragma once
#include <map>
#include <string>
#include <vector>

// Keyboard sessions for vantorel that make geometry tables of many cases of
// both catalogues.  The Vary menus list the given quantities in this order.

inline const std::vector<std::vector<std::string>> NO_CONDITION_MENUS = {
    {"DM", "LM", "LS", "TE"}, {"DM", "FM", "LM", "TE"}, {"DM", "FM", "LS", "TE"}, {"FM", "DS", "LS", "TE"},
    {"LM", "DS", "LS", "TE"}, {"DM", "FM", "DS", "TE"}, {"DM", "DS", "LS", "TE"}};
inline const std::vector<std::vector<std::string>> MIN_BLOCKAGE_MENUS = {
    {"DM", "FM", "LM"}, {"DM", "FM", "TE"}, {"DM", "FM", "DS"}, {"DM", "LM", "DS"},
    {"DM", "DS", "TE"}, {"DM", "LM", "TE"}, {"DM", "LS", "TE"}};

// One table: the catalogue (1 no condition, 2 minimum blockage), the case,
// the type, the Vary entry (1-based), its range and, for the feed angle, the
// input type; the given values come from `design` (TE in degrees).
struct TableRun {
    int blockage, case_no, T, vary;
    std::string range;
    int input_type = 0;
    int pc_switch = 0;
    std::string LP = "0";
};

inline std::string session(const std::vector<TableRun>& runs, const std::map<std::string, std::string>& design,
                           const std::string& DF = "3") {
    std::string k;
    for (const TableRun& r : runs) {
        const auto& menu =
            (r.blockage == 1 ? NO_CONDITION_MENUS : MIN_BLOCKAGE_MENUS)[static_cast<size_t>(r.case_no - 1)];
        k += std::to_string(r.blockage) + "\n" + std::to_string(r.case_no) + "\n" + std::to_string(r.T) + "\n";
        if (r.blockage == 2) {
            k += DF + "\n" + std::to_string(r.pc_switch) + "\n";
            if (r.pc_switch == 1) k += r.LP + "\n";
        }
        k += std::to_string(r.vary) + "\n";
        for (size_t i = 0; i < menu.size(); ++i)
            if (static_cast<int>(i) + 1 != r.vary) k += design.at(menu[i]) + "\n";
        if (menu[static_cast<size_t>(r.vary - 1)] == "TE") k += std::to_string(r.input_type) + "\n";
        k += r.range + "\nno\n0\n";
    }
    return k + "0\n";
}

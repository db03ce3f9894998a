// Fuzz target: vantorel-report on an arbitrary "vantorel.out": the reader,
// the efficiencies and analysed designs worked out from what it read, the
// CSV files and the page with its charts and drawings, all in memory.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "report_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!report_holds_together(text).empty()) std::abort();
    return 0;
}

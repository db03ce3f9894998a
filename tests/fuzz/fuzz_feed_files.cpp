// Fuzz target: the feed pattern readers (the CSV table and the cut file)
// on arbitrary text, and what is made of what they read (feed_check.h).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "feed_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!feed_check::feed_files_hold_together(text).empty()) std::abort();
    return 0;
}

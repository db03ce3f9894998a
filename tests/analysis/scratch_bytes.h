#pragma once
// Raw-byte access to the scratch file for its tests, with the shared
// temporary directory and file reader.
#include <cstdint>
#include <cstring>
#include <vector>

#include "files.h"
#include "temp_dir.h"

// Word w (1-based) of record n (1-based) decoded as little-endian, whatever
// the host order.
inline std::uint32_t le_word(const std::vector<unsigned char>& b, int record, int word) {
    const std::size_t at = static_cast<std::size_t>(record - 1) * 76 + static_cast<std::size_t>(word - 1) * 4;
    return static_cast<std::uint32_t>(b.at(at)) | static_cast<std::uint32_t>(b.at(at + 1)) << 8 |
           static_cast<std::uint32_t>(b.at(at + 2)) << 16 | static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

inline float le_float(const std::vector<unsigned char>& b, int record, int word) {
    const std::uint32_t w = le_word(b, record, word);
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

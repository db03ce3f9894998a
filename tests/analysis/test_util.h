#pragma once
// Temporary directories and raw-byte access for the scratch-file tests.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// A fresh directory under the system temporary directory, removed with its
// contents at the end of the test.
struct TempDir {
    std::string path;
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vantorel-test-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        path = tmpl;
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const char* name) const { return path + "/" + name; }
};

inline std::vector<unsigned char> file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Word w (1-based) of record n (1-based) decoded as little-endian, whatever
// the host order.
inline std::uint32_t le_word(const std::vector<unsigned char>& b, int record, int word)
{
    const std::size_t at = static_cast<std::size_t>(record - 1) * 76 + static_cast<std::size_t>(word - 1) * 4;
    return static_cast<std::uint32_t>(b.at(at)) | static_cast<std::uint32_t>(b.at(at + 1)) << 8 |
           static_cast<std::uint32_t>(b.at(at + 2)) << 16 | static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

inline float le_float(const std::vector<unsigned char>& b, int record, int word)
{
    const std::uint32_t w = le_word(b, record, word);
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

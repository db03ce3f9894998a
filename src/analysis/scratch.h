#pragma once
#include "vector/kernels.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

// The surface-current scratch file "subrf.cur": fixed records of 19 four-byte
// little-endian words, no record markers.  Record 1 is the header (int32:
// N, 1, bits of k, zeros); record n + 1 holds sample point n (floats:
// position, dA, normal, J dA, M dA).  The file is created when absent and is
// never truncated, so records beyond N + 1 left by an earlier, larger
// analysis stay on disk unread.
//
// The step writes whole blocks of BLOCK_RECORDS records, one pwrite per
// block, never per record.  In memory the records are PointRecord values
// whose bytes are those on disk (on a big-endian host every word is swapped
// for the write and back).

inline constexpr int RECORD_WORDS = 19;
inline constexpr std::size_t RECORD_BYTES = RECORD_WORDS * 4;
inline constexpr int BLOCK_RECORDS = 4096;

// An open, read or write of the scratch file that failed.
class ScratchFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Header record: N (number of points), 1, the bits of k, zeros.
struct HeaderRecord {
    std::array<std::int32_t, RECORD_WORDS> w{};
};

// Point record, words 1-19 in order.
struct PointRecord {
    Vec3 pos{};     // words 1-3, metres, analysis frame
    float dA = 0;   // word 4, square metres
    Vec3 normal{};  // words 5-7, unit normal toward the feed side
    CVec3 J{};      // words 8-13, Re Jx, Im Jx, Re Jy, Im Jy, Re Jz, Im Jz
    CVec3 M{};      // words 14-19, same layout
};
static_assert(sizeof(PointRecord) == RECORD_BYTES && std::is_trivially_copyable_v<PointRecord>,
              "a point record is its 19 words, nothing else");

// Path and descriptor of the scratch file.  One instance lives for the
// whole run; opening it again while it is open does nothing.  The
// descriptor is closed when the instance goes away.
struct ScratchFile {
    std::string path = "subrf.cur";
    int fd = -1;

    ScratchFile();
    explicit ScratchFile(std::string p);
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();
};

// Opens read-write, creating the file (0644) when absent; never truncates.
// Does nothing when already open.  Throws ScratchFileError.
void scratch_open(ScratchFile& f);

// Throws ScratchFileError unless f is open.
void require_open(const ScratchFile& f);

// The header record (record 1).  Reading past the end of the file is a
// short read and throws ScratchFileError.
void read_header(ScratchFile& f, HeaderRecord& h);
void write_header(ScratchFile& f, const HeaderRecord& h);

// `count` consecutive point records starting at record number
// `first_record`, held by the caller in host order (on a big-endian host
// they are swapped for the write and back).  A record past the end of the
// file is a short read and throws ScratchFileError.  Safe to call from
// several threads at once for records that do not overlap.
void read_records(ScratchFile& f, std::int64_t first_record, PointRecord* records, int count);
void write_records(ScratchFile& f, std::int64_t first_record, PointRecord* records, int count);

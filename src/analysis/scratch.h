#pragma once
#include "vector/kernels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

// The surface-current scratch file "subrf.cur": fixed records of 19 four-byte
// little-endian words, no record markers.  Record 1 is the header (int32:
// N, 1, bits of k, zeros); record n + 1 holds sample point n (floats:
// position, dA, normal, J dA, M dA).  The file is created when absent and is
// never truncated, so records beyond N + 1 left by an earlier, larger
// analysis stay on disk unread.
//
// Per-point passes stream through one buffer of BLOCK_RECORDS records: one
// pread and at most one pwrite per block, never per record.  The buffer holds
// the records as PointRecord values whose bytes are those on disk (on a
// big-endian host every word is swapped after reading and before writing).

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

struct WorkerBuffers;  // block_kernels.h

// Path and descriptor of the scratch file, plus the block buffer.  One
// instance lives for the whole run; opening it again while it is open does
// nothing.  The descriptor is closed when the instance goes away.
struct ScratchFile {
    std::string path = "subrf.cur";
    int fd = -1;
    std::unique_ptr<PointRecord[]> block;  // BLOCK_RECORDS records, allocated on open
    // The block kernels' buffers, one set per worker, kept from one step to
    // the next (fresh pages would cost a page fault each, every step).
    std::vector<std::unique_ptr<WorkerBuffers>> workers;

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

// Whole-record access by record number (1 = header).  A record past the end
// of the file is a short read and throws ScratchFileError.
void read_header(ScratchFile& f, HeaderRecord& h);
void write_header(ScratchFile& f, const HeaderRecord& h);
void read_point(ScratchFile& f, std::int64_t record, PointRecord& p);
void write_point(ScratchFile& f, std::int64_t record, const PointRecord& p);

// Little-endian encoding of one record into RECORD_BYTES bytes and back.
void encode_point(const PointRecord& p, unsigned char* bytes);
void decode_point(const unsigned char* bytes, PointRecord& p);

// Block I/O on f.block: `count` consecutive records starting at `first_record`.
void read_block(ScratchFile& f, std::int64_t first_record, int count);
void write_block(ScratchFile& f, std::int64_t first_record, int count);

// Writes `count` records held by the caller (host order; on a big-endian
// host they are swapped for the write and back) at `first_record`.  Safe
// to call from several threads at once for records that do not overlap.
void write_records(ScratchFile& f, std::int64_t first_record, PointRecord* records, int count);

// Writes point records 2, 3, ... in order through the block buffer.
struct PointWriter {
    ScratchFile& file;
    std::int64_t first_record = 2;  // record number of block slot 0
    int filled = 0;

    explicit PointWriter(ScratchFile& f);
    void put(const PointRecord& p);
    void flush();
};

// Visits the point records 2 .. n + 1 in order, one block at a time:
// visit(PointRecord* records, int count) sees the records of a block;
// when write_back is set the records, as left by visit, are written back in
// place.  n <= 0 visits nothing.
template <class VisitBlock>
void for_each_block(ScratchFile& f, std::int32_t n, bool write_back, VisitBlock&& visit) {
    for (std::int64_t done = 0; done < n;) {
        const int count = static_cast<int>(std::min<std::int64_t>(BLOCK_RECORDS, n - done));
        read_block(f, done + 2, count);
        visit(f.block.get(), count);
        if (write_back) write_block(f, done + 2, count);
        done += count;
    }
}

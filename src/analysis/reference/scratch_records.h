#pragma once
#include "analysis/scratch.h"

#include <algorithm>
#include <cstdint>
#include <memory>

// The scratch file a record at a time and in whole-file passes, for the
// reference passes and the tests: one record by number, the little-endian
// bytes of a record, every point record block by block, and a writer of
// point records in order.

// Little-endian encoding of one record into RECORD_BYTES bytes and back.
void encode_point(const PointRecord& p, unsigned char* bytes);
void decode_point(const unsigned char* bytes, PointRecord& p);

// One point record by record number (2 = the first point).
void read_point(ScratchFile& f, std::int64_t record, PointRecord& p);
void write_point(ScratchFile& f, std::int64_t record, const PointRecord& p);

// Visits the point records 2 .. n + 1 in order, one block of BLOCK_RECORDS
// at a time: visit(PointRecord* records, int count) sees the records of a
// block; when write_back is set the records, as left by visit, are written
// back in place.  n <= 0 visits nothing.
template <class VisitBlock>
void for_each_block(ScratchFile& f, std::int32_t n, bool write_back, VisitBlock&& visit) {
    const std::unique_ptr<PointRecord[]> block(new PointRecord[BLOCK_RECORDS]);
    for (std::int64_t done = 0; done < n;) {
        const int count = static_cast<int>(std::min<std::int64_t>(BLOCK_RECORDS, n - done));
        read_records(f, done + 2, block.get(), count);
        visit(block.get(), count);
        if (write_back) write_records(f, done + 2, block.get(), count);
        done += count;
    }
}

// Writes point records 2, 3, ... in order through a block buffer.
struct PointWriter {
    ScratchFile& file;
    std::unique_ptr<PointRecord[]> block{new PointRecord[BLOCK_RECORDS]};
    std::int64_t first_record = 2;  // record number of block slot 0
    int filled = 0;

    explicit PointWriter(ScratchFile& f);
    void put(const PointRecord& p);
    void flush();
};

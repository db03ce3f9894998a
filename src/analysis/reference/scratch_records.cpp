/*
 * Converts point records to and from the file's little-endian bytes, reads or writes single
 * records by number, and buffers sequential point writes so that they reach the file one block at
 * a time. A PointWriter holds a partly filled block only in memory until flush is called.
 */
#include "analysis/reference/scratch_records.h"

#include <bit>

namespace {

// Stores the float's bit pattern low byte first and advances the cursor, so consecutive calls lay
// out the record's words in order.
void put_float(unsigned char*& b, float v) {
    const std::uint32_t w = std::bit_cast<std::uint32_t>(v);
    b[0] = static_cast<unsigned char>(w);
    b[1] = static_cast<unsigned char>(w >> 8);
    b[2] = static_cast<unsigned char>(w >> 16);
    b[3] = static_cast<unsigned char>(w >> 24);
    b += 4;
}

float get_float(const unsigned char*& b) {
    const std::uint32_t w = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    b += 4;
    return std::bit_cast<float>(w);
}

}  // namespace

void encode_point(const PointRecord& p, unsigned char* b) {
    for (float v : p.pos) put_float(b, v);
    put_float(b, p.dA);
    for (float v : p.normal) put_float(b, v);
    // Each complex component takes two words, real then imaginary, matching the layout of words
    // 8-19.
    for (const cfloat& c : p.J) {
        put_float(b, c.real());
        put_float(b, c.imag());
    }
    for (const cfloat& c : p.M) {
        put_float(b, c.real());
        put_float(b, c.imag());
    }
}

void decode_point(const unsigned char* b, PointRecord& p) {
    for (float& v : p.pos) v = get_float(b);
    p.dA = get_float(b);
    for (float& v : p.normal) v = get_float(b);
    for (cfloat& c : p.J) {
        const float re = get_float(b);
        const float im = get_float(b);
        c = cfloat(re, im);
    }
    for (cfloat& c : p.M) {
        const float re = get_float(b);
        const float im = get_float(b);
        c = cfloat(re, im);
    }
}

void read_point(ScratchFile& f, std::int64_t record, PointRecord& p) { read_records(f, record, &p, 1); }

void write_point(ScratchFile& f, std::int64_t record, const PointRecord& p) {
    // write_records takes a non-const buffer and, on a big-endian host, swaps it in place, so it
    // is given a local copy.
    PointRecord copy = p;
    write_records(f, record, &copy, 1);
}

PointWriter::PointWriter(ScratchFile& f) : file(f) { require_open(f); }

void PointWriter::put(const PointRecord& p) {
    block[filled] = p;
    // The 4096th put fills the block and writes records 2 .. 4097; the next put goes to slot 0,
    // which is record 4098.
    if (++filled == BLOCK_RECORDS) flush();
}

void PointWriter::flush() {
    // An empty buffer writes nothing, and first_record stays where it is.
    if (filled > 0) write_records(file, first_record, block.get(), filled);
    first_record += filled;
    filled = 0;
}

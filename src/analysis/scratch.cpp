/*
 * Implements the scratch file on a POSIX descriptor with fixed-size records addressed by number.
 * The header is encoded word by word in little-endian order, and point blocks go to disk straight
 * from memory, byte-swapped only on a big-endian host. pread and pwrite carry their own offsets,
 * so no shared file position links the calls. Every failure becomes a ScratchFileError naming the
 * path and the system message.
 */
#include "analysis/scratch.h"

#include <fcntl.h>
#include <unistd.h>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

[[noreturn]] void fail(const ScratchFile& f, const char* what, int err) {
    throw ScratchFileError("scratch file " + f.path + ": " + what + ": " + std::strerror(err));
}

[[noreturn]] void fail_short(const ScratchFile& f, std::int64_t record) {
    throw ScratchFileError("scratch file " + f.path + ": cannot read record " + std::to_string(record) +
                           ": unexpected end of file");
}

// Records are numbered from 1: record 1 starts at byte 0, record 3 at 2 * 76 = 152.
off_t offset_of(std::int64_t record) {
    return static_cast<off_t>((record - 1) * static_cast<std::int64_t>(RECORD_BYTES));
}

void put_word(unsigned char* b, std::uint32_t w) {
    b[0] = static_cast<unsigned char>(w);
    b[1] = static_cast<unsigned char>(w >> 8);
    b[2] = static_cast<unsigned char>(w >> 16);
    b[3] = static_cast<unsigned char>(w >> 24);
}

std::uint32_t get_word(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// Reads exactly `bytes` bytes at `offset`; a short read is an error.
void read_exact(ScratchFile& f, unsigned char* dst, std::size_t bytes, off_t offset, std::int64_t record) {
    // pread may return fewer bytes than asked, so the loop continues from the bytes already
    // received.
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t r = ::pread(f.fd, dst + got, bytes - got, offset + static_cast<off_t>(got));
        if (r < 0) {
            // A signal interrupted the read before any data arrived, so it is retried.
            if (errno == EINTR) continue;
            fail(f, "read failed", errno);
        }
        // At end of file, the record reported is the one holding the first missing byte: reading
        // from record 10 with 100 bytes received reports 10 + 100 / 76 = 11.
        if (r == 0) fail_short(f, record + static_cast<std::int64_t>(got / RECORD_BYTES));
        got += static_cast<std::size_t>(r);
    }
}

void write_exact(ScratchFile& f, const unsigned char* src, std::size_t bytes, off_t offset) {
    std::size_t put = 0;
    while (put < bytes) {
        const ssize_t r = ::pwrite(f.fd, src + put, bytes - put, offset + static_cast<off_t>(put));
        if (r < 0) {
            if (errno == EINTR) continue;
            fail(f, "write failed", errno);
        }
        // A write that makes no progress would loop forever, so it is reported with the
        // full-device message.
        if (r == 0) fail(f, "write failed", ENOSPC);
        put += static_cast<std::size_t>(r);
    }
}

// The block's records between the little-endian order of the file and the
// host order, either way: nothing to do on a little-endian host.
void swap_byte_order(PointRecord* records, int count) {
    if constexpr (std::endian::native != std::endian::little) {
        unsigned char* b = reinterpret_cast<unsigned char*>(records);
        // Every field is a four-byte word, with a complex value stored as two floats, so reversing
        // each word converts the whole record.
        for (std::size_t w = 0; w < static_cast<std::size_t>(count) * RECORD_WORDS; ++w) {
            std::swap(b[4 * w], b[4 * w + 3]);
            std::swap(b[4 * w + 1], b[4 * w + 2]);
        }
    }
}

}  // namespace

void require_open(const ScratchFile& f) {
    if (f.fd < 0) throw ScratchFileError("scratch file " + f.path + ": used before it was opened");
}

ScratchFile::ScratchFile() = default;

ScratchFile::ScratchFile(std::string p) : path(std::move(p)) {}

ScratchFile::~ScratchFile() {
    if (fd >= 0) ::close(fd);
}

void scratch_open(ScratchFile& f) {
    // An open file keeps its descriptor. Without O_TRUNC, records from a larger earlier run remain
    // on disk.
    if (f.fd >= 0) return;
    const int fd = ::open(f.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fail(f, "cannot open", errno);
    f.fd = fd;
}

void read_header(ScratchFile& f, HeaderRecord& h) {
    unsigned char b[RECORD_BYTES];
    read_exact(f, b, RECORD_BYTES, 0, 1);
    // The header is assembled byte by byte rather than swapped in place, so it decodes the same on
    // any host.
    for (int i = 0; i < RECORD_WORDS; ++i) h.w[i] = static_cast<std::int32_t>(get_word(b + 4 * i));
}

void write_header(ScratchFile& f, const HeaderRecord& h) {
    unsigned char b[RECORD_BYTES];
    for (int i = 0; i < RECORD_WORDS; ++i) put_word(b + 4 * i, static_cast<std::uint32_t>(h.w[i]));
    write_exact(f, b, RECORD_BYTES, 0);
}

void read_records(ScratchFile& f, std::int64_t first_record, PointRecord* records, int count) {
    require_open(f);
    read_exact(f, reinterpret_cast<unsigned char*>(records), static_cast<std::size_t>(count) * RECORD_BYTES,
               offset_of(first_record), first_record);
    swap_byte_order(records, count);  // the file's order to the host's
}

void write_records(ScratchFile& f, std::int64_t first_record, PointRecord* records, int count) {
    require_open(f);
    swap_byte_order(records, count);  // host order to the file's
    write_exact(f, reinterpret_cast<const unsigned char*>(records), static_cast<std::size_t>(count) * RECORD_BYTES,
                offset_of(first_record));
    // Restores host order, so the caller's buffer is unchanged after the write returns.
    swap_byte_order(records, count);  // and back
}

// The output file's write loop: write(2) may take fewer bytes than asked
// (a signal, a pipe, a nearly full disk); the rest is written on, and only
// a write that takes nothing is a failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "dialogue/output_file.h"
#include "files.h"
#include "temp_dir.h"

namespace {

// Takes all but the last byte of every request of more than one byte, so
// that every buffer written ends with a write of a single byte.
ssize_t all_but_one_byte(int fd, const void* data, size_t size) {
    return ::write(fd, data, size > 1 ? size - 1 : size);
}

// A disk that is full.
ssize_t disk_full(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

TEST(OutputFile, WritesThatEndInOneByteLoseNothing) {
    // Shorter than the buffer, exactly one buffer, one byte over, and
    // several buffers: each drain ends with a one-byte write.
    for (size_t size : {1u, 2u, 8192u, 8193u, 30001u}) {
        SCOPED_TRACE(size);
        TempDir dir;
        std::string text(size, 'x');
        for (size_t i = 60; i < size; i += 61) text[i] = '\n';
        {
            OutputFileBuf buffer(all_but_one_byte);
            ASSERT_TRUE(buffer.open(dir.file("vantorel.out")));
            std::ostream file(&buffer);
            file << text;
            file.flush();
            EXPECT_TRUE(file.good());
            EXPECT_EQ(buffer.fault(), "");
        }
        EXPECT_EQ(read_file(dir.path / "vantorel.out"), text);
    }
}

TEST(OutputFile, AWriteThatTakesNothingIsReported) {
    TempDir dir;
    OutputFileBuf buffer(disk_full);
    ASSERT_TRUE(buffer.open(dir.file("vantorel.out")));
    std::ostream file(&buffer);
    file << "a row\n";
    file.flush();
    EXPECT_FALSE(file.good());
    EXPECT_EQ(buffer.fault(), "cannot write " + dir.file("vantorel.out"));
}

}  // namespace

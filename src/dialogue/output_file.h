#pragma once
#include <streambuf>
#include <string>

// vantorel.out (or the file named by -o): opened at the start of the run
// without touching what it holds, so that a file that cannot be created is
// reported before the first prompt, and emptied only when the run writes
// its first line to it.  A run that writes nothing leaves the results of
// the run before as they were.
class OutputFileBuf : public std::streambuf {
   public:
    OutputFileBuf() { setp(buffer_, buffer_ + sizeof buffer_); }
    ~OutputFileBuf() override;
    OutputFileBuf(const OutputFileBuf&) = delete;
    OutputFileBuf& operator=(const OutputFileBuf&) = delete;

    // Opens (creating) path for writing; on failure returns false with
    // errno set and the buffer unusable.
    bool open(const std::string& path);

   protected:
    int overflow(int ch) override;
    int sync() override;

   private:
    // Writes out what the buffer holds, emptying the file first if this is
    // the first write of the run.
    bool drain();

    int fd_ = -1;
    bool emptied_ = false;
    bool failed_ = false;
    char buffer_[8192];
};

#pragma once
#include <sys/types.h>

#include <ostream>
#include <streambuf>
#include <string>

// vantorel.out (or the file named by -o): opened at the start of the run
// without touching what it holds, so that a file that cannot be created is
// reported before the first prompt.  When the run writes its first line, a
// regular file that holds the results of an earlier run is renamed to
// FILE~ (replacing an older one) and a new FILE takes the lines; through a
// symbolic link, the file it points to is emptied instead.  A run that
// writes nothing leaves the results of the run before as they were.
class OutputFileBuf : public std::streambuf {
   public:
    // How bytes reach the file: write(2), or a stand-in that tests the
    // write loop.
    using WriteFn = ssize_t (*)(int fd, const void* data, size_t size);

    explicit OutputFileBuf(WriteFn write = nullptr);
    ~OutputFileBuf() override;
    OutputFileBuf(const OutputFileBuf&) = delete;
    OutputFileBuf& operator=(const OutputFileBuf&) = delete;

    // Opens (creating) path for writing; on failure returns false with
    // errno set and the buffer unusable.  notice, when given, is told in one
    // line "vantorel: previous results kept in FILE~" when the earlier
    // results are renamed.
    bool open(const std::string& path, std::ostream* notice = nullptr);

    // Why the file cannot be written, once a write has failed: "cannot keep
    // FILE~: REASON" when the earlier results could not be renamed, else
    // "cannot write FILE".  "" while nothing has failed.
    const std::string& fault() const { return fault_; }

   protected:
    int overflow(int ch) override;
    int sync() override;

   private:
    // Writes out what the buffer holds, setting the earlier results aside
    // first if this is the first write of the run.
    bool drain();
    // Before the first write: an existing regular file with content is
    // renamed to FILE~ and a new FILE opened in its place.
    bool keep_earlier_results();
    bool fail(std::string why);

    WriteFn write_;
    int fd_ = -1;
    std::string path_;
    std::ostream* notice_ = nullptr;
    bool started_ = false;
    bool failed_ = false;
    std::string fault_;
    char buffer_[8192];
};

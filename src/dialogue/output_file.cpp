#include "dialogue/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Read and write for everyone, less the umask, as for any file a program
// creates.
constexpr mode_t NEW_FILE_MODE = 0666;

int open_for_writing(const std::string& path, int extra_flags) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | extra_flags, NEW_FILE_MODE);
}

}  // namespace

OutputFileBuf::OutputFileBuf(WriteFn write) : write_(write != nullptr ? write : ::write) {
    setp(buffer_, buffer_ + sizeof buffer_);
}

OutputFileBuf::~OutputFileBuf() {
    if (fd_ < 0) return;
    drain();
    ::close(fd_);
}

bool OutputFileBuf::open(const std::string& path, std::ostream* notice) {
    path_ = path;
    notice_ = notice;
    fd_ = open_for_writing(path, 0);
    return fd_ >= 0;
}

bool OutputFileBuf::fail(std::string why) {
    failed_ = true;
    fault_ = std::move(why);
    return false;
}

bool OutputFileBuf::keep_earlier_results() {
    // A device (/dev/null, a terminal) or a pipe given as the output takes
    // the lines as they come; an empty file has nothing to keep.
    struct stat st{};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return true;
    // A symbolic link (-o /dev/stdout into a file, a link set up on purpose)
    // stays where it points: that file is emptied as it always was.
    struct stat link{};
    if (::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (::ftruncate(fd_, 0) != 0) return fail("cannot write " + path_);
        return true;
    }
    const std::string backup = path_ + "~";
    if (std::rename(path_.c_str(), backup.c_str()) != 0)
        return fail("cannot keep " + backup + ": " + std::strerror(errno));
    const int fd = open_for_writing(path_, O_TRUNC);
    if (fd < 0) return fail("cannot create " + path_ + ": " + std::strerror(errno));
    ::close(fd_);
    fd_ = fd;
    if (notice_ != nullptr) *notice_ << "vantorel: previous results kept in " << backup << '\n' << std::flush;
    return true;
}

bool OutputFileBuf::drain() {
    if (failed_ || fd_ < 0) return !failed_ && fd_ >= 0;
    const char* p = pbase();
    const char* const end = pptr();
    if (p == end) return true;
    if (!started_) {
        started_ = true;
        if (!keep_earlier_results()) return false;
    }
    while (p < end) {
        const ssize_t n = write_(fd_, p, static_cast<size_t>(end - p));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write " + path_);
        p += n;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return true;
}

int OutputFileBuf::overflow(int ch) {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

int OutputFileBuf::sync() { return drain() ? 0 : -1; }

#include "dialogue/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

OutputFileBuf::~OutputFileBuf() {
    if (fd_ < 0) return;
    drain();
    ::close(fd_);
}

bool OutputFileBuf::open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

bool OutputFileBuf::drain() {
    if (failed_ || fd_ < 0) return !failed_ && fd_ >= 0;
    const char* p = pbase();
    const char* const end = pptr();
    if (p == end) return true;
    if (!emptied_) {
        // Only a regular file is emptied: a device (/dev/null, a terminal)
        // or a pipe given as the output takes the lines as they come.
        struct stat st{};
        if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd_, 0) != 0) {
            failed_ = true;
            return false;
        }
        emptied_ = true;
    }
    while (p < end) {
        const ssize_t n = ::write(fd_, p, static_cast<size_t>(end - p));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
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

// Fuzz target: the whole dialogue on arbitrary keyboard input, under the
// bounds of fuzz_limits.h, in a temporary directory (vantorel.out and
// subrf.cur land there).
#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>

#include "dialogue/dialogue.h"
#include "fuzz_limits.h"

namespace {

// Discards what the screen would show.
struct NullBuf : std::streambuf {
    int overflow(int ch) override { return ch; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The directory the runs write in, made once per process.  The fuzzer's
// own working directory is left as it is between runs: it reads corpus
// files by relative paths.
const std::string& run_dir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/vantorel-fuzz-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) std::abort();
        return std::string(tmpl);
    }();
    return dir;
}

// Runs in run_dir() and returns to the working directory afterwards.
struct InRunDir {
    int home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    InRunDir() {
        if (home < 0 || chdir(run_dir().c_str()) != 0) std::abort();
    }
    ~InRunDir() {
        if (fchdir(home) != 0) std::abort();
        close(home);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InRunDir here;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    NullBuf screen;
    std::ostream out(&screen);
    std::ostringstream err;
    const int status = run_vantorel(in, out, err, FUZZ_LIMITS);
    // A run ends by the user's 0 without a report, or by bad input with one
    // line; nothing in a private directory may fail to be written.  Warning
    // lines may come before either.
    std::string report = err.str();
    const std::string warning = "vantorel: warning: ";
    while (report.rfind(warning, 0) == 0 && report.find('\n') != std::string::npos)
        report.erase(0, report.find('\n') + 1);
    const bool one_line =
        !report.empty() && report.find('\n') == report.size() - 1 && report.rfind("vantorel: ", 0) == 0;
    if (!(status == 0 && report.empty()) && !(status == 2 && one_line)) std::abort();
    return 0;
}

// Fuzz target: the free-format reader and the fixed-point field writer
// alone.  The first byte of each chunk picks what to read next; the
// numbers read are written back through fixed().
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "dialogue/console.h"

namespace {

// A field is exactly w characters; a finite value that fits shows its
// sign and its digits only.
void check_field(float v, int w, int d) {
    const std::string s = fixed(v, w, d);
    if (static_cast<int>(s.size()) != w) std::abort();
    if (std::isfinite(v) && s != std::string(static_cast<std::size_t>(w), '*'))
        for (char ch : s)
            if (ch != ' ' && ch != '-' && ch != '.' && (ch < '0' || ch > '9')) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t plan = data[0];
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    std::ostringstream out, file;
    Console c{in, out, file};
    const int w = 1 + plan % 16;
    const int d = (plan / 16) % 8;
    for (int k = 0;; ++k) {
        const long before = c.lines_read;
        try {
            switch ((plan + k) % 5) {
                case 0:
                    check_field(static_cast<float>(read_int(c)), w, d);
                    break;
                case 1:
                    check_field(read_real(c), w, d);
                    break;
                case 2:
                case 3: {
                    float v[3];
                    const int n = 1 + (plan + k) % 3;
                    read_reals(c, v, n);
                    for (int i = 0; i < n; ++i) check_field(v[i], w, d);
                    break;
                }
                default:
                    (void)read_text(c);
                    break;
            }
        } catch (const InputError&) {
            // Bad input stops the run; the reader never reports it without
            // having looked at a line.
            if (c.lines_read == before && in.good()) std::abort();
            return 0;
        }
        // Every read consumes at least one line.
        if (c.lines_read <= before) std::abort();
    }
}

#include "run_session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string read_file(const std::string& path) {
    // Only plain files: a link to a device such as /dev/full would never end.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return "";
    std::ifstream f(path, std::ios::binary);
    if (!f) return "";
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char ch : text) {
        if (ch == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

RunResult run_vantorel_with(const std::string& input, const std::string& setup, const std::string& pipe_to) {
    RunResult r;
    char tmpl[] = "/tmp/vantorel-e2e-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir == nullptr) {
        ADD_FAILURE() << "cannot make a temporary directory";
        return r;
    }
    r.dir = dir;
    {
        std::ofstream in(r.dir + "/input.txt", std::ios::binary);
        in << input;
    }
    std::string cmd = "cd '" + r.dir + "' && ";
    if (!setup.empty()) cmd += setup + " && ";
    if (pipe_to.empty())
        cmd += "'" VANTOREL_EXE "' < input.txt > console.txt 2> errors.txt; echo $? > status.txt";
    else
        cmd += "{ '" VANTOREL_EXE "' < input.txt 2> errors.txt; echo $? > status.txt; } | " + pipe_to + " > console.txt";
    int rc = std::system(cmd.c_str());
    (void)rc;
    r.console = read_file(r.dir + "/console.txt");
    r.errors = read_file(r.dir + "/errors.txt");
    r.out_file = read_file(r.dir + "/vantorel.out");
    std::string st = read_file(r.dir + "/status.txt");
    r.status = st.empty() ? -1 : std::atoi(st.c_str());
    // The point count of the last analysis step: a little-endian int32.
    {
        std::ifstream scratch(r.dir + "/subrf.cur", std::ios::binary);
        unsigned char b[4];
        if (scratch.read(reinterpret_cast<char*>(b), 4))
            r.scratch_points = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                                    uint32_t(b[3]) << 24);
    }
    std::error_code ec;
    fs::permissions(r.dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(r.dir, ec);
    return r;
}

void expect_same_lines(const std::string& what, const std::string& expected, const std::string& actual) {
    std::vector<std::string> e = split_lines(expected), a = split_lines(actual);
    size_t n = std::max(e.size(), a.size());
    int shown = 0;
    for (size_t i = 0; i < n && shown < 5; ++i) {
        std::string ei = i < e.size() ? e[i] : "<missing>";
        std::string ai = i < a.size() ? a[i] : "<missing>";
        if (ei != ai) {
            ADD_FAILURE() << what << " line " << (i + 1) << "\n expected: [" << ei << "]\n   actual: [" << ai << "]";
            ++shown;
        }
    }
    EXPECT_EQ(e.size(), a.size()) << what << ": number of lines";
}

// Recorded sessions: tests/sessions/NAME.in is typed at the keyboard,
// NAME.console is the screen and NAME.out is vantorel.out, line by line;
// NAME.err, where present, holds the warnings on standard error (without
// it standard error stays empty).
// The expected texts are the program's fixed texts and numbers worked out
// independently of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "run_session.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> session_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SESSIONS_DIR))
        if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Session : public testing::TestWithParam<std::string> {};

TEST_P(Session, ConsoleAndFileMatch) {
    const std::string base = std::string(SESSIONS_DIR) + "/" + GetParam();
    RunResult r = run_vantorel_with(read_file(base + ".in"));
    EXPECT_EQ(r.status, 0) << r.errors;
    const bool warns = fs::exists(base + ".err");
    EXPECT_EQ(r.errors, warns ? read_file(base + ".err") : "");
    expect_same_lines("console", read_file(base + ".console"), r.console);
    expect_same_lines("vantorel.out", read_file(base + ".out"), r.out_file);
}

INSTANTIATE_TEST_SUITE_P(Recorded, Session, testing::ValuesIn(session_names()),
                         [](const testing::TestParamInfo<std::string>& p) {
                             std::string n = p.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace

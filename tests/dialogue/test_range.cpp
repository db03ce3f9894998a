// The number of rows of a range start,stop,step: the integer part of
// (stop - start)/step + 1.4, in single precision; none when the quotient is
// not finite or does not fit a 32-bit integer.
#include <gtest/gtest.h>

#include <limits>

#include "dialogue/range.h"

TEST(StepCount, RowsOfARange) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float start, stop, step;
        long rows;
    } cases[] = {
        {10, 12, 1, 3},
        {10, 12, 0.1f, 21},  // 2/0.1f rounds to 20: the 0.4 keeps the last row
        {0, 99999, 1, 100000},
        {0, 100000, 1, 100001},
        {12, 10, 1, 0},   // -0.6: integer part 0
        {30, 20, 1, -8},  // -8.6
        // 2147483520 + 1.4 rounds to 2147483520, the largest float below
        // 2^31; 2147483648 + 1.4 rounds to 2^31, which does not fit.
        {0, 2147483520.0f, 1, 2147483520L},
        {0, 2147483648.0f, 1, 0},
        {2147483648.0f, 0, 1, 0},  // -2^31 + 1.4 rounds to -2^31
        {10, 12, 0, 0},
        {0, 0, 0, 0},
        {0, 1, NaN, 0},
        {NaN, 1, 1, 0},
        {0, INF, 1, 0},
        {0, 1, INF, 1},  // 0 + 1.4
    };
    for (const auto& c : cases)
        EXPECT_EQ(step_count(c.start, c.stop, c.step), c.rows) << c.start << "," << c.stop << "," << c.step;
}

#include "radiation/diffraction.h"
#include "radiation/diffraction_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {
TEST(Placeholder, Builds) { SUCCEED(); }
}  // namespace

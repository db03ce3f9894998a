// Compiled once per instruction set by Highway's foreach_target; the
// dispatch lives in the HWY_ONCE section at the end.
#undef HWY_TARGET_INCLUDE
// Names this file so that foreach_target re-includes it once per enabled instruction set,
// compiling the code between HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE once for each.
#define HWY_TARGET_INCLUDE "radiation/reference/pair_kernels.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "hwy/highway.h"

#include "radiation/pair_sum-inl.h"
#include "radiation/reference/pair_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace vantorel_pairs {
namespace HWY_NAMESPACE {

void NearPairsEH(const PairSources& s, double k, const double* px, const double* py, const double* pz,
                 std::size_t begin, std::size_t end, double* out) {
    // Every call takes all sources, 0 to s.x.size(), against the field points from begin to end,
    // so a range of points can go to each thread.
    Pairs<PairMode::near_eh>(s, 0, s.x.size(), k, px, py, pz, begin, end, out);
}

void FarPairs(const PairSources& s, double k, const double* px, const double* py, const double* pz, std::size_t begin,
              std::size_t end, double* out) {
    Pairs<PairMode::far>(s, 0, s.x.size(), k, px, py, pz, begin, end, out);
}

}  // namespace HWY_NAMESPACE
}  // namespace vantorel_pairs
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace vantorel_pairs {
// Builds the per-target function tables that HWY_DYNAMIC_DISPATCH indexes at run time by the best
// target the processor supports.
HWY_EXPORT(NearPairsEH);
HWY_EXPORT(FarPairs);
}  // namespace vantorel_pairs

void near_field_pairs_eh(const PairSources& s, double k, const double* px, const double* py, const double* pz,
                         std::size_t points, double* out, int threads) {
    // The lambda captures nothing; the target is chosen on each call it receives for a range of
    // points.
    run_pair_kernel(
        [](const PairSources& s, double k, const double* px, const double* py, const double* pz, std::size_t b,
           std::size_t e, double* out) {
            HWY_DYNAMIC_DISPATCH(vantorel_pairs::NearPairsEH)(s, k, px, py, pz, b, e, out);
        },
        s, k, px, py, pz, points, out, threads);
}

void far_field_pairs(const PairSources& s, double k, const double* dx, const double* dy, const double* dz,
                     std::size_t points, double* out, int threads) {
    // The direction cosines dx, dy, dz go in the kernel's point-coordinate slots.
    run_pair_kernel(
        [](const PairSources& s, double k, const double* px, const double* py, const double* pz, std::size_t b,
           std::size_t e, double* out) { HWY_DYNAMIC_DISPATCH(vantorel_pairs::FarPairs)(s, k, px, py, pz, b, e, out); },
        s, k, dx, dy, dz, points, out, threads);
}

#endif  // HWY_ONCE

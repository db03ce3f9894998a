// Compiled once per instruction set by Highway's foreach_target; the
// workers and the dispatch live in the HWY_ONCE section at the end.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "radiation/diffraction_kernels.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "hwy/highway.h"

#include "radiation/diffraction_kernels.h"
#include "radiation/pair_sum-inl.h"
#include "constants.h"

#include <algorithm>

// Everything between HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE is compiled once for each
// enabled target, with that target's code-generation attributes.
HWY_BEFORE_NAMESPACE();
namespace vantorel_pairs {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Every source column against the field points [begin, end); this matches PairKernel, so
// run_pair_kernel can give each worker its own run of points.
void NearPairs(const PairSources& s, double k, const double* px, const double* py, const double* pz,
               std::size_t begin, std::size_t end, double* out) {
    Pairs<PairMode::near_e>(s, 0, s.x.size(), k, px, py, pz, begin, end, out);
}

// The reverse split: only the source columns [first, last) against every field point, so each
// output sums just those sources.
void NearPairsColumns(const PairSources& s, std::size_t first, std::size_t last, double k, const double* px,
                      const double* py, const double* pz, std::size_t points, double* out) {
    Pairs<PairMode::near_e>(s, first, last, k, px, py, pz, 0, points, out);
}

// atan2(y, x): the octant's reduction to a in [0, 1] and the polynomial of
// atan on it (minimax, relative error about 1e-16; the coefficients of
// Highway's contrib Atan), by products and sums only.
template <class D, class V>
HWY_INLINE V Atan2(D d, V y, V x) {
    const auto ax = hn::Abs(x), ay = hn::Abs(y);
    // Dividing the smaller magnitude by the larger keeps a in [0, 1], so the polynomial only has
    // to cover angles up to pi/4.
    const auto big = hn::Max(ax, ay), small = hn::Min(ax, ay);
    // At x = y = 0, big is 0 and the division is by 1, which gives a = 0 and a signed zero result
    // instead of NaN.
    const auto a = hn::Div(small, hn::IfThenElse(hn::Gt(big, hn::Zero(d)), big, hn::Set(d, 1.0)));
    const auto a2 = hn::Mul(a, a);
    static constexpr double K[19] = {-0.333333333333311110369124,   +0.199999999996591265594148,
                                     -0.14285714266771329383765,    +0.111111105648261418443745,
                                     -0.090908995008245008229153,   +0.0769219538311769618355029,
                                     -0.0666573579361080525984562,  +0.0587666392926673580854313,
                                     -0.0523674852303482457616113,  +0.0466667150077840625632675,
                                     -0.0407629191276836500001934,  +0.0337852580001353069993897,
                                     -0.0254517624932312641616861,  +0.016599329773529201970117,
                                     -0.00889896195887655491740809, +0.00370026744188713119232403,
                                     -0.00110611831486672482563471, +0.000209850076645816976906797,
                                     -1.88796008463073496563746e-5};
    auto poly = hn::Set(d, K[18]);
    // Horner's rule in a2 from the top coefficient down, giving K[0] + K[1] a2 + ... + K[18]
    // a2^18.
    for (int i = 17; i >= 0; --i) poly = hn::Add(hn::Mul(poly, a2), hn::Set(d, K[i]));
    auto r = hn::Add(a, hn::Mul(hn::Mul(poly, a2), a));
    // When |y| > |x| the ratio was |x|/|y|, so atan(|y|/|x|) = pi/2 - r; for example, y = 2, x = 1
    // gives a = 0.5, r ≈ 0.4636, and the result ≈ 1.1071.
    r = hn::IfThenElse(hn::Gt(ay, ax), hn::Sub(hn::Set(d, PI_DOUBLE / 2.0), r), r);
    // A negative x reflects the angle into the left half plane; for example, x = -1, y = 1 gives r
    // = pi/4, then 3pi/4, and CopySign gives the sign of y.
    r = hn::IfThenElse(hn::Lt(x, hn::Zero(d)), hn::Sub(hn::Set(d, PI_DOUBLE), r), r);
    return hn::CopySign(r, y);
}

void InterpolatePatch(const SampledPatch& p, int order, const double* lagrange_c, double k, const double* u,
                      const double* z, const double* Rp, std::size_t points, double* out) {
    const hn::ScalableTag<double> d;
    // d2 holds at most two lanes, one (Re, Im) pair of the six numbers of a grid point; with a
    // single lane, the loop at 172 just takes six steps.
    const hn::CappedTag<double, 2> d2;
    const std::size_t N = hn::Lanes(d);
    constexpr std::size_t MAX = HWY_MAX_BYTES / sizeof(double);
    // These buffers are sized for the widest vector, so one layout fits every target: w holds up
    // to 16 weights (order at most 16) per lane, and tail holds the three inputs.
    HWY_ALIGN double w[16 * MAX];
    HWY_ALIGN double res[6 * MAX];
    HWY_ALIGN double tail[3 * MAX];
    const auto uc = hn::Set(d, p.uc), zc = hn::Set(d, p.zc), vc2 = hn::Set(d, p.vc * p.vc);
    const auto kv = hn::Set(d, k), beta0 = hn::Set(d, p.beta0), h = hn::Set(d, p.h);
    // Clamping i0 at n - order keeps the stencil's last node, i0 + order - 1, at or below n - 1.
    const auto last_start = hn::Set(d, static_cast<double>(p.n) - order);
    // Stepping back order/2 - 1 nodes centres the stencil on t; for example, order 4, t = 5.3
    // gives i0 = 4, nodes 4 to 7, and x = 1.3.
    const auto back = hn::Set(d, static_cast<double>(order / 2 - 1));
    for (std::size_t i = 0; i < points; i += N) {
        const std::size_t lanes = std::min(N, points - i);
        const double *pu = u + i, *pz = z + i, *pr = Rp + i;
        // The missing lanes copy the last real point so the loads stay in bounds; their results
        // are never written, since the scalar loop below stops at lanes.
        if (lanes < N) {  // the last points repeated
            for (std::size_t l = 0; l < N; ++l) {
                const std::size_t at = i + std::min(l, lanes - 1);
                tail[l] = u[at], tail[MAX + l] = z[at], tail[2 * MAX + l] = Rp[at];
            }
            pu = tail, pz = tail + MAX, pr = tail + 2 * MAX;
        }
        const auto U = hn::LoadU(d, pu), Z = hn::LoadU(d, pz), RP = hn::LoadU(d, pr);
        const auto du = hn::Sub(U, uc), dz = hn::Sub(zc, Z);
        // The cut's points have a zero across-coordinate, so the centre's offset vc adds vc^2 to
        // R^2.
        const auto R = hn::Sqrt(hn::Add(hn::Add(hn::Mul(du, du), vc2), hn::Mul(dz, dz)));
        const auto beta = Atan2(d, du, dz);
        hn::Vec<decltype(d)> sn, cs;
        // The sine and cosine of k (Rp - R) give exp(-j k (R - Rp)).
        SinCos(d, hn::Mul(kv, hn::Sub(RP, R)), sn, cs);  // exp(-j k (R - Rp))
        const auto ratio = hn::Div(RP, R);
        const auto sr = hn::Mul(ratio, cs), si = hn::Mul(ratio, sn);
        auto t = hn::Div(hn::Sub(beta, beta0), h);
        // A NaN t would leave i0 NaN and turn it into an undefined index; zeroing it clamps the
        // stencil to start at 0.
        t = hn::IfThenZeroElse(hn::IsNaN(t), t);  // no index from a NaN
        // For example, order 4, n = 10, t = 8.5: floor 8 minus 1 gives 7, which is clamped to 6,
        // so the nodes are 6 to 9 and x = 2.5.
        const auto i0 = hn::Min(hn::Max(hn::Sub(hn::Floor(t), back), hn::Zero(d)), last_start);
        const auto x = hn::Sub(t, i0);
        auto below = hn::Set(d, 1.0);
        // The first pass gives c_j times the product over m < j of (x - m), and the second
        // multiplies in m > j; this avoids any division, so a weight stays finite when x falls on
        // a node. For order 2, c = {-1, 1} and x = 0.25 give w = {0.75, 0.25}.
        for (int j = 0; j < order; ++j) {
            hn::Store(hn::Mul(below, hn::Set(d, lagrange_c[j])), d, w + static_cast<std::size_t>(j) * N);
            below = hn::Mul(below, hn::Sub(x, hn::Set(d, static_cast<double>(j))));
        }
        auto above = hn::Set(d, 1.0);
        for (int j = order - 1; j >= 0; --j) {
            double* wj = w + static_cast<std::size_t>(j) * N;
            hn::Store(hn::Mul(hn::Load(d, wj), above), d, wj);
            above = hn::Mul(above, hn::Sub(x, hn::Set(d, static_cast<double>(j))));
        }
        // the weighted sums point by point, the grid points' six numbers
        // being contiguous: three pairs (Re, Im) a component
        hn::Store(i0, d, res), hn::Store(sr, d, res + N), hn::Store(si, d, res + 2 * N);
        for (std::size_t l = 0; l < lanes; ++l) {
            // i0 is an exact whole number held as a double, and there are six doubles per grid
            // point, so f starts at grid point i0's Re Ex.
            const double* f = p.F + 6 * static_cast<std::size_t>(res[l]);
            HWY_ALIGN double sum[6];
            for (std::size_t q = 0; q < 6; q += hn::Lanes(d2)) {
                auto acc = hn::Zero(d2);
                for (int j = 0; j < order; ++j)
                    acc = hn::MulAdd(hn::Set(d2, w[static_cast<std::size_t>(j) * N + l]), hn::LoadU(d2, f + 6 * j + q),
                                     acc);
                hn::Store(acc, d2, sum + q);
            }
            const double ar = res[N + l], ai = res[2 * N + l];
            double* o = out + 6 * (i + l);
            // The complex product (ar + j ai)(sum Re + j sum Im) for each component.
            for (int c = 0; c < 3; ++c) {
                o[2 * c] = ar * sum[2 * c] - ai * sum[2 * c + 1];
                o[2 * c + 1] = ar * sum[2 * c + 1] + ai * sum[2 * c];
            }
        }
    }
}

bool CutPoints(double FM, double uc, double vc, double zc, double beta0, double h, std::size_t n, double k,
               double* u, double* z, double* R, double* phase) {
    const hn::ScalableTag<double> d;
    const std::size_t N = hn::Lanes(d);
    constexpr std::size_t MAX = HWY_MAX_BYTES / sizeof(double);
    HWY_ALIGN double res[5 * MAX];
    // For FM > 0, D > 0 exactly when the centre lies above the in-plane parabola, zc > uc^2 / (4
    // FM).
    const double D = 4.0 * FM * zc - uc * uc;
    // Written as !(D > 0) so that a NaN D is rejected as well.
    if (!(D > 0.0)) return false;
    const auto Dv = hn::Set(d, D), ucv = hn::Set(d, uc), zcv = hn::Set(d, zc), vc2 = hn::Set(d, vc * vc);
    const auto fm4 = hn::Set(d, 4.0 * FM), two = hn::Set(d, 2.0), four = hn::Set(d, 4.0), kv = hn::Set(d, k);
    const auto b0 = hn::Set(d, beta0), hv = hn::Set(d, h);
    // The mask starts true in every lane (0 == 0).
    auto ok = hn::Eq(hn::Zero(d), hn::Zero(d));
    for (std::size_t i = 0; i < n; i += N) {
        const std::size_t lanes = std::min(N, n - i);
        // Lane j gets beta0 + (i + j) h, since Iota yields 0, 1, ..., N - 1.
        const auto beta = hn::Add(b0, hn::Mul(hn::Add(hn::Iota(d, 0.0), hn::Set(d, static_cast<double>(i))), hv));
        hn::Vec<decltype(d)> sn, cs;
        SinCos(d, beta, sn, cs);
        const auto B = hn::Add(hn::Mul(hn::Mul(two, ucv), sn), hn::Mul(fm4, cs));
        // The quadratic's positive root in a form without cancellation: at beta = 0, B = 4 FM and
        // den = 8 FM, so t = D / (4 FM) = zc - uc^2/(4 FM), the drop straight down to the
        // parabola.
        const auto den = hn::Add(B, hn::Sqrt(hn::Add(hn::Mul(B, B), hn::Mul(hn::Mul(hn::Mul(four, sn), sn), Dv))));
        const auto t = hn::Div(hn::Mul(two, Dv), den);
        const auto U = hn::Add(ucv, hn::Mul(t, sn)), Z = hn::Sub(zcv, hn::Mul(t, cs));
        const auto du = hn::Sub(U, ucv), dz = hn::Sub(Z, zcv);
        // du and dz are t sin(beta) and -t cos(beta), so r^2 = t^2 + vc^2.
        const auto r = hn::Sqrt(hn::Add(hn::Add(hn::Mul(du, du), vc2), hn::Mul(dz, dz)));
        const auto good = hn::And(hn::Gt(den, hn::Zero(d)), hn::IsFinite(t));
        hn::Store(U, d, res), hn::Store(Z, d, res + N), hn::Store(r, d, res + 2 * N);
        if (phase) {
            SinCos(d, hn::Mul(kv, r), sn, cs);
            hn::Store(hn::Mul(r, cs), d, res + 3 * N), hn::Store(hn::Mul(r, sn), d, res + 4 * N);
        }
        // In a partial last vector, lanes past n are forced true, so only real rays can fail the
        // result.
        ok = hn::And(ok, lanes == N ? good : hn::Or(good, hn::Not(hn::FirstN(d, lanes))));
        for (std::size_t l = 0; l < lanes; ++l) {
            u[i + l] = res[l], z[i + l] = res[N + l], R[i + l] = res[2 * N + l];
            if (phase) phase[2 * (i + l)] = res[3 * N + l], phase[2 * (i + l) + 1] = res[4 * N + l];
        }
    }
    return hn::AllTrue(d, ok);
}

const char* TargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace vantorel_pairs
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include "analysis/workers.h"

namespace vantorel_pairs {
// HWY_EXPORT builds a table of each function's per-target copies, and HWY_DYNAMIC_DISPATCH picks
// from it the best target the running CPU supports.
HWY_EXPORT(NearPairs);
HWY_EXPORT(InterpolatePatch);
HWY_EXPORT(CutPoints);
HWY_EXPORT(NearPairsColumns);
HWY_EXPORT(TargetName);
}  // namespace vantorel_pairs

// Field points [0, points) in `threads` contiguous runs.
void run_pair_kernel(PairKernel kernel, const PairSources& s, double k, const double* px, const double* py,
                 const double* pz, std::size_t points, double* out, int threads) {
    // Zero points return early; otherwise the clamp below would have an upper bound (0) below its
    // lower bound (1).
    if (points == 0) return;
    // At least one worker and at most one per point, so no run is empty; threads of 0 or less
    // means one worker.
    const std::size_t workers = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 1, points);
    ::run_workers(static_cast<std::int64_t>(workers), [&](std::int64_t part) {
        const std::size_t w = static_cast<std::size_t>(part);
        // Run w covers [points w / workers, points (w + 1) / workers); for example, 10 points on 3
        // workers give [0,3), [3,6) and [6,10), which are contiguous and cover every point once.
        kernel(s, k, px, py, pz, points * w / workers, points * (w + 1) / workers, out);
    });
}

void near_field_pairs(const PairSources& s, double k, const double* px, const double* py, const double* pz,
                      std::size_t points, double* out, int threads) {
    // The lambda captures nothing, so it converts to a PairKernel; each worker's call goes through
    // the dispatch.
    run_pair_kernel(
        [](const PairSources& s, double k, const double* px, const double* py, const double* pz, std::size_t b,
           std::size_t e, double* out) { HWY_DYNAMIC_DISPATCH(vantorel_pairs::NearPairs)(s, k, px, py, pz, b, e, out); },
        s, k, px, py, pz, points, out, threads);
}

void interpolate_patch(const SampledPatch& p, int order, const double* lagrange_c, double k, const double* u,
                       const double* z, const double* Rp, std::size_t points, double* out) {
    // One thread only; callers that want parallelism split the points themselves.
    HWY_DYNAMIC_DISPATCH(vantorel_pairs::InterpolatePatch)(p, order, lagrange_c, k, u, z, Rp, points, out);
}

bool cut_points(double FM, double uc, double vc, double zc, double beta0, double h, std::size_t n, double k,
                double* u, double* z, double* R, double* phase) {
    // When this returns false, the output arrays hold undefined values.
    return HWY_DYNAMIC_DISPATCH(vantorel_pairs::CutPoints)(FM, uc, vc, zc, beta0, h, n, k, u, z, R, phase);
}

void near_field_pairs_columns(const PairSources& s, std::size_t first, std::size_t last, double k, const double* px,
                              const double* py, const double* pz, std::size_t points, double* out) {
    HWY_DYNAMIC_DISPATCH(vantorel_pairs::NearPairsColumns)(s, first, last, k, px, py, pz, points, out);
}

const char* pair_kernel_target() { return HWY_DYNAMIC_DISPATCH(vantorel_pairs::TargetName)(); }

#endif  // HWY_ONCE

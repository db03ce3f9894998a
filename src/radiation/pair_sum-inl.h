// The pair sum of the subreflector's currents (diffraction_kernels.h), for
// inclusion by a file compiled once per instruction set by Highway's
// foreach_target: the programs' kernels (diffraction_kernels.cpp) take its
// near-field mode, the tests' instruments (reference/pair_kernels.cpp) the
// near field with H and the far field.
//
// The products are summed by fused multiply-adds (Highway's MulAdd: one
// rounding where the target has them, a product and a sum where it has
// not), deliberately and only here: they take a third off the pair's cost.
// A field point's sums are kept per lane, so the last bits already depend
// on the target's vector width; against a double-precision reference the
// error is the same either way.

// Highway's per-target include guard: included once for each target.
#if defined(VANTOREL_RADIATION_PAIR_SUM_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTOREL_RADIATION_PAIR_SUM_INL_H_
#undef VANTOREL_RADIATION_PAIR_SUM_INL_H_
#else
#define VANTOREL_RADIATION_PAIR_SUM_INL_H_
#endif

#include <algorithm>
#include <vector>

#include "hwy/highway.h"
#include "radiation/diffraction_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace vantorel_pairs {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// sin and cos of x together: one reduction to r in [-pi/4, pi/4] by whole
// quarter turns n (pi/2 in three parts of 30 bits, Cody and Waite; n pi/2
// exact in the first two for n below 2^23), Taylor polynomials
// of r (errors below 1e-15 there), and the quadrant n mod 4 choosing and
// signing them.  Accurate for |x| up to about 1e9.
template <class D, class V>
HWY_INLINE void SinCos(D d, V x, V& s, V& c) {
    const auto n = hn::Round(hn::Mul(x, hn::Set(d, 0.63661977236758134308)));  // 2/pi
    auto r = hn::Sub(x, hn::Mul(n, hn::Set(d, 1.570796325802803)));
    r = hn::Sub(r, hn::Mul(n, hn::Set(d, 9.920935791635221e-10)));
    r = hn::Sub(r, hn::Mul(n, hn::Set(d, 5.170182981794105e-19)));
    const auto r2 = hn::Mul(r, r);
    // sin r = r (1 - r^2/3! + r^4/5! - ... - r^14/15!)
    auto ps = hn::Set(d, -1.0 / 1307674368000.0);
    ps = hn::MulAdd(ps, r2, hn::Set(d, 1.0 / 6227020800.0));
    ps = hn::MulAdd(ps, r2, hn::Set(d, -1.0 / 39916800.0));
    ps = hn::MulAdd(ps, r2, hn::Set(d, 1.0 / 362880.0));
    ps = hn::MulAdd(ps, r2, hn::Set(d, -1.0 / 5040.0));
    ps = hn::MulAdd(ps, r2, hn::Set(d, 1.0 / 120.0));
    ps = hn::MulAdd(ps, r2, hn::Set(d, -1.0 / 6.0));
    const auto sr = hn::MulAdd(hn::Mul(ps, r2), r, r);
    // cos r = 1 - r^2/2! + ... + r^16/16!
    auto pc = hn::Set(d, 1.0 / 20922789888000.0);
    pc = hn::MulAdd(pc, r2, hn::Set(d, -1.0 / 87178291200.0));
    pc = hn::MulAdd(pc, r2, hn::Set(d, 1.0 / 479001600.0));
    pc = hn::MulAdd(pc, r2, hn::Set(d, -1.0 / 3628800.0));
    pc = hn::MulAdd(pc, r2, hn::Set(d, 1.0 / 40320.0));
    pc = hn::MulAdd(pc, r2, hn::Set(d, -1.0 / 720.0));
    pc = hn::MulAdd(pc, r2, hn::Set(d, 1.0 / 24.0));
    pc = hn::MulAdd(pc, r2, hn::Set(d, -0.5));
    const auto cr = hn::MulAdd(pc, r2, hn::Set(d, 1.0));
    // quadrant m = n mod 4: (sin, cos) = (S, C), (C, -S), (-S, -C), (-C, S)
    const auto m = hn::Sub(n, hn::Mul(hn::Set(d, 4.0), hn::Floor(hn::Mul(n, hn::Set(d, 0.25)))));
    const auto one = hn::Set(d, 1.0), two = hn::Set(d, 2.0), three = hn::Set(d, 3.0);
    const auto odd = hn::Or(hn::Eq(m, one), hn::Eq(m, three));
    const auto s0 = hn::IfThenElse(odd, cr, sr);
    const auto c0 = hn::IfThenElse(odd, sr, cr);
    s = hn::IfThenElse(hn::Ge(m, two), hn::Neg(s0), s0);
    c = hn::IfThenElse(hn::Or(hn::Eq(m, one), hn::Eq(m, two)), hn::Neg(c0), c0);
}

// Sources per block: a block's columns (9 doubles a source, 72 kB) stay in
// the second-level cache while every field point of the run passes over it.
constexpr std::size_t SOURCE_BLOCK = 1024;

// The field points [begin, end) against every source: the running sums of
// each field point are kept per lane in `acc` (6 vectors a point) from one
// block of sources to the next, and the lanes are added in order at the end.
// What a pair kernel sums: the near field E (the programs' mode), the near
// field E and H, or the far field (the last two for the tests' energy
// balance, in the reference library).
enum class PairMode { near_e, near_eh, far };

template <PairMode MODE>
void Pairs(const PairSources& s, std::size_t first, std::size_t columns, double k, const double* px,
           const double* py, const double* pz, std::size_t begin, std::size_t end, double* out) {
    const hn::ScalableTag<double> d;
    const std::size_t N = hn::Lanes(d);
    const std::size_t points = end - begin;
    constexpr std::size_t W = MODE == PairMode::near_eh ? 12 : 6;  // sums per field point
    // One block (a patch's few sources): a point's sums kept only while it
    // is in hand, added up as soon as its sources are done.
    if (first >= columns) {  // no sources
        std::fill(out + begin * W, out + end * W, 0.0);
        return;
    }
    const bool one_block = columns - first <= SOURCE_BLOCK;
    std::vector<double> acc_store(one_block ? 0 : points * W * N + N, 0.0);
    constexpr std::size_t MAX = HWY_MAX_BYTES / sizeof(double);
    HWY_ALIGN double point_acc[12 * MAX];
    double* acc = acc_store.data();

    const auto kv = hn::Set(d, k), inv_k = hn::Set(d, 1.0 / k);
    const auto one = hn::Set(d, 1.0), three = hn::Set(d, 3.0);

    for (std::size_t b0 = first; b0 < columns; b0 += SOURCE_BLOCK) {
        const std::size_t b1 = std::min(columns, b0 + SOURCE_BLOCK);
        for (std::size_t i = 0; i < points; ++i) {
            double* a = one_block ? point_acc : acc + i * W * N;
            if (one_block) std::fill(point_acc, point_acc + W * N, 0.0);
            double* ah = a + 6 * N;
            auto Hxr = hn::Zero(d), Hxi = Hxr, Hyr = Hxr, Hyi = Hxr, Hzr = Hxr, Hzi = Hxr;
            if constexpr (MODE == PairMode::near_eh) {
                Hxr = hn::LoadU(d, ah), Hxi = hn::LoadU(d, ah + N), Hyr = hn::LoadU(d, ah + 2 * N);
                Hyi = hn::LoadU(d, ah + 3 * N), Hzr = hn::LoadU(d, ah + 4 * N), Hzi = hn::LoadU(d, ah + 5 * N);
            }
            auto Exr = hn::LoadU(d, a), Exi = hn::LoadU(d, a + N), Eyr = hn::LoadU(d, a + 2 * N);
            auto Eyi = hn::LoadU(d, a + 3 * N), Ezr = hn::LoadU(d, a + 4 * N), Ezi = hn::LoadU(d, a + 5 * N);
            const auto Px = hn::Set(d, px[begin + i]), Py = hn::Set(d, py[begin + i]), Pz = hn::Set(d, pz[begin + i]);
            for (std::size_t j = b0; j < b1; j += N) {
                const auto J0 = hn::LoadU(d, s.J[0].data() + j), J1 = hn::LoadU(d, s.J[1].data() + j);
                const auto J2 = hn::LoadU(d, s.J[2].data() + j), J3 = hn::LoadU(d, s.J[3].data() + j);
                const auto J4 = hn::LoadU(d, s.J[4].data() + j), J5 = hn::LoadU(d, s.J[5].data() + j);
                const auto sx = hn::LoadU(d, s.x.data() + j), sy = hn::LoadU(d, s.y.data() + j);
                const auto sz = hn::LoadU(d, s.z.data() + j);
                if constexpr (MODE != PairMode::far) {
                    const auto dx = hn::Sub(Px, sx), dy = hn::Sub(Py, sy), dz = hn::Sub(Pz, sz);
                    const auto R = hn::Sqrt(hn::MulAdd(dz, dz, hn::MulAdd(dy, dy, hn::Mul(dx, dx))));
                    const auto inv_R = hn::Div(one, R);
                    hn::Vec<decltype(d)> cs, sn;
                    SinCos(d, hn::Mul(kv, R), sn, cs);
                    const auto u = hn::Mul(inv_R, inv_k);  // 1/(kR)
                    const auto u2 = hn::Mul(u, u);
                    // g = exp(-j k R)/R
                    const auto gr = hn::Mul(cs, inv_R), gi = hn::Neg(hn::Mul(sn, inv_R));
                    const auto rx = hn::Mul(dx, inv_R), ry = hn::Mul(dy, inv_R), rz = hn::Mul(dz, inv_R);
                    const auto JRr = hn::MulAdd(rz, J4, hn::MulAdd(ry, J2, hn::Mul(rx, J0)));
                    const auto JRi = hn::MulAdd(rz, J5, hn::MulAdd(ry, J3, hn::Mul(rx, J1)));
                    // alpha = (1 - u^2 - j u) g, beta' = (1 - 3u^2 - 3j u) g, beta = beta' (R^.J)
                    const auto ca = hn::Sub(one, u2);
                    const auto ar = hn::MulAdd(ca, gr, hn::Mul(u, gi));
                    const auto ai = hn::MulSub(ca, gi, hn::Mul(u, gr));
                    const auto cb = hn::NegMulAdd(three, u2, one);
                    const auto u3 = hn::Mul(three, u);
                    const auto bpr = hn::MulAdd(cb, gr, hn::Mul(u3, gi));
                    const auto bpi = hn::MulSub(cb, gi, hn::Mul(u3, gr));
                    const auto br = hn::MulSub(bpr, JRr, hn::Mul(bpi, JRi));
                    const auto bi = hn::MulAdd(bpr, JRi, hn::Mul(bpi, JRr));
                    Exr = hn::NegMulAdd(br, rx, hn::NegMulAdd(ai, J1, hn::MulAdd(ar, J0, Exr)));
                    Exi = hn::NegMulAdd(bi, rx, hn::MulAdd(ai, J0, hn::MulAdd(ar, J1, Exi)));
                    Eyr = hn::NegMulAdd(br, ry, hn::NegMulAdd(ai, J3, hn::MulAdd(ar, J2, Eyr)));
                    Eyi = hn::NegMulAdd(bi, ry, hn::MulAdd(ai, J2, hn::MulAdd(ar, J3, Eyi)));
                    Ezr = hn::NegMulAdd(br, rz, hn::NegMulAdd(ai, J5, hn::MulAdd(ar, J4, Ezr)));
                    Ezi = hn::NegMulAdd(bi, rz, hn::MulAdd(ai, J4, hn::MulAdd(ar, J5, Ezi)));
                    if constexpr (MODE == PairMode::near_eh) {
                        // H: (1/R + j k) g (J x R^)
                        const auto hr = hn::Sub(hn::Mul(inv_R, gr), hn::Mul(kv, gi));
                        const auto hi = hn::Add(hn::Mul(inv_R, gi), hn::Mul(kv, gr));
                        const auto cxr = hn::Sub(hn::Mul(J2, rz), hn::Mul(J4, ry));
                        const auto cxi = hn::Sub(hn::Mul(J3, rz), hn::Mul(J5, ry));
                        const auto cyr = hn::Sub(hn::Mul(J4, rx), hn::Mul(J0, rz));
                        const auto cyi = hn::Sub(hn::Mul(J5, rx), hn::Mul(J1, rz));
                        const auto czr = hn::Sub(hn::Mul(J0, ry), hn::Mul(J2, rx));
                        const auto czi = hn::Sub(hn::Mul(J1, ry), hn::Mul(J3, rx));
                        Hxr = hn::Add(Hxr, hn::Sub(hn::Mul(hr, cxr), hn::Mul(hi, cxi)));
                        Hxi = hn::Add(Hxi, hn::Add(hn::Mul(hr, cxi), hn::Mul(hi, cxr)));
                        Hyr = hn::Add(Hyr, hn::Sub(hn::Mul(hr, cyr), hn::Mul(hi, cyi)));
                        Hyi = hn::Add(Hyi, hn::Add(hn::Mul(hr, cyi), hn::Mul(hi, cyr)));
                        Hzr = hn::Add(Hzr, hn::Sub(hn::Mul(hr, czr), hn::Mul(hi, czi)));
                        Hzi = hn::Add(Hzi, hn::Add(hn::Mul(hr, czi), hn::Mul(hi, czr)));
                    }
                } else {
                    // Px, Py, Pz are the direction; exp(+j k d.P')
                    const auto dot = hn::Add(hn::Add(hn::Mul(Px, sx), hn::Mul(Py, sy)), hn::Mul(Pz, sz));
                    hn::Vec<decltype(d)> cs, sn;
                    SinCos(d, hn::Mul(kv, dot), sn, cs);
                    Exr = hn::Add(Exr, hn::Sub(hn::Mul(J0, cs), hn::Mul(J1, sn)));
                    Exi = hn::Add(Exi, hn::Add(hn::Mul(J1, cs), hn::Mul(J0, sn)));
                    Eyr = hn::Add(Eyr, hn::Sub(hn::Mul(J2, cs), hn::Mul(J3, sn)));
                    Eyi = hn::Add(Eyi, hn::Add(hn::Mul(J3, cs), hn::Mul(J2, sn)));
                    Ezr = hn::Add(Ezr, hn::Sub(hn::Mul(J4, cs), hn::Mul(J5, sn)));
                    Ezi = hn::Add(Ezi, hn::Add(hn::Mul(J5, cs), hn::Mul(J4, sn)));
                }
            }
            hn::StoreU(Exr, d, a);
            hn::StoreU(Exi, d, a + N);
            hn::StoreU(Eyr, d, a + 2 * N);
            hn::StoreU(Eyi, d, a + 3 * N);
            hn::StoreU(Ezr, d, a + 4 * N);
            hn::StoreU(Ezi, d, a + 5 * N);
            if constexpr (MODE == PairMode::near_eh) {
                hn::StoreU(Hxr, d, ah);
                hn::StoreU(Hxi, d, ah + N);
                hn::StoreU(Hyr, d, ah + 2 * N);
                hn::StoreU(Hyi, d, ah + 3 * N);
                hn::StoreU(Hzr, d, ah + 4 * N);
                hn::StoreU(Hzi, d, ah + 5 * N);
            }
            if (one_block)
                for (std::size_t c = 0; c < W; ++c) {
                    double sum = 0.0;
                    for (std::size_t l = 0; l < N; ++l) sum += a[c * N + l];
                    out[(begin + i) * W + c] = sum;
                }
        }
    }
    if (!one_block)
        for (std::size_t i = 0; i < points; ++i)
            for (std::size_t c = 0; c < W; ++c) {
                const double* a = acc + (i * W + c) * N;
                double sum = 0.0;
                for (std::size_t l = 0; l < N; ++l) sum += a[l];
                out[(begin + i) * W + c] = sum;
            }
}

}  // namespace HWY_NAMESPACE
}  // namespace vantorel_pairs
HWY_AFTER_NAMESPACE();

#endif  // VANTOREL_RADIATION_PAIR_SUM_INL_H_

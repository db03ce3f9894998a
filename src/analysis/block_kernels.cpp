// Compiled once per instruction set by Highway's foreach_target; the
// non-vector parts and the dispatch live in the HWY_ONCE section at the end.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "analysis/block_kernels.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "hwy/contrib/math/math-inl.h"
#include "hwy/highway.h"

#include "analysis/block_kernels.h"
#include "constants.h"

HWY_BEFORE_NAMESPACE();
namespace vantorel_kernels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Positions, normals and area elements from the ring radius, the azimuth's
// cosine and sine and the ring's area element, as sample_subreflector forms
// them one point at a time.
void SampleColumns(float As, float Bs, float x0, float y0, int type, const Vec3& O, int count, BlockColumns& b) {
    const hn::ScalableTag<float> d;
    const auto vAs = hn::Set(d, As), vBs2 = hn::Set(d, Bs * Bs), vx0 = hn::Set(d, x0), vy0 = hn::Set(d, y0);
    const float ba = Bs / As;
    const auto q = hn::Set(d, ba * ba);
    const auto one = hn::Set(d, 1.0f);
    const auto O0 = hn::Set(d, O[0]), O1 = hn::Set(d, O[1]), O2 = hn::Set(d, O[2]);
    const bool hyperboloid = type == HYPERBOLOID;
    for (int i = 0; i < count; i += static_cast<int>(hn::Lanes(d))) {
        const auto rho_i = hn::Load(d, b.rho + i);
        const auto x = hn::Add(hn::Mul(rho_i, hn::Load(d, b.cphi + i)), vx0);
        const auto y = hn::Add(hn::Mul(rho_i, hn::Load(d, b.sphi + i)), vy0);
        const auto xx_yy = hn::Add(hn::Mul(x, x), hn::Mul(y, y));
        const auto rho = hn::Sqrt(xx_yy);
        const auto rb2 = hn::Div(hn::Mul(rho, rho), vBs2);
        const auto z = hn::Mul(vAs, hn::Sqrt(hyperboloid ? hn::Add(one, rb2) : hn::Sub(one, rb2)));
        const auto qz = hn::Mul(q, z);
        const auto W = hn::Sqrt(hn::Add(xx_yy, hn::Mul(qz, qz)));
        const auto nx = hn::Div(hyperboloid ? x : hn::Neg(x), W);
        const auto ny = hn::Div(hyperboloid ? y : hn::Neg(y), W);
        const auto nz = hn::Div(hn::Neg(qz), W);
        hn::Store(nx, d, b.normal[0] + i);
        hn::Store(ny, d, b.normal[1] + i);
        hn::Store(nz, d, b.normal[2] + i);
        hn::Store(hn::Div(hn::Load(d, b.ring_area + i), hn::Abs(nz)), d, b.dA + i);
        hn::Store(hn::Add(O0, x), d, b.pos[0] + i);
        hn::Store(hn::Add(O1, y), d, b.pos[1] + i);
        hn::Store(hn::Add(O2, z), d, b.pos[2] + i);
    }
}

// The phase k z + k rho^2 / (2 Rc), Rc = (z^2 + b^2)/z, in double and
// reduced to [-pi, pi] before it is rounded to float; rho^2 and r^2 of the
// offset (exact in double) rounded to float.
void BeamPhase(const BeamConstants& c, int count, BlockColumns& b) {
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype(dd)> df;
    const auto k = hn::Set(dd, c.k), b2 = hn::Set(dd, c.b2), two = hn::Set(dd, 2.0);
    const auto two_pi = hn::Set(dd, TWO_PI_DOUBLE), inv_two_pi = hn::Set(dd, INV_TWO_PI_DOUBLE);
    const auto Fx = hn::Set(dd, c.F[0]), Fy = hn::Set(dd, c.F[1]), Fz = hn::Set(dd, c.F[2]);
    for (int i = 0; i < count; i += static_cast<int>(hn::Lanes(dd))) {
        const auto dx = hn::Sub(hn::PromoteTo(dd, hn::LoadU(df, b.pos[0] + i)), Fx);
        const auto dy = hn::Sub(hn::PromoteTo(dd, hn::LoadU(df, b.pos[1] + i)), Fy);
        const auto dz = hn::Sub(hn::PromoteTo(dd, hn::LoadU(df, b.pos[2] + i)), Fz);
        const auto rho2 = hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy));
        const auto zz = hn::Mul(dz, dz);
        const auto bend = hn::Div(hn::Mul(rho2, dz), hn::Mul(two, hn::Add(zz, b2)));
        const auto phase = hn::Mul(k, hn::Add(dz, bend));
        const auto turns = hn::Round(hn::Mul(phase, inv_two_pi));
        const auto reduced = hn::Sub(phase, hn::Mul(turns, two_pi));
        hn::StoreU(hn::DemoteTo(df, reduced), df, b.phase + i);
        hn::StoreU(hn::DemoteTo(df, rho2), df, b.rho2 + i);
        hn::StoreU(hn::DemoteTo(df, hn::Add(rho2, zz)), df, b.r2 + i);
    }
}

// Field E = U e, r^ x E = U g of the beam at each point (see BeamConstants);
// with `currents` J = (2 U dA / eta0) n^ x g and M = 0 first; then the
// reaction U (e . J - g . M / eta0).
void BeamColumns(const BeamConstants& c, BlockColumns& b, int count, bool currents) {
    BeamPhase(c, count, b);
    const hn::ScalableTag<float> d;
    const auto Fx = hn::Set(d, c.F[0]), Fy = hn::Set(d, c.F[1]), Fz = hn::Set(d, c.F[2]);
    const auto inv_b = hn::Set(d, c.inv_b), k_over_2b = hn::Set(d, c.k_over_2b), Cn = hn::Set(d, c.Cn);
    const auto one = hn::Set(d, 1.0f), two = hn::Set(d, 2.0f), eta0 = hn::Set(d, ETA0);
    const auto zero = hn::Zero(d);
    for (int i = 0; i < count; i += static_cast<int>(hn::Lanes(d))) {
        const auto x = hn::Sub(hn::Load(d, b.pos[0] + i), Fx);
        const auto y = hn::Sub(hn::Load(d, b.pos[1] + i), Fy);
        const auto z = hn::Sub(hn::Load(d, b.pos[2] + i), Fz);
        const auto u = hn::Mul(z, inv_b);
        const auto D = hn::Add(one, hn::Mul(u, u));  // (w / w0)^2
        const auto a = hn::Div(hn::Mul(hn::Load(d, b.rho2 + i), k_over_2b), D);
        const auto r = hn::Sqrt(hn::Load(d, b.r2 + i));
        const auto inv_r = hn::Div(one, r);
        const auto amp = hn::Div(hn::Mul(hn::Mul(hn::Add(one, hn::Mul(z, inv_r)), Cn), hn::Exp(d, hn::Neg(a))), D);
        const auto ph = hn::Load(d, b.phase + i);
        const auto cs = hn::Cos(d, ph);
        const auto sn = hn::Sin(d, ph);
        // U = -j amp (1 + j u) (c - j s)
        const auto Ur = hn::Mul(amp, hn::Sub(hn::Mul(u, cs), sn));
        const auto Ui = hn::Neg(hn::Mul(amp, hn::Add(cs, hn::Mul(u, sn))));

        const auto q = hn::Div(one, hn::Mul(r, hn::Add(r, z)));
        const auto xyq = hn::Neg(hn::Mul(hn::Mul(x, y), q));
        const auto e0 = hn::Sub(one, hn::Mul(hn::Mul(x, x), q));
        const auto e1 = xyq;
        const auto e2 = hn::Neg(hn::Mul(x, inv_r));
        const auto g0 = xyq;
        const auto g1 = hn::Sub(one, hn::Mul(hn::Mul(y, y), q));
        const auto g2 = hn::Neg(hn::Mul(y, inv_r));

        hn::Vec<decltype(d)> J[6], M[6];
        if (currents) {
            const auto n0 = hn::Load(d, b.normal[0] + i);
            const auto n1 = hn::Load(d, b.normal[1] + i);
            const auto n2 = hn::Load(d, b.normal[2] + i);
            const auto v0 = hn::Sub(hn::Mul(n1, g2), hn::Mul(n2, g1));
            const auto v1 = hn::Sub(hn::Mul(n2, g0), hn::Mul(n0, g2));
            const auto v2 = hn::Sub(hn::Mul(n0, g1), hn::Mul(n1, g0));
            const auto scale = hn::Div(hn::Mul(two, hn::Load(d, b.dA + i)), eta0);
            const auto cr = hn::Mul(Ur, scale);
            const auto ci = hn::Mul(Ui, scale);
            J[0] = hn::Mul(cr, v0);
            J[1] = hn::Mul(ci, v0);
            J[2] = hn::Mul(cr, v1);
            J[3] = hn::Mul(ci, v1);
            J[4] = hn::Mul(cr, v2);
            J[5] = hn::Mul(ci, v2);
            for (int w = 0; w < 6; ++w) {
                M[w] = zero;
                hn::Store(J[w], d, b.J[w] + i);
                hn::Store(zero, d, b.M[w] + i);
            }
        } else {
            for (int w = 0; w < 6; ++w) {
                J[w] = hn::Load(d, b.J[w] + i);
                M[w] = hn::Load(d, b.M[w] + i);
            }
        }
        const auto eJr = hn::Add(hn::Add(hn::Mul(e0, J[0]), hn::Mul(e1, J[2])), hn::Mul(e2, J[4]));
        const auto eJi = hn::Add(hn::Add(hn::Mul(e0, J[1]), hn::Mul(e1, J[3])), hn::Mul(e2, J[5]));
        const auto gMr = hn::Add(hn::Add(hn::Mul(g0, M[0]), hn::Mul(g1, M[2])), hn::Mul(g2, M[4]));
        const auto gMi = hn::Add(hn::Add(hn::Mul(g0, M[1]), hn::Mul(g1, M[3])), hn::Mul(g2, M[5]));
        const auto wr = hn::Sub(eJr, hn::Div(gMr, eta0));
        const auto wi = hn::Sub(eJi, hn::Div(gMi, eta0));
        hn::Store(hn::Sub(hn::Mul(Ur, wr), hn::Mul(Ui, wi)), d, b.term[0] + i);
        hn::Store(hn::Add(hn::Mul(Ur, wi), hn::Mul(Ui, wr)), d, b.term[1] + i);
    }
}

// The block's columns into records: four records at a time, each group
// of four words transposed from four columns with 128-bit vectors and
// stored whole.  The last group (words 16-18) is stored with a fourth lane
// that lands on the next record's first word, which is written after it;
// the block's last record therefore goes one word at a time.
void RecordsFromColumns(const float* const* c, int count, float* out) {
    int n = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::FixedTag<float, 4> d;
    for (; n + 4 < count; n += 4) {
        hn::Vec<decltype(d)> rec[4][5];
        for (int g = 0; g < 5; ++g) {
            const auto v0 = hn::LoadU(d, c[4 * g] + n);
            const auto v1 = hn::LoadU(d, c[4 * g + 1] + n);
            const auto v2 = hn::LoadU(d, c[4 * g + 2] + n);
            const auto v3 = g < 4 ? hn::LoadU(d, c[4 * g + 3] + n) : v2;
            const auto t0 = hn::InterleaveLower(d, v0, v1);
            const auto t1 = hn::InterleaveLower(d, v2, v3);
            const auto t2 = hn::InterleaveUpper(d, v0, v1);
            const auto t3 = hn::InterleaveUpper(d, v2, v3);
            rec[0][g] = hn::ConcatLowerLower(d, t1, t0);
            rec[1][g] = hn::ConcatUpperUpper(d, t1, t0);
            rec[2][g] = hn::ConcatLowerLower(d, t3, t2);
            rec[3][g] = hn::ConcatUpperUpper(d, t3, t2);
        }
        for (int l = 0; l < 4; ++l) {
            float* r = out + static_cast<std::ptrdiff_t>(n + l) * RECORD_WORDS;
            for (int g = 0; g < 5; ++g) hn::StoreU(rec[l][g], d, r + 4 * g);
        }
    }
#endif
    for (; n < count; ++n)
        for (int w = 0; w < RECORD_WORDS; ++w) out[static_cast<std::ptrdiff_t>(n) * RECORD_WORDS + w] = c[w][n];
}

const char* TargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace vantorel_kernels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include <math.h>
#include <algorithm>
#include <cmath>

namespace vantorel_kernels {
HWY_EXPORT(SampleColumns);
HWY_EXPORT(BeamColumns);
HWY_EXPORT(TargetName);
HWY_EXPORT(RecordsFromColumns);
}  // namespace vantorel_kernels

namespace {

// sin and cos of a float; glibc's sincosf gives the bits of its sinf and
// cosf in one call.
void sin_cos(float x, float& s, float& c) {
#if defined(__GLIBC__)
    ::sincosf(x, &s, &c);
#else
    s = std::sin(x);
    c = std::cos(x);
#endif
}

// Lanes past `count` up to the next whole vector of the widest target.
void clear_tail(float* column, int count) {
    const int end = std::min(BlockColumns::N, (count + 15) / 16 * 16);
    std::fill(column + count, column + end, 0.0f);
}

}  // namespace

SamplingCursor sampling_cursor(const SubreflectorSampling& g, std::int64_t first) {
    const int Nr = ring_count(g);
    SamplingCursor at;
    std::int64_t before = 0;  // points on the rings before ring i
    for (; at.i <= Nr; ++at.i) {
        at.ring = sampling_ring(g, at.i);
        if (first < before + at.ring.Nphi) break;
        before += at.ring.Nphi;
    }
    at.j = static_cast<int>(first - before) + 1;
    return at;
}

void sample_block(const SubreflectorSampling& g, SamplingCursor& at, int count, BlockColumns& b) {
    int i = at.i, j = at.j;
    SamplingRing ring = at.ring;
    for (int n = 0; n < count; ++n) {
        if (j > ring.Nphi) {
            ring = sampling_ring(g, ++i);
            j = 1;
        }
        const float phi = static_cast<float>(j - 1) * ring.dphi;
        b.rho[n] = ring.rho;
        sin_cos(phi, b.sphi[n], b.cphi[n]);
        b.ring_area[n] = ring.area * ring.dphi;
        ++j;
    }
    at = {i, j, ring};
    for (float* column : {b.rho, b.cphi, b.sphi, b.ring_area}) clear_tail(column, count);
    HWY_DYNAMIC_DISPATCH(vantorel_kernels::SampleColumns)(g.As, g.Bs, g.x0, g.y0, g.type, g.O, count, b);
}

BeamConstants beam_constants(const Feed& feed) {
    const float k = feed.k, b = feed.patg.bE;
    BeamConstants c;
    c.k = k;
    c.b2 = static_cast<double>(b) * static_cast<double>(b);
    c.inv_b = 1.0f / b;
    c.k_over_2b = static_cast<float>(static_cast<double>(k) / (2.0 * static_cast<double>(b)));
    c.Cn = feed.patg.Cn;
    c.F = feed.F;
    return c;
}

void beam_block(const BeamConstants& beam, BlockColumns& b, int count, bool currents) {
    HWY_DYNAMIC_DISPATCH(vantorel_kernels::BeamColumns)(beam, b, count, currents);
}

cdouble block_sum(const BlockColumns& b, int count) {
    // Four running sums, point n going to sum n mod 4.
    double re[4] = {0, 0, 0, 0}, im[4] = {0, 0, 0, 0};
    int n = 0;
    for (; n + 4 <= count; n += 4) {
        for (int l = 0; l < 4; ++l) {
            re[l] += static_cast<double>(b.term[0][n + l]);
            im[l] += static_cast<double>(b.term[1][n + l]);
        }
    }
    for (int l = 0; n < count; ++n, ++l) {
        re[l] += static_cast<double>(b.term[0][n]);
        im[l] += static_cast<double>(b.term[1][n]);
    }
    return {(re[0] + re[1]) + (re[2] + re[3]), (im[0] + im[1]) + (im[2] + im[3])};
}

namespace {

// The column of each record word, in record order.
template <class Columns, class Float>
void word_columns(Columns& b, Float* (&c)[RECORD_WORDS]) {
    Float* const all[RECORD_WORDS] = {b.pos[0], b.pos[1], b.pos[2], b.dA,   b.normal[0], b.normal[1], b.normal[2],
                                      b.J[0],   b.J[1],   b.J[2],   b.J[3], b.J[4],      b.J[5],      b.M[0],
                                      b.M[1],   b.M[2],   b.M[3],   b.M[4], b.M[5]};
    std::copy(all, all + RECORD_WORDS, c);
}

}  // namespace

void to_records(const BlockColumns& b, int count, PointRecord* records) {
    const float* c[RECORD_WORDS];
    word_columns(b, c);
    // A record is its 19 floats (pos, dA, normal, then J and M as float pairs).
    HWY_DYNAMIC_DISPATCH(vantorel_kernels::RecordsFromColumns)(c, count, reinterpret_cast<float*>(records));
}

void from_records(const PointRecord* records, int count, BlockColumns& b) {
    for (int n = 0; n < count; ++n) {
        const PointRecord& p = records[n];
        for (int w = 0; w < 3; ++w) {
            b.pos[w][n] = p.pos[w];
            b.normal[w][n] = p.normal[w];
            b.J[2 * w][n] = p.J[w].real();
            b.J[2 * w + 1][n] = p.J[w].imag();
            b.M[2 * w][n] = p.M[w].real();
            b.M[2 * w + 1][n] = p.M[w].imag();
        }
        b.dA[n] = p.dA;
    }
    for (int w = 0; w < 3; ++w) {
        clear_tail(b.pos[w], count);
        clear_tail(b.normal[w], count);
    }
    for (int w = 0; w < 6; ++w) {
        clear_tail(b.J[w], count);
        clear_tail(b.M[w], count);
    }
    clear_tail(b.dA, count);
}

const char* kernel_target() { return HWY_DYNAMIC_DISPATCH(vantorel_kernels::TargetName)(); }

#endif  // HWY_ONCE

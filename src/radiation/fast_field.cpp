#include "radiation/fast_field.h"

#include "analysis/workers.h"
#include "constants.h"

#include "radiation/diffraction_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using cd = std::complex<double>;
constexpr double W0 = 4.0;             // band of the near-field amplitudes, radians per radian

// The workers of in_runs for `count` values.
std::size_t workers_for(std::size_t count, int threads) {
    return std::clamp<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 1, std::max<std::size_t>(count, 1));
}

// fn(worker, begin, end) on [0, count) in `threads` contiguous runs on the
// program's worker pool (analysis/workers.h: a run per worker, the calling
// thread running the first, so that what each value sums does not depend on
// their number).  The workers allocate nothing that outlives them: memory a
// short lived thread frees goes back to the system, and touching it afresh
// for every antenna cost as much as the computation.
template <class Fn>
void in_runs(std::size_t count, int threads, Fn&& fn) {
    if (count == 0) return;
    const std::size_t workers = workers_for(count, threads);
    run_workers(static_cast<std::int64_t>(workers), [&](std::int64_t part) {
        const auto w = static_cast<std::size_t>(part);
        fn(w, count * w / workers, count * (w + 1) / workers);
    });
}

// exp(j x) for the phases here (|x| below 1e9): one reduction to r in
// [-pi/4, pi/4] by whole quarter turns (pi/2 in three parts, Cody and Waite),
// Taylor polynomials of r, and the quadrant choosing and signing them; the
// pair kernel's sine and cosine, without the library call.
cd expj(double x) {
    const double n = std::nearbyint(x * 0.63661977236758134308);
    double r = x - n * 1.570796325802803;
    r -= n * 9.920935791635221e-10;
    r -= n * 5.170182981794105e-19;
    const double r2 = r * r;
    double ps = -1.0 / 1307674368000.0;
    ps = ps * r2 + 1.0 / 6227020800.0;
    ps = ps * r2 - 1.0 / 39916800.0;
    ps = ps * r2 + 1.0 / 362880.0;
    ps = ps * r2 - 1.0 / 5040.0;
    ps = ps * r2 + 1.0 / 120.0;
    ps = ps * r2 - 1.0 / 6.0;
    const double sr = r + ps * r2 * r;
    double pc = 1.0 / 20922789888000.0;
    pc = pc * r2 - 1.0 / 87178291200.0;
    pc = pc * r2 + 1.0 / 479001600.0;
    pc = pc * r2 - 1.0 / 3628800.0;
    pc = pc * r2 + 1.0 / 40320.0;
    pc = pc * r2 - 1.0 / 720.0;
    pc = pc * r2 + 1.0 / 24.0;
    pc = pc * r2 - 0.5;
    const double cr = 1.0 + pc * r2;
    switch (static_cast<long long>(n) & 3) {
        case 0:
            return {cr, sr};
        case 1:
            return {-sr, cr};
        case 2:
            return {-cr, -sr};
        default:
            return {sr, -cr};
    }
}

// One cut of the main reflector: the meridian z = u^2 / (4 FM) in the plane
// of the axis x (phi = 0) or y (phi = 90 degrees), at u = rho[i] (increasing).
struct Cut {
    bool along_y = false;
    double FM = 0;
    const std::vector<double>* rho = nullptr;
    double point(std::size_t i, double P[3]) const {
        const double u = (*rho)[i];
        P[0] = along_y ? 0.0 : u;
        P[1] = along_y ? u : 0.0;
        P[2] = u * u / (4.0 * FM);
        return u;
    }
    double in_plane(const double c[3]) const { return along_y ? c[1] : c[0]; }
};

struct Patch {
    double c[3] = {0, 0, 0};
    double r = 0;             // largest distance of an element from c
    double weight = 0;        // elements (for the parents' centres)
    std::uint64_t key = 0;    // quadtree cell (Morton order) at the patch's level
    std::size_t first = 0;    // leaves: elements [first, last) of the cell by cell order;
    std::size_t last = 0;     // parents: children [first, last) of the level below
    double beta0 = 0, h = 0;  // grid beta0 + i h, i < n
    std::size_t n = 0;
    std::vector<cd> F;  // F at the grid, 3 components a point
};

double beta_of(const Cut& cut, const double c[3], double u, double z) {
    return std::atan2(u - cut.in_plane(c), c[2] - z);
}

double distance(const double a[3], const double b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Lagrange interpolation of `order` points on a uniform grid.
struct Lagrange {
    int order = 0;
    std::vector<double> c;  // 1 / prod_{m != j} (j - m)
    explicit Lagrange(int n) : order(n), c(static_cast<std::size_t>(n)) {
        for (int j = 0; j < n; ++j) {
            double p = 1.0;
            for (int m = 0; m < n; ++m)
                if (m != j) p *= j - m;
            c[static_cast<std::size_t>(j)] = 1.0 / p;
        }
    }
    // F of patch p at beta, 3 components, added times `scale` to out.
    void add(const Patch& p, double beta, const cd& scale, cd out[3]) const {
        const double t = (beta - p.beta0) / p.h;
        const long last_start = static_cast<long>(p.n) - order;
        long i0 = static_cast<long>(std::floor(t)) - order / 2 + 1;
        i0 = std::clamp(i0, 0L, last_start);
        const double x = t - static_cast<double>(i0);
        // w_j = c_j prod_{m != j} (x - m), by products from both ends
        double w[16], below = 1.0;
        for (int j = 0; j < order; ++j) {
            w[j] = below * c[static_cast<std::size_t>(j)];
            below *= x - j;
        }
        double above = 1.0;
        for (int j = order - 1; j >= 0; --j) {
            w[j] *= above;
            above *= x - j;
        }
        double re[3] = {0.0, 0.0, 0.0}, im[3] = {0.0, 0.0, 0.0};
        const cd* F = p.F.data() + 3 * static_cast<std::size_t>(i0);
        for (int j = 0; j < order; ++j)
            for (int k = 0; k < 3; ++k) {
                re[k] += w[j] * F[3 * j + k].real();
                im[k] += w[j] * F[3 * j + k].imag();
            }
        for (int k = 0; k < 3; ++k)
            out[k] += cd(scale.real() * re[k] - scale.imag() * im[k], scale.real() * im[k] + scale.imag() * re[k]);
    }
};

// The grid of a patch over the cut (false where the parametrisation fails).
bool make_grid(const Cut& cut, double k, double R_min, const FastFieldAccuracy& a, Patch& p) {
    const std::size_t M = cut.rho->size();
    double P[3];
    const double u0 = cut.point(0, P);
    const double lo = beta_of(cut, p.c, u0, P[2]);
    const double u1 = cut.point(M - 1, P);
    const double hi = beta_of(cut, p.c, u1, P[2]);
    const double uc = cut.in_plane(p.c);
    if (!(4.0 * cut.FM * p.c[2] - uc * uc > 1e-9 * cut.FM * cut.FM) || !(hi >= lo)) return false;
    const double W = k * p.r * (1.0 + p.r / R_min) + W0;
    p.h = std::min(PI_DOUBLE / (a.oversampling * W), 0.1);
    // order/2 extra samples at each end where the cut goes on (short of
    // beta = +-pi, where the ray leaves the paraboloid's open end)
    const double m = a.order / 2, edge = PI_DOUBLE - 1e-3;
    const double m_lo = std::min(m, std::floor((lo + edge) / p.h));
    const double m_hi = std::min(m, std::floor((edge - hi) / p.h) - 1.0);
    if (!(m_lo >= 0.0 && m_hi >= 0.0)) return false;
    p.n = static_cast<std::size_t>(std::ceil((hi - lo) / p.h) + 1.0 + m_lo + m_hi);
    p.beta0 = lo - m_lo * p.h;
    return p.n >= static_cast<std::size_t>(a.order) && p.beta0 + static_cast<double>(p.n - 1) * p.h < edge;
}

std::uint64_t interleave(std::uint64_t ix, std::uint64_t iy) {
    std::uint64_t key = 0;
    for (int b = 0; b < 30; ++b) key |= ((ix >> b) & 1u) << (2 * b) | ((iy >> b) & 1u) << (2 * b + 1);
    return key;
}

// The field at the cut's points of the elements of J on one side of the
// cut's plane (those on it once, the others twice: by the symmetry of the
// subreflector and its feed, the mirrored elements add the same Ex and Ez
// there and cancel the rest), without the factor -j k eta / 4 pi:
// out[3 i + c].  False where the parametrisation fails (the caller then sums
// the pairs).
bool cut_field(const DualReflector& d, const CurrentElements& J0, const Cut& cut, const FastFieldAccuracy& a,
               int threads, std::vector<cd>& out) {
    const std::size_t M = cut.rho->size();
    out.assign(3 * M, cd(0.0, 0.0));
    if (J0.size() == 0 || M == 0) return true;
    const double k = 2.0 * PI_DOUBLE / d.wavelength;
    const Lagrange lagrange(a.order);

    // The half, and the box of its projection.
    double extent2 = 0.0;
    for (std::size_t i = 0; i < J0.size(); ++i) extent2 = std::max(extent2, J0.x[i] * J0.x[i] + J0.y[i] * J0.y[i]);
    const double on_plane = 1e-12 * std::sqrt(extent2);
    const std::vector<double>& across = cut.along_y ? J0.x : J0.y;
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = x1, z0 = x0, z1 = x1;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < J0.size(); ++i) {
        if (across[i] < -on_plane) continue;
        ++kept;
        x0 = std::min(x0, J0.x[i]), x1 = std::max(x1, J0.x[i]);
        y0 = std::min(y0, J0.y[i]), y1 = std::max(y1, J0.y[i]);
        z0 = std::min(z0, J0.z[i]), z1 = std::max(z1, J0.z[i]);
    }
    if (kept == 0) return true;
    // Quadtree cells of `leaf` wavelengths at most, in Morton order.
    const double side = std::max({x1 - x0, y1 - y0, 1e-9 * d.wavelength}) * (1.0 + 1e-9);
    int levels = 0;
    while (levels < 24 && side / std::ldexp(1.0, levels) > a.leaf * d.wavelength) ++levels;
    const double cells = std::ldexp(1.0, levels);
    auto cell = [&](double v, double v0) {
        return static_cast<std::uint64_t>(std::clamp(std::floor((v - v0) / side * cells), 0.0, cells - 1.0));
    };
    // Each kept element's cell, row by row (a counting sort keeps the
    // elements' order within a cell), then the cells in Morton order.
    const std::uint64_t row = static_cast<std::uint64_t>(cells);
    std::vector<std::uint64_t> cell_of;
    std::vector<std::size_t> kept_index;
    cell_of.reserve(kept), kept_index.reserve(kept);
    for (std::size_t i = 0; i < J0.size(); ++i)
        if (across[i] >= -on_plane) {
            cell_of.push_back(cell(J0.y[i], y0) * row + cell(J0.x[i], x0));
            kept_index.push_back(i);
        }
    std::vector<std::size_t> slot(kept);  // kept element j at slot[j] of the cell by cell order
    struct Leaf {
        std::uint64_t key;  // Morton
        std::size_t first, last;
    };
    std::vector<Leaf> leaves;
    if (row * row <= 4 * kept + 1024) {
        std::vector<std::size_t> start(row * row + 1, 0);
        for (const std::uint64_t c : cell_of) ++start[c + 1];
        for (std::size_t c = 0; c < row * row; ++c) {
            if (start[c + 1] > 0) leaves.push_back({interleave(c % row, c / row), start[c], start[c] + start[c + 1]});
            start[c + 1] += start[c];
        }
        for (std::size_t j = 0; j < kept; ++j) slot[j] = start[cell_of[j]]++;
    } else {
        std::vector<std::size_t> by(kept);
        for (std::size_t j = 0; j < kept; ++j) by[j] = j;
        std::sort(by.begin(), by.end(), [&](std::size_t p, std::size_t q) {
            return cell_of[p] < cell_of[q] || (cell_of[p] == cell_of[q] && p < q);
        });
        for (std::size_t j = 0; j < kept;) {
            std::size_t e = j;
            while (e < kept && cell_of[by[e]] == cell_of[by[j]]) ++e;
            leaves.push_back({interleave(cell_of[by[j]] % row, cell_of[by[j]] / row), j, e});
            for (std::size_t m = j; m < e; ++m) slot[by[m]] = m;
            j = e;
        }
    }
    std::sort(leaves.begin(), leaves.end(), [](const Leaf& p, const Leaf& q) { return p.key < q.key; });
    // The elements cell by cell; each leaf's columns for the pair kernel
    // are laid out by its worker in scratch of the calling thread (padded
    // to whole vectors with copies of the last position and zero currents,
    // the currents doubled off the plane).
    auto padded = [](std::size_t count) { return (count + PairSources::PAD - 1) / PairSources::PAD * PairSources::PAD; };
    std::vector<std::size_t> perm(kept);  // cell by cell position -> element of J0
    for (std::size_t j = 0; j < kept; ++j) perm[slot[j]] = kept_index[j];

    // The distance from the elements' box to the cut, at least.
    double R_min = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < M; ++i) {
        double P[3];
        cut.point(i, P);
        const double dx = std::max({x0 - P[0], 0.0, P[0] - x1}), dy = std::max({y0 - P[1], 0.0, P[1] - y1}),
                     dz = std::max({z0 - P[2], 0.0, P[2] - z1});
        R_min = std::min(R_min, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    if (!(R_min > 0.0)) return false;

    // Leaves.
    std::vector<Patch> level;
    level.reserve(leaves.size());
    for (const Leaf& leaf : leaves) {
        Patch p;
        p.key = leaf.key, p.first = leaf.first, p.last = leaf.last;
        p.weight = static_cast<double>(leaf.last - leaf.first);
        for (std::size_t j = leaf.first; j < leaf.last; ++j)
            p.c[0] += J0.x[perm[j]], p.c[1] += J0.y[perm[j]], p.c[2] += J0.z[perm[j]];
        for (double& v : p.c) v /= p.weight;
        for (std::size_t j = leaf.first; j < leaf.last; ++j) {
            const double q[3] = {J0.x[perm[j]], J0.y[perm[j]], J0.z[perm[j]]};
            p.r = std::max(p.r, distance(q, p.c));
        }
        if (!make_grid(cut, k, R_min, a, p)) return false;
        level.push_back(std::move(p));
    }
    // Each worker's scratch and every patch's samples allocated here, by the
    // calling thread (see in_runs).
    struct Scratch {
        std::vector<double> pu, zero, pz, R, to_centre, E;
        PairSources s;
    };
    std::size_t most = 0, most_sources = 0;
    for (Patch& p : level)
        p.F.resize(3 * p.n), most = std::max(most, p.n), most_sources = std::max(most_sources, p.last - p.first);
    std::vector<Scratch> scratch(workers_for(level.size(), threads));
    for (Scratch& w : scratch) {
        for (auto* col : {&w.s.x, &w.s.y, &w.s.z}) col->resize(padded(most_sources));
        for (auto& col : w.s.J) col.resize(padded(most_sources));
        w.pu.resize(most), w.zero.assign(most, 0.0), w.pz.resize(most), w.R.resize(most);
        w.to_centre.resize(2 * most), w.E.resize(6 * most);
    }
    bool ok = true;
    std::vector<char> failed(level.size(), 0);
    in_runs(level.size(), threads, [&](std::size_t worker, std::size_t b, std::size_t e) {
        auto& [pu, zero, pz, R, to_centre, E, s] = scratch[worker];
        for (std::size_t l = b; l < e; ++l) {
            Patch& p = level[l];
            if (!cut_points(cut.FM, cut.in_plane(p.c), cut.along_y ? p.c[0] : p.c[1], p.c[2], p.beta0, p.h, p.n, k,
                            pu.data(), pz.data(), R.data(), to_centre.data())) {
                failed[l] = 1;
                continue;
            }
            const double* px = cut.along_y ? zero.data() : pu.data();
            const double* py = cut.along_y ? pu.data() : zero.data();
            const std::size_t count = p.last - p.first, columns = padded(count);
            for (std::size_t m = 0; m < columns; ++m) {
                const std::size_t i = perm[p.first + std::min(m, count - 1)];
                s.x[m] = J0.x[i], s.y[m] = J0.y[i], s.z[m] = J0.z[i];
                const double w = m >= count ? 0.0 : across[i] > on_plane ? 2.0 : 1.0;
                const cd c[3] = {w * J0.Jx[i], w * J0.Jy[i], w * J0.Jz[i]};
                for (int q = 0; q < 3; ++q) s.J[2 * q][m] = c[q].real(), s.J[2 * q + 1][m] = c[q].imag();
            }
            s.count = count;
            near_field_pairs_columns(s, 0, columns, k, px, py, pz.data(), p.n, E.data());
            for (std::size_t i = 0; i < p.n; ++i) {
                const double tr = to_centre[2 * i], ti = to_centre[2 * i + 1];
                for (int c = 0; c < 3; ++c) {
                    const double er = E[6 * i + 2 * c], ei = E[6 * i + 2 * c + 1];
                    p.F[3 * i + c] = cd(er * tr - ei * ti, er * ti + ei * tr);
                }
            }
        }
    });
    for (const char f : failed) ok = ok && !f;
    if (!ok) return false;

    // Parents, level by level, while a parent's grid is coarser than the cut.
    while (level.size() > 1) {
        std::vector<Patch> up;
        for (std::size_t i = 0; i < level.size();) {
            std::size_t e = i;
            const std::uint64_t key = level[i].key >> 2;
            while (e < level.size() && (level[e].key >> 2) == key) ++e;
            Patch p;
            p.key = key, p.first = i, p.last = e;
            for (std::size_t j = i; j < e; ++j) {
                p.weight += level[j].weight;
                for (int c = 0; c < 3; ++c) p.c[c] += level[j].weight * level[j].c[c];
            }
            for (double& v : p.c) v /= p.weight;
            for (std::size_t j = i; j < e; ++j) p.r = std::max(p.r, distance(level[j].c, p.c) + level[j].r);
            if (!make_grid(cut, k, R_min, a, p)) return false;
            up.push_back(std::move(p));
            i = e;
        }
        std::size_t largest = 0;
        for (const Patch& p : up) largest = std::max(largest, p.n);
        if (largest > M) break;
        std::vector<char> bad(up.size(), 0);
        for (Patch& p : up) p.F.assign(3 * p.n, cd(0.0, 0.0));
        std::vector<std::vector<double>> work(workers_for(up.size(), threads), std::vector<double>(9 * largest));
        in_runs(up.size(), threads, [&](std::size_t worker, std::size_t b, std::size_t e) {
            double* pu = work[worker].data();
            double *pz = pu + largest, *Rp = pz + largest, *contribution = Rp + largest;
            for (std::size_t l = b; l < e; ++l) {
                Patch& p = up[l];
                if (!cut_points(cut.FM, cut.in_plane(p.c), cut.along_y ? p.c[0] : p.c[1], p.c[2], p.beta0, p.h, p.n,
                                k, pu, pz, Rp, nullptr))
                    bad[l] = 1;
                if (bad[l]) continue;
                double* F = reinterpret_cast<double*>(p.F.data());
                for (std::size_t j = p.first; j < p.last; ++j) {
                    const Patch& ch = level[j];
                    SampledPatch s;
                    s.F = reinterpret_cast<const double*>(ch.F.data());
                    s.n = ch.n, s.beta0 = ch.beta0, s.h = ch.h;
                    s.uc = cut.in_plane(ch.c), s.vc = cut.along_y ? ch.c[0] : ch.c[1], s.zc = ch.c[2];
                    interpolate_patch(s, a.order, lagrange.c.data(), k, pu, pz, Rp, p.n, contribution);
                    for (std::size_t m = 0; m < 6 * p.n; ++m) F[m] += contribution[m];
                }
            }
        });
        for (const char f : bad) ok = ok && !f;
        if (!ok) return false;
        level = std::move(up);
    }

    // The cut's points from the top patches.
    in_runs(M, threads, [&](std::size_t, std::size_t b, std::size_t e) {
        for (std::size_t i = b; i < e; ++i) {
            double P[3];
            const double u = cut.point(i, P);
            cd* o = &out[3 * i];
            for (const Patch& p : level) {
                const double R = distance(P, p.c);
                lagrange.add(p, beta_of(cut, p.c, u, P[2]), expj(-k * R) / R, o);
            }
        }
    });
    return true;
}

}  // namespace

void radiate_to_main_fast(const DualReflector& d, const CurrentElements& J, int threads, MainReflectorField& f,
                          const FastFieldAccuracy& a) {
    const std::size_t n = f.rho.size();
    const double k = 2.0 * PI_DOUBLE / d.wavelength;
    const cd factor(0.0, -k * ETA_DOUBLE / (4.0 * PI_DOUBLE));
    const bool usable = a.order >= 2 && a.order <= 16 && a.order % 2 == 0 && a.oversampling >= 1.0 && a.leaf > 0.0 &&
                        std::is_sorted(f.rho.begin(), f.rho.end()) && (n == 0 || f.rho[0] >= 0.0);
    std::vector<cd> out;
    for (int cut = 0; cut < 2; ++cut) {
        const Cut c{cut == 1, d.FM, &f.rho};
        if (!usable || !cut_field(d, J, c, a, threads, out)) {
            // the pair sum for this cut
            MainReflectorField g = f;
            radiate_to_main(d, J, threads, g);
            if (cut == 0)
                for (int i = 0; i < 3; ++i) f.E0[i] = g.E0[i];
            else
                for (int i = 0; i < 3; ++i) f.E90[i] = g.E90[i];
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (cut == 0) {
                f.E0[0][i] = factor * out[3 * i], f.E0[1][i] = 0.0, f.E0[2][i] = factor * out[3 * i + 2];
            } else {
                f.E90[0][i] = factor * out[3 * i], f.E90[1][i] = 0.0, f.E90[2][i] = 0.0;
            }
        }
    }
}

double fast_field_work(const DualReflector& d, const DiffractionSampling& s, const FastFieldAccuracy& a) {
    // A rim seen within 20 degrees of the open end may leave no room for the
    // grids (the subreflector sees it about as the focus does): the pairs.
    if (!(2.0 * std::atan(d.DM / (4.0 * d.FM)) < 160.0 * RAD_PER_DEG_DOUBLE)) return diffraction_pairs(d, s);
    // The sampling's own counts: the subreflector's elements, and the main
    // reflector's radii on its two cuts.
    const SamplingCounts counts = sampling_counts(d, s);
    const double elements = counts.sub_points;
    const double W = 2.0 * PI_DOUBLE * a.leaf / std::sqrt(2.0) + W0;
    const double leaf_grid = a.oversampling * W + a.order + 1.0;  // a span of pi at most
    const double points = 2.0 * counts.main_radii();
    return elements * leaf_grid + points * (a.order + 100.0);
}

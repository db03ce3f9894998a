// The subreflector's diffraction by physical optics (radiation/diffraction.h).
//
// DiffractionPairs/<workers>: the near-field pair kernel alone, the currents
//   of a 100-wavelength Cassegrain subreflector against 256 points of a main
//   reflector: pairs (current element, field point) computed per second per
//   worker.
// DiffractionAntenna/sub_wl/workers: the programs' whole computation of one
//   antenna, a sub_wl-wavelength subreflector on a main reflector ten times
//   across (100/1,000, 200/2,000, 400/4,000; the typical Cassegrain's f/D
//   0.507 and TE 20 degrees, 12 dB edge taper): currents, the field on the
//   two cuts by patches and interpolation (fast_field.h), GO at the main
//   reflector, gain.  cpu_s is the processor time of all workers, wall_s the
//   real time, pair_eq/s the pairs the pair sum would compute for it per
//   second of real time.
// DiffractionPairSum/<workers>: the pair sum the tests hold it against, at
//   100/1,000.
// DiffractionFeed/table: the programs' computation at 100/1,000 with two
//   workers fed by the Gaussian (table 0) and by the same Gaussian as a
//   table of 0.25-degree samples (table 1, feed_patterns.h); the table may
//   cost at most 10 % more.
// pairs/s/worker divides a worker's pairs by its processor time (the
// calling thread runs the first worker), so that other programs sharing
// the processors do not lower it; the Time column is the wall time.  The
// label names the instruction set the pair kernels run on.  Run with
// --benchmark_repetitions=5 for the medians (scripts/bench does).
#include "radiation/diffraction.h"
#include "radiation/diffraction_kernels.h"
#include "radiation/fast_field.h"
#include "radiation/feed_files.h"
#include "radiation/feed_patterns.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Processor time of the calling thread, seconds.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

DualReflector antenna_100_on_1000() {
    DualReflector d;
    d.DM = 10.0;
    d.FM = 5.073518;
    d.DS = 1.0;
    d.TE = 20.0 * std::numbers::pi / 180.0;
    d.wavelength = 0.01;
    d.q = (1.2 * std::log(10.0) + 4.0 * std::log(std::cos(d.TE / 2.0))) / (1.0 - std::cos(d.TE));
    return d;
}

void DiffractionPairs(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    const DualReflector d = antenna_100_on_1000();
    const CurrentElements J = physical_optics_currents(d, 0.25);
    PairSources s;
    s.count = J.size();
    const std::size_t n = (J.size() + PairSources::PAD - 1) / PairSources::PAD * PairSources::PAD;
    s.x.assign(n, J.x.back()), s.y.assign(n, J.y.back()), s.z.assign(n, J.z.back());
    for (auto& c : s.J) c.assign(n, 0.0);
    for (std::size_t i = 0; i < J.size(); ++i) {
        s.x[i] = J.x[i], s.y[i] = J.y[i], s.z[i] = J.z[i];
        const std::complex<double> c[3] = {J.Jx[i], J.Jy[i], J.Jz[i]};
        for (int k = 0; k < 3; ++k) s.J[2 * k][i] = c[k].real(), s.J[2 * k + 1][i] = c[k].imag();
    }
    const std::size_t points = 256;
    std::vector<double> px(points), py(points, 0.0), pz(points), out(points * 6);
    for (std::size_t i = 0; i < points; ++i) {
        px[i] = d.DS / 2.0 + (d.DM - d.DS) / 2.0 * (i + 0.5) / points;
        pz[i] = px[i] * px[i] / (4.0 * d.FM);
    }
    const double k = 2.0 * std::numbers::pi / d.wavelength;
    double cpu = 0.0;
    for (auto _ : state) {
        const double t0 = thread_seconds();
        near_field_pairs(s, k, px.data(), py.data(), pz.data(), points, out.data(), workers);
        cpu += thread_seconds() - t0;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(pair_kernel_target());
    const double pairs = static_cast<double>(J.size() * points) * static_cast<double>(state.iterations());
    state.counters["pairs/s/worker"] = pairs / workers / cpu;
}
BENCHMARK(DiffractionPairs)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The typical Cassegrain scaled to a `sub`-wavelength subreflector on a main
// reflector ten times its diameter.
DualReflector antenna_scaled(double sub) {
    DualReflector d = antenna_100_on_1000();
    const double scale = sub / 100.0;
    d.DM *= scale, d.FM *= scale, d.DS *= scale;
    return d;
}

double process_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The programs' path for one antenna (currents, the field on the main
// reflector by patches and interpolation, GO at the main reflector, gain):
// the Time column is the wall time, cpu_s the processor time of all the
// workers, pair_eq/s the pairs the pair sum would compute for the same
// result per second of wall time.
void DiffractionAntenna(benchmark::State& state) {
    const DualReflector d = antenna_scaled(static_cast<double>(state.range(0)));
    const int workers = static_cast<int>(state.range(1));
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        const double c0 = process_seconds();
        const auto t0 = std::chrono::steady_clock::now();
        const DiffractionResult r = diffraction_gain(d, DiffractionSampling{}, workers);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += process_seconds() - c0;
        benchmark::DoNotOptimize(r.gain);
    }
    const double n = static_cast<double>(state.iterations());
    state.SetLabel(pair_kernel_target());
    state.counters["cpu_s"] = cpu / n;
    state.counters["wall_s"] = wall / n;
    state.counters["pair_eq/s"] = diffraction_pairs(d, DiffractionSampling{}) * n / wall;
    state.counters["work"] = fast_field_work(d, DiffractionSampling{});
}
BENCHMARK(DiffractionAntenna)
    ->ArgNames({"sub_wl", "workers"})
    ->Args({100, 1})
    ->Args({100, 2})
    ->Args({200, 2})
    ->Args({400, 2})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The same antenna fed by its Gaussian written as a table.
void DiffractionFeed(benchmark::State& state) {
    DualReflector d = antenna_scaled(100.0);
    if (state.range(0) == 1) {
        std::vector<double> angle;
        std::vector<std::complex<double>> A;
        for (int i = 0; i <= 720; ++i) {
            const double t = 0.25 * i * std::numbers::pi / 180.0;
            angle.push_back(0.25 * i);
            A.emplace_back((1 + std::cos(t)) / 2 * std::exp(-d.q * (1 - std::cos(t)) / 2));
        }
        const FeedFile file = feed_from_arrays(angle, A, A, "table");
        d.pattern = std::make_shared<const FeedPattern>(sampled_pattern(file.feed));
        d.pattern_power = sampled_whole_power(file.feed);
    }
    double wall = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const DiffractionResult r = diffraction_gain(d, DiffractionSampling{}, 2);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(r.gain);
    }
    state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
}
BENCHMARK(DiffractionFeed)->ArgNames({"table"})->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The pair sum it replaces, at 100 wavelengths on 1,000 (the reference of
// the tests): pairs/s/worker as DiffractionPairs.
void DiffractionPairSum(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    const DualReflector d = antenna_100_on_1000();
    const CurrentElements J = physical_optics_currents(d, 0.25);
    double pairs = 0.0, cpu = 0.0;
    for (auto _ : state) {
        MainReflectorField f = main_reflector_radii(d, DiffractionSampling{});
        const double c0 = process_seconds();
        radiate_to_main(d, J, workers, f);
        cpu += process_seconds() - c0;
        pairs += static_cast<double>(J.size()) * 2.0 * static_cast<double>(f.rho.size());
        benchmark::DoNotOptimize(f.E0[0].data());
    }
    state.SetLabel(pair_kernel_target());
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["pairs/s/worker"] = pairs / 2.0 / cpu;  // the symmetry computes half of them
}
BENCHMARK(DiffractionPairSum)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The subreflector's diffraction by physical optics (radiation/diffraction.h).
//
// DiffractionPairs/<workers>: the near-field pair kernel alone, the currents
//   of a 100-wavelength Cassegrain subreflector against 256 points of a main
//   reflector: pairs (current element, field point) computed per second per
//   worker.
// DiffractionAntenna/<workers>: the whole computation of one antenna, a
//   100-wavelength subreflector on a 1,000-wavelength main reflector (the
//   typical Cassegrain's f/D 0.507 and TE 20 degrees, 12 dB edge taper):
//   currents, the two cuts, GO at the main reflector, gain.  Its pairs
//   count every current element against every field point of the two cuts
//   (the symmetry computes half of them); the wall time is the real time.
// pairs/s/worker divides a worker's pairs by its processor time (the
// calling thread runs the first worker), so that other programs sharing
// the processors do not lower it; the Time column is the wall time.  The
// label names the instruction set the pair kernels run on.  Run with
// --benchmark_repetitions=5 for the medians (scripts/bench does).
#include "radiation/diffraction.h"
#include "radiation/diffraction_kernels.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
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

void DiffractionAntenna(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    const DualReflector d = antenna_100_on_1000();
    double pairs = 0.0, cpu = 0.0;
    for (auto _ : state) {
        const double t0 = thread_seconds();
        const DiffractionResult r = diffraction_gain(d, DiffractionSampling{}, workers);
        cpu += thread_seconds() - t0;
        pairs += r.pairs;
        benchmark::DoNotOptimize(r.gain);
    }
    state.SetLabel(pair_kernel_target());
    state.counters["pairs"] = pairs / static_cast<double>(state.iterations());
    state.counters["pairs/s/worker"] = pairs / workers / cpu;
}
BENCHMARK(DiffractionAntenna)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

// The far-field pattern of the typical Cassegrain (feed angle 20 degrees,
// subreflector 0.2317 of the main diameter) with a 10 dB edge taper.
//
//   Pattern/<wavelengths>   a full pattern: gain, half-power beamwidth,
//                           first null and sidelobe, and the samples from 0
//                           out to the fifth null in steps of at most a
//                           twentieth of the beamwidth (what the report
//                           writes per analysis row)
//   Features/<wavelengths>  the same without the samples (a geometry row
//                           with --frequency)
//   LargeApertureSidelobe   the first sidelobe in the large-aperture limit
//                           (the geometry tables' sidelobe column)
// patterns/s is the counter to read; samples is the number of CSV samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "radiation/aperture.h"

namespace {

ApertureAntenna typical(double wavelengths) {
    const double TE = 20 * std::numbers::pi / 180, taper_dB = 10, s = std::sin(TE / 2);
    double q = (taper_dB / 10 * std::log(10.0) + 4 * std::log(std::cos(TE / 2))) / (2 * s * s);
    return {.q = q, .TE = TE, .DS_DM = 0.23173, .DM_wavelengths = wavelengths};
}

void Pattern(benchmark::State& state) {
    ApertureAntenna a = typical(static_cast<double>(state.range(0)));
    size_t samples = 0;
    for (auto _ : state) {
        AntennaPattern p = antenna_pattern(a, true);
        samples = p.angle_deg.size();
        benchmark::DoNotOptimize(p);
    }
    state.counters["patterns/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(Pattern)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void Features(benchmark::State& state) {
    ApertureAntenna a = typical(static_cast<double>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(antenna_pattern(a, false));
    state.counters["patterns/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Features)->Arg(1000)->Unit(benchmark::kMillisecond);

void LargeApertureSidelobe(benchmark::State& state) {
    ApertureAntenna a = typical(0);
    for (auto _ : state) benchmark::DoNotOptimize(large_aperture_sidelobe_dB(a));
    state.counters["patterns/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(LargeApertureSidelobe)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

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
//   PatternWithDiffraction  what the Python module's pattern(...,
//                           diffraction=True, threads=1) computes for the
//                           typical Cassegrain's case-6 design DM 12 m,
//                           FM 4.856296 m, DS 2.4 m, TE 20 degrees at 2.5 GHz
//                           (a 20-wavelength subreflector on a 100-wavelength
//                           main), 12 dB edge taper: the aperture pattern with
//                           its samples and the subreflector by physical
//                           optics on one worker.  One untimed call first, as
//                           scripts/bench's Python timing makes; gain_po_dBi
//                           is the figure the two must share.  /1 as said,
//                           /0 the same without the diffraction.
// patterns/s is the counter to read; samples is the number of CSV samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "analysis/step.h"
#include "constants.h"
#include "geometry/solvers.h"
#include "geometry/vary.h"
#include "radiation/antenna.h"
#include "radiation/aperture.h"
#include "radiation/feed_choice.h"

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

// The design as vantorel.design("none", 6, "cassegrain", "DS", [2.4], DM=12,
// FM=4.856296, TE=20) solves it, analysed as vantorel.pattern builds the
// antenna (lengths in metres, the wavelength c'/f in double precision).
void PatternWithDiffraction(benchmark::State& state) {
    const double f_GHz = 2.5;
    DesignSet d;
    d.T = -1.0f, d.DM = 12.0f, d.FM = 4.856296f, d.DS = 2.4f;
    set_feed_angle(d, 20.0f, false);
    DRGEON6(d.T, d.DM, d.FM, d.DS, d.TE, d.LM, d.LS, d.A, d.FS);
    const Antenna a{.DM = d.DM,
                    .FM = d.FM,
                    .DS = d.DS,
                    .TE = d.TE,
                    .gregorian = ellipsoid_subreflector(d.FS, d.A),
                    .wavelength = static_cast<double>(C_LIGHT) / f_GHz,
                    .feed = GaussianFeedPattern{feed_exponent(FeedChoice{.taper_dB = 12}, d.TE)}};
    // vantorel.pattern's options: the samples out to 20 degrees for the
    // sidelobe envelope (a 100-wavelength main reflector has one).
    const RadiateOptions options{
        .samples = true,
        .envelope = true,
        .diffraction = state.range(0) == 1,
        .po_within_size = po_within_size(electrical_size(d.DS, 1.0f, static_cast<float>(f_GHz))),
        .threads = 1};
    Radiation r = radiate(a, options);  // untimed
    for (auto _ : state) {
        r = radiate(a, options);
        benchmark::DoNotOptimize(r);
    }
    state.counters["gain_po_dBi"] = r.po.gain_dBi;
    state.counters["computed"] = r.po.status == DiffractionStatus::computed;
}
BENCHMARK(PatternWithDiffraction)->Arg(1)->Arg(0)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// One return-loss analysis step through the real scratch file on a
// Cassegrain subreflector of 10, 100 and 400 wavelengths.
//
// Per size:
//   points     sample points of the step
//   points/s   sample points per second through the whole step
//   file/mem   time of the step over the time of the same kernels over the
//              same blocks with the records held in an array in memory
//              (measured in the same iteration, so both see the same load)
//   err        |Gamma - Gamma_double| / |Gamma_double|, Gamma_double being
//              the same sample points, feed and currents evaluated in double
//              precision by the plain formulas of the feed model
//
// Step/<size>/<workers> is the program's own path: sampling, currents and
// coupling in one pass per block with the vector block kernels, on 1 or 2
// workers.  StepPlain/<size> is the yardstick and is kept as it was: the
// sampling through sample_subreflector, then the currents and the coupling
// as two more passes over the file, the feed field through RGAPAN (angles,
// unit vectors, frame change) at every point in scalar float.  At the end a
// summary gives per size and worker count the points per second, the ratio
// to StepPlain, file/mem and err, and the time per point at 400 wavelengths
// over that at 100 (from the medians when there are repetitions).
#include "analysis/block_kernels.h"
#include "analysis/feed.h"
#include "analysis/fused_step.h"
#include "analysis/reference/coupling.h"
#include "analysis/reference/currents.h"
#include "analysis/reference/sampling.h"
#include "analysis/reference/scratch_records.h"
#include "analysis/scratch.h"
#include "analysis/subreflector.h"
#include "analysis/workers.h"
#include "constants.h"
#include "reference_design.h"
#include "temp_dir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using cdouble = std::complex<double>;
constexpr float FEET = 0.3048f;

// The reference Cassegrain in feet (subreflector 2.317 ft across), with its
// feed of 40 degrees at 10 dB.
constexpr ReferenceDesign D = CASSEGRAIN_REFERENCE;
constexpr float DM = D.DM, FM = D.FM, TE = D.TE_deg * DEG_TO_RAD, LS = D.LS, DS = D.DS;
constexpr float BW = REFERENCE_BEAMWIDTH_DEG, LEVEL = REFERENCE_LEVEL_DB;

// The frequency at which the subreflector is `size` wavelengths across, as
// the analysis step computes the electrical size (never just above the size, so
// that 100 keeps the finer spacing and 400 is still analysed).
float frequency_for(float size) {
    const float DS_m = DS * FEET;
    float f = C_LIGHT * size / DS_m;
    while (DS_m / (C_LIGHT / f) > size) f = std::nextafter(f, 0.0f);
    return f;
}

// The quantities of one step, computed as the analysis step computes them.
struct Step {
    float k, spacing, As, Bs, DS_m, LS_m;
    Vec3 O, F;
    Feed feed;

    explicit Step(float size) {
        const float f = frequency_for(size);
        k = 2.0f * PI * f / C_LIGHT;
        const float lam = C_LIGHT / f;
        DS_m = DS * FEET;
        LS_m = LS * FEET;
        const float fd_eff = 1.0f / (4.0f * std::tan(TE / 2.0f));
        DURGEO(DM * FEET, DS_m, FM / DM, fd_eff, HYPERBOLOID, As, Bs, O, F);
        spacing = DS_m / lam <= 100.0f ? lam / 4.0f : lam / 2.0f;
        feed = make_feed(k, {BW, LEVEL}, F);
    }
};

// The feed's field on the axis at the subreflector vertex, as the step
// forms the gain; kept so that the call is not optimised away.
float vertex_gain(const Step& s) {
    cfloat Eth, Eph;
    GAUPAN(s.feed, s.LS_m, 0.0f, 0.0f, Eth, Eph);
    return std::norm(Eth);
}

// The yardstick through the scratch file: the sampling one record at a time
// through a block buffer, then the currents and the coupling as
// whole passes with the general feed evaluation.
cfloat plain_file_step(float size, ScratchFile& file) {
    Step s(size);
    scratch_open(file);
    PointWriter out(file);
    HeaderRecord h;
    h.w[0] = sample_subreflector(s.DS_m, s.As, s.Bs, 0.0f, 0.0f, HYPERBOLOID, s.O, s.spacing,
                                 [&](const PointRecord& p) { out.put(p); });
    out.flush();
    h.w[1] = 1;
    write_header(file, h);
    REFGCU(s.feed, BLOCKN, 0.0f, file, FeedEvaluation::general);
    benchmark::DoNotOptimize(vertex_gain(s));
    const cfloat gamma = POWCOG(file, s.feed, {}, FeedEvaluation::general);
    return gamma;
}

// The yardstick's physics on records held in memory.
cfloat plain_memory_step(float size, std::vector<PointRecord>& points) {
    Step s(size);
    points.clear();
    sample_subreflector(s.DS_m, s.As, s.Bs, 0.0f, 0.0f, HYPERBOLOID, s.O, s.spacing,
                        [&](const PointRecord& p) { points.push_back(p); });
    const int n = static_cast<int>(points.size());
    po_currents(s.feed, BLOCKN, 0.0f, points.data(), n, FeedEvaluation::general);
    benchmark::DoNotOptimize(vertex_gain(s));
    ReactionSum S(0.0f, 0.0f);
    add_reactions(s.feed, {}, points.data(), n, S, FeedEvaluation::general);
    return cfloat(-static_cast<float>(S.imag()) / 2.0f, static_cast<float>(S.real()) / 2.0f);
}

SubreflectorSampling sampling(const Step& s) { return {s.DS_m, s.As, s.Bs, 0.0f, 0.0f, HYPERBOLOID, s.O, s.spacing}; }

// The program's step through the scratch file, as the driver runs it.
cfloat file_step(float size, ScratchFile& file, int workers, StepWorkspace& ws) {
    Step s(size);
    const cfloat gamma = sample_currents_coupling(sampling(s), s.feed, file, ws, workers);
    benchmark::DoNotOptimize(vertex_gain(s));
    return gamma;
}

// The same kernels over the same blocks, the records copied into memory;
// the workers' buffers kept from one step to the next in a workspace of its
// own, as the driver keeps its.
cfloat memory_step(float size, std::vector<PointRecord>& points, int workers, StepWorkspace& ws) {
    Step s(size);
    const SubreflectorSampling g = sampling(s);
    points.resize(static_cast<std::size_t>(sample_count(g)));
    const cdouble S = fused_pass(
        g, beam_constants(s.feed), workers,
        [&](std::int64_t first_record, PointRecord* records, int count) {
            std::copy(records, records + count, points.begin() + (first_record - 2));
        },
        ws);
    benchmark::DoNotOptimize(vertex_gain(s));
    return reflection_from_sum(S);
}

// Gamma of the sampled points in double precision: the feed field of the
// Gaussian beam by its plain formulas (angles, unit vectors, Gouy phase by
// arctangent), J = 2 dA n^ x (r^ x E)/eta0, Gamma = (j/2) sum E . J.  The
// inputs are those of the single-precision step: the float sample points
// and the float k, b and Cn.
cfloat double_gamma(float size, const std::vector<PointRecord>& points) {
    const Step s(size);
    const double k = s.k, b = s.feed.patg.bE, Cn = s.feed.patg.Cn, eta0 = 376.73;
    const double w0 = std::sqrt(2.0 * b / k);
    cdouble S = 0.0;
    for (const PointRecord& p : points) {
        const double d[3] = {double(p.pos[0]) - s.F[0], double(p.pos[1]) - s.F[1], double(p.pos[2]) - s.F[2]};
        const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double th = std::acos(d[2] / r);
        const double ph = (d[0] == 0.0 && d[1] == 0.0) ? 0.0 : std::atan2(d[1], d[0]);
        const double ct = std::cos(th), st = std::sin(th), cp = std::cos(ph), sp = std::sin(ph);
        const double z = r * ct, x = r * st * cp, y = r * st * sp;
        const double w = w0 * std::sqrt(1.0 + (z / b) * (z / b));
        const double Rc = z * (1.0 + (b / z) * (b / z));
        const double psi = std::atan(z / b);
        const double a = (x * x + y * y) / (w * w);
        const double Phi = k * z + k * (x * x + y * y) / (2.0 * Rc) - psi;
        const cdouble U = cdouble(0.0, -1.0) * (1.0 + ct) * (w0 / w) * Cn * std::exp(cdouble(-a, -Phi));
        const cdouble Eth = U * cp, Eph = -U * sp;
        const double rh[3] = {st * cp, st * sp, ct}, th_[3] = {ct * cp, ct * sp, -st}, ph_[3] = {-sp, cp, 0.0};
        cdouble E[3], H[3], J[3];
        for (int i = 0; i < 3; ++i) E[i] = Eth * th_[i] + Eph * ph_[i];
        for (int i = 0; i < 3; ++i) H[i] = (rh[(i + 1) % 3] * E[(i + 2) % 3] - rh[(i + 2) % 3] * E[(i + 1) % 3]) / eta0;
        const double n[3] = {p.normal[0], p.normal[1], p.normal[2]};
        for (int i = 0; i < 3; ++i)
            J[i] = 2.0 * double(p.dA) * (n[(i + 1) % 3] * H[(i + 2) % 3] - n[(i + 2) % 3] * H[(i + 1) % 3]);
        S += E[0] * J[0] + E[1] * J[1] + E[2] * J[2];
    }
    return cfloat(static_cast<float>(-S.imag() / 2.0), static_cast<float>(S.real() / 2.0));
}

template <class F>
double timed(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double relative_error(cfloat g, cfloat ref) { return std::abs(cdouble(g) - cdouble(ref)) / std::abs(cdouble(ref)); }

template <class FileStep, class MemoryStep>
void run_step(benchmark::State& state, FileStep file_step, MemoryStep memory_step) {
    const float size = static_cast<float>(state.range(0));
    const TempDir dir(std::filesystem::current_path());  // on the disk the benchmark runs from
    ScratchFile file((dir.path / "subrf.cur").string());
    std::vector<PointRecord> points;

    // Accuracy, once, outside the timing.
    const cfloat gamma = file_step(size, file);
    const cfloat in_memory = memory_step(size, points);
    if (in_memory != gamma) state.SkipWithError("the in-memory step differs from the step through the file");
    const cfloat reference = double_gamma(size, points);

    double t_file = 0, t_mem = 0;
    for (auto _ : state) {
        cfloat g;
        const double tf = timed([&] { g = file_step(size, file); });
        benchmark::DoNotOptimize(g);
        t_mem += timed([&] { g = memory_step(size, points); });
        benchmark::DoNotOptimize(g);
        t_file += tf;
        state.SetIterationTime(tf);
    }
    const double n = static_cast<double>(points.size());
    state.counters["points"] = n;
    state.counters["points/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file/mem"] = t_file / t_mem;
    state.counters["err"] = relative_error(gamma, reference);
}

void Step(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(1));
    StepWorkspace file_ws, memory_ws;
    run_step(
        state, [&](float size, ScratchFile& file) { return file_step(size, file, workers, file_ws); },
        [&](float size, std::vector<PointRecord>& points) { return memory_step(size, points, workers, memory_ws); });
    state.SetLabel(kernel_target());
}

void StepPlain(benchmark::State& state) { run_step(state, plain_file_step, plain_memory_step); }

BENCHMARK(Step)
    ->ArgsProduct({{10, 100, 400}, {1, 2}})
    ->ArgNames({"", "workers"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StepPlain)->Arg(10)->Arg(100)->Arg(400)->UseManualTime()->Unit(benchmark::kMillisecond);

// Console output plus, at the end, the summary table (from the medians when
// there are repetitions).
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const auto pts = run.counters.find("points");
            if (pts == run.counters.end() || pts->second.value <= 0) continue;
            // A median replaces a single run of the same benchmark.
            Figures& f = figures_[{run.run_name.function_name, run.run_name.args}];
            f.points = pts->second.value;
            f.seconds_per_point = run.GetAdjustedRealTime() * 1e-3 / f.points;  // milliseconds per iteration
            f.file_mem = run.counters.at("file/mem").value;
            f.err = run.counters.at("err").value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-6s %-9s %8s %12s %10s %9s %10s\n", "size", "path", "points", "points/s", "xPlain", "file/mem",
                    "err");
        for (const char* size : {"10", "100", "400"}) {
            const auto plain = figures_.find({"StepPlain", size});
            for (const auto& [key, f] : figures_) {
                const std::string args = key.second;
                if (args.substr(0, args.find('/')) != size) continue;
                const std::string path =
                    key.first == "Step" ? "Step/" + args.substr(args.find(':') + 1) + "w" : key.first;
                const double ratio =
                    plain != figures_.end() ? plain->second.seconds_per_point / f.seconds_per_point : 0;
                std::printf("%-6s %-9s %8.0f %11.2fM %10.1f %9.3f %10.2e\n", size, path.c_str(), f.points,
                            1e-6 / f.seconds_per_point, ratio, f.file_mem, f.err);
            }
        }
        for (const auto& [key, f] : figures_) {
            if (key.second.substr(0, key.second.find('/')) != "400") continue;
            std::string at100 = key.second;
            at100.replace(0, 3, "100");
            const auto b = figures_.find({key.first, at100});
            if (b != figures_.end())
                std::printf("%-9s %-10s time per point, 400 over 100 wavelengths: %.3f\n", key.first.c_str(),
                            key.second.substr(3).c_str(), f.seconds_per_point / b->second.seconds_per_point);
        }
        std::fflush(stdout);
    }

private:
    struct Figures {
        double points = 0, seconds_per_point = 0, file_mem = 0, err = 0;
    };
    std::map<std::pair<std::string, std::string>, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    keep_working_memory();  // as the programs run
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

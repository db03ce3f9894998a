// vantorel-report's work on a geometry table of 10,001 rows (the typical
// Cassegrain, DM from 10 to 12 in steps of 0.0002): parsing, efficiencies,
// CSV and page, without and with the antenna's radiation (the first
// sidelobe of every row in the large-aperture limit).  The table is made
// once by running the built vantorel.
//
//   Report/0   without the radiation columns (the radiation left empty)
//   Report/1   with the first sidelobe of every row
// The summary at the end prints the ratio of the two (target: at most 3).
//
// The subreflector trade, the built programs run as an engineer runs them
// (wall time, and the processor time of the child in cpu_s):
//   TradeConsole    the console's own return-loss sweep of 10 steps at
//                   some 400 wavelengths (DS 10 to 12 of the typical
//                   Cassegrain, 2027 to 2036 GHz)
//   TradeReport/0   vantorel-report on 10 geometry rows (DS 95 to 104
//                   wavelengths on DM 1,000 wavelengths, TE 20 degrees, 12
//                   GHz, edge taper 12 dB) with --no-diffraction and
//                   --no-return-loss
//   TradeReport/1   the same rows with their PO gain, spillovers and return
//                   loss
// The summary prints what the PO gain and return loss of the 10 rows cost
// (TradeReport/1 less TradeReport/0) over the console's sweep (target: at
// most 2.5).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "report/csv.h"
#include "report/evaluate.h"
#include "report/html.h"
#include "report/parse.h"
#include "report/radiation.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

const std::string& big_table() {
    static const std::string text = [] {
        TempDir dir;
        std::string cmd = "cd '" + dir.path.string() +
                          "' && printf '1\\n1\\n-1\\n1\\n1\\n3\\n20\\n10, 12, 0.0002\\nno\\n0\\n0\\n' | '" +
                          std::string(VANTOREL_EXE) + "' > /dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return std::string();
        std::ifstream f(dir.path / "vantorel.out");
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }();
    return text;
}

std::map<int, double> seconds_per_report;

// The trade's inputs, made once in a directory that lives as long as the run.
struct TradeFiles {
    TempDir dir;
    bool ok = false;
    TradeFiles() {
        const std::string d = shell_quoted(dir.path);
        const std::string exe = shell_quoted(VANTOREL_EXE);
        // The 10 geometry rows (the table's own run of vantorel).
        const std::string rows = "mkdir -p " + d + "/rows " + d + "/console && cd " + d +
                                 "/rows && printf '1\\n6\\n-1\\n3\\n24.9827\\n10\\n20\\n2.3733,2.5982,0.024983\\nno\\n0\\n0\\n' | " +
                                 exe + " > /dev/null 2>&1";
        ok = run_shell(rows) == 0;
        std::ofstream(dir.path / "console.in")
            << "1\n1\n-1\n1\n1\n3\n20\n10, 12, 1\nyes\n10\n1\n1\n1\n20,10\n2027,2036,1\n0\n0\n0\n";
    }
};
const TradeFiles& trade_files() {
    static const TradeFiles files;
    return files;
}

// Runs `command` in a shell; its wall time and its processor time (user
// and system of the child and its children).
bool run_timed(const std::string& command, double& wall, double& cpu) {
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    const auto t0 = std::chrono::steady_clock::now();
    const int status = run_shell(command);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    getrusage(RUSAGE_CHILDREN, &after);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
    return status == 0;
}

// Wall and processor seconds of the trade's runs (medians when repeated).
std::map<std::string, std::pair<double, double>> trade_seconds;

void timed_runs(benchmark::State& state, const std::string& command) {
    if (!trade_files().ok) {
        state.SkipWithError("vantorel did not make the rows");
        return;
    }
    double cpu_total = 0;
    for (auto _ : state) {
        double wall = 0, cpu = 0;
        if (!run_timed(command, wall, cpu)) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(wall);
        cpu_total += cpu;
    }
    state.counters["cpu_s"] = cpu_total / static_cast<double>(state.iterations());
}

void TradeConsole(benchmark::State& state) {
    const std::string d = shell_quoted(trade_files().dir.path);
    timed_runs(state, "cd " + d + "/console && " + shell_quoted(VANTOREL_EXE) + " < ../console.in > /dev/null 2>&1");
}
BENCHMARK(TradeConsole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void TradeReport(benchmark::State& state) {
    const std::string d = shell_quoted(trade_files().dir.path);
    const std::string without = state.range(0) ? "" : " --no-diffraction --no-return-loss";
    timed_runs(state, "cd " + d + "/rows && " + shell_quoted(VANTOREL_REPORT_EXE) +
                          " vantorel.out -o out --frequency 12 --unit m --edge-taper 12" + without + " > /dev/null 2>&1");
}
BENCHMARK(TradeReport)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void Report(benchmark::State& state) {
    const std::string& text = big_table();
    if (text.empty()) {
        state.SkipWithError("vantorel did not make the table");
        return;
    }
    bool radiation = state.range(0) != 0;
    size_t rows = 0;
    for (auto _ : state) {
        ReportData r = parse_vantorel_out(text);
        evaluate_report(r, FeedChoice{});
        if (radiation) evaluate_radiation(r, AntennaSize{});
        size_t bytes = 0;
        for (size_t i = 0; i < r.tables.size(); ++i) bytes += table_csv(r.tables[i]).size();
        bytes += render_page(r, "vantorel.out").size();
        benchmark::DoNotOptimize(bytes);
        rows = r.tables.empty() ? 0 : r.tables[0].g.rows.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(Report)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Reports the ratio with/without from the CPU times of the two runs.
class Ratio : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (!(r.run_type == Run::RT_Iteration || r.aggregate_name == "median")) continue;
            const std::string name = r.benchmark_name();
            if (name.rfind("Trade", 0) == 0) {
                const auto cpu = r.counters.find("cpu_s");
                const std::string key = name.rfind("TradeConsole", 0) == 0     ? "console"
                                        : name.rfind("TradeReport/1", 0) == 0 ? "with"
                                                                              : "without";
                trade_seconds[key] = {
                    r.GetAdjustedRealTime() / 1e3, cpu == r.counters.end() ? 0.0 : static_cast<double>(cpu->second)};
                continue;
            }
            seconds_per_report[name.find("/1") != std::string::npos] = r.GetAdjustedCPUTime() / 1e3;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (seconds_per_report.count(0) && seconds_per_report.count(1))
            std::printf("report of 10,001 rows: %.3f s without the sidelobe column, %.3f s with it: ratio %.2f\n",
                        seconds_per_report[0], seconds_per_report[1], seconds_per_report[1] / seconds_per_report[0]);
        const auto console = trade_seconds.find("console");
        const auto without = trade_seconds.find("without");
        const auto with = trade_seconds.find("with");
        if (console != trade_seconds.end() && without != trade_seconds.end() && with != trade_seconds.end()) {
            const double wall = with->second.first - without->second.first;
            const double cpu = with->second.second - without->second.second;
            std::printf("trade of 10 rows (100 wavelengths on 1,000): PO gain and return loss %.3f s wall, %.3f s "
                        "processor; the console's 10 steps at 400 wavelengths %.3f s wall, %.3f s processor: "
                        "ratio %.2f wall, %.2f processor (target: at most 2.5)\n",
                        wall, cpu, console->second.first, console->second.second, wall / console->second.first,
                        cpu / console->second.second);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

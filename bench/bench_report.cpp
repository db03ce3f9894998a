// vantorel-report's work on a geometry table of 10,001 rows (the typical
// Cassegrain, DM from 10 to 12 in steps of 0.0002): parsing, efficiencies,
// CSV and page, without and with the antenna's radiation (the first
// sidelobe of every row in the large-aperture limit).  The table is made
// once by running the built vantorel.
//
//   Report/0   without the radiation columns (the radiation left empty)
//   Report/1   with the first sidelobe of every row
// The summary at the end prints the ratio of the two (target: at most 3).
#include <benchmark/benchmark.h>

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
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                seconds_per_report[r.benchmark_name().find("/1") != std::string::npos] = r.GetAdjustedCPUTime() / 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (seconds_per_report.count(0) && seconds_per_report.count(1))
            std::printf("report of 10,001 rows: %.3f s without the sidelobe column, %.3f s with it: ratio %.2f\n",
                        seconds_per_report[0], seconds_per_report[1], seconds_per_report[1] / seconds_per_report[0]);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

// The main of every benchmark program: Google Benchmark's, and in a smoke run (see smoke.h) a
// check that every benchmark ran and did some work.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "smoke.h"

namespace {

class SmokeReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            ++ran;
            if (run.error_occurred) {
                std::fprintf(stderr, "smoke: %s failed: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
                ++failed;
            } else if (run.iterations == 0) {
                std::fprintf(stderr, "smoke: %s did no work\n", run.benchmark_name().c_str());
                ++failed;
            }
        }
    }
    int ran = 0;
    int failed = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!SmokeRun()) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    SmokeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.ran == 0) std::fprintf(stderr, "smoke: no benchmark ran\n");
    return reporter.ran == 0 || reporter.failed > 0 ? 1 : 0;
}

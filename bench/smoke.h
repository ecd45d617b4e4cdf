#pragma once

// With SKYLOCK_BENCH_SMOKE set in the environment every benchmark runs once and briefly, as
// the check's smoke test of the benchmarks: fixed counts of frames and repetitions shrink to a
// few, and the program fails on a benchmark that reported an error or ran no iteration.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

inline bool SmokeRun() {
    static const bool smoke = std::getenv("SKYLOCK_BENCH_SMOKE") != nullptr;
    return smoke;
}

// `n` timed frames, or two in a smoke run.
inline benchmark::IterationCount Frames(benchmark::IterationCount n) {
    return SmokeRun() ? std::min<benchmark::IterationCount>(n, 2) : n;
}

// `n` repetitions, or one in a smoke run.
inline int Repeats(int n) {
    return SmokeRun() ? 1 : n;
}

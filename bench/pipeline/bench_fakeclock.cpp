// Moving the fake clock a long way: --fake-clock runs move days at once, with the bot's timers
// (a one-second uptime tick, minute and hour timers) in place.

#include <benchmark/benchmark.h>

#include "bot/engine/fakeclock.h"

using mervok::engine::FakeClock;

static void BM_AdvanceDays(benchmark::State &state)
{
    const qint64 days = state.range(0);
    for (auto _ : state) {
        FakeClock clock;
        qint64 runs = 0;
        clock.schedule(1000, [&] { ++runs; }, true);
        clock.schedule(60 * 1000, [&] { ++runs; }, true);
        clock.schedule(3600 * 1000, [&] { ++runs; }, true);
        clock.advance(days * 86400 * 1000);
        benchmark::DoNotOptimize(runs);
    }
}
BENCHMARK(BM_AdvanceDays)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

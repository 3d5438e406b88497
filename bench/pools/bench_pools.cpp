// Cost of the account pools with many strangers and many accounts: every message of a sender
// without a Users row looks up and sets his pending pool, and the pool list of a large
// installation is loaded at every start. Both must grow in proportion to their size.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/pools/poolfile.h"
#include "bot/pools/poolmanager.h"

using namespace mervok;

namespace {

struct Bot
{
    QTemporaryDir dir;
    std::unique_ptr<engine::Engine> engine;
    pools::PoolManager *pools = nullptr;

    explicit Bot(int accounts)
    {
        QDir(dir.path()).mkpath(QStringLiteral("Resources"));
        writePoolList(accounts);
        engine = std::make_unique<engine::Engine>(dir.path());
        pools = engine->addService(std::make_unique<pools::PoolManager>(*engine));
        engine->start();
    }

    void writePoolList(int accounts)
    {
        QByteArray text;
        for (int i = 0; i < accounts; ++i)
            text += QByteArray::number(10000000 + i) + "=pw" + QByteArray::number(i) + "\xC2\xA6" "25\r\n";
        QFile f(QDir(dir.path()).filePath(pools::PoolFile::relativePath()));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
};

// N strangers write once each: the pool check, the pending entry and the look-up of the reply's
// pool, as the message event and SendToUser make them.
void strangers(benchmark::State &state)
{
    const int n = int(state.range(0));
    Bot bot(2);
    const quint32 pool = bot.pools->row(1).uin;
    quint32 base = 500000000;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const quint32 uin = base + quint32(i);
            benchmark::DoNotOptimize(bot.pools->acceptOnPool(uin));
            bot.pools->setUserPool(uin, pool);
            benchmark::DoNotOptimize(bot.pools->getPoolClient(uin));
        }
        state.PauseTiming();
        for (int i = 0; i < n; ++i)
            bot.pools->takePendingPool(base + quint32(i));
        state.ResumeTiming();
        base += quint32(n);
    }
}
BENCHMARK(strangers)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The pool list of N accounts read at start-up.
void loadPoolList(benchmark::State &state)
{
    const int n = int(state.range(0));
    Bot bot(n);
    for (auto _ : state) {
        bot.pools->loadPools();
        benchmark::DoNotOptimize(bot.pools->poolCount());
    }
    if (bot.pools->poolCount() != n)
        state.SkipWithError("the pool list did not load whole");
}
BENCHMARK(loadPoolList)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

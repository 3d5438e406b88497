// A start of the bot on a data folder with many users, up to the self-check that gates the first
// connection: time per start and the process's peak memory. The users are as an import leaves
// them, every optional field empty, which is the self-check's worst case; and complete.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include "bench/support/benchsupport.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/diagnostics/errorlist.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/store/database.h"

using namespace mervok;

namespace {

// A data folder whose DB1.sqlite holds n users; complete ones have every column filled.
QString makeFolder(QTemporaryDir &dir, int n, bool complete)
{
    {
        store::Database db;
        db.open(dir.filePath(store::Database::fileName()));
        QSqlDatabase c = db.connection();
        c.transaction();
        bench::insertUsers(c, n, complete);
        c.commit();
    }
    return dir.filePath(store::Database::fileName());
}

void BM_StartAndSelfCheck(benchmark::State &state)
{
    const int users = int(state.range(0));
    const bool complete = state.range(1) != 0;
    QTemporaryDir source;
    const QString database = makeFolder(source, users, complete);
    int entries = 0;
    int lines = 0;
    qint64 textSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir data;
        QFile::copy(database, data.filePath(store::Database::fileName()));
        state.ResumeTiming();

        engine::Engine engine(data.path(), std::make_unique<engine::FakeClock>());
        auto *diagnostics = engine.addService(std::make_unique<diagnostics::DiagnosticsService>(engine));
        engine.start();
        entries = diagnostics->runSelfCheck();
        lines = diagnostics->errorList().lineCount();
        textSize = 0;
        for (const QString &line : diagnostics->errorList().lines())
            textSize += line.size();
        engine.shutdown();
    }
    state.counters["entries"] = entries;
    state.counters["lines"] = lines;
    state.counters["text_chars"] = double(textSize);
    state.counters["peak_MB"] = bench::peakMegabytes();
}
BENCHMARK(BM_StartAndSelfCheck)
    ->ArgsProduct({{20000, 100000}, {0, 1}})
    ->ArgNames({"users", "complete"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return mervok::bench::runWithCoreApplication(argc, argv);
}

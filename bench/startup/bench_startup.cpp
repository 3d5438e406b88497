// A start of the bot on a data folder with many users, up to the self-check that gates the first
// connection: time per start and the process's peak memory. The users are as an import leaves
// them, every optional field empty, which is the self-check's worst case; and complete.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/diagnostics/errorlist.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/store/database.h"
#include "bot/store/schema.h"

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
        QSqlQuery q(c);
        q.prepare("INSERT INTO \"Users\" (\"ID\", \"UIN\", \"Nick\", \"Room\", \"Group\") VALUES (?, ?, ?, -1, ?)");
        for (int i = 1; i <= n; ++i) {
            q.addBindValue(i);
            q.addBindValue(100000 + i);
            q.addBindValue(QStringLiteral("Ник%1").arg(i));
            q.addBindValue(QStringLiteral("Пользователи"));
            q.exec();
        }
        if (complete) {
            for (const store::ColumnDef &col : store::Schema::table(store::TableId::Users).columns) {
                const bool text = col.type == store::ColumnType::Text || col.type == store::ColumnType::Memo;
                q.exec(QStringLiteral("UPDATE \"Users\" SET \"%1\" = COALESCE(\"%1\", %2)")
                           .arg(col.name, text ? "'-'" : "0"));
            }
        }
        c.commit();
    }
    return dir.filePath(store::Database::fileName());
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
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
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_StartAndSelfCheck)
    ->ArgsProduct({{20000, 100000}, {0, 1}})
    ->ArgNames({"users", "complete"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

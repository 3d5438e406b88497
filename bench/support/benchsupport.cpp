#include "bench/support/benchsupport.h"

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>

#include "bot/store/schema.h"

namespace mervok::bench {

int runWithCoreApplication(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void insertUsers(QSqlDatabase connection, int n, bool complete)
{
    QSqlQuery q(connection);
    q.prepare("INSERT INTO \"Users\" (\"ID\", \"UIN\", \"Nick\", \"Room\", \"Group\") VALUES (?, ?, ?, -1, ?)");
    for (int i = 1; i <= n; ++i) {
        q.addBindValue(i);
        q.addBindValue(100000 + i);
        q.addBindValue(QStringLiteral("Ник%1").arg(i));
        q.addBindValue(QStringLiteral("Пользователи"));
        q.exec();
    }
    if (!complete)
        return;
    for (const store::ColumnDef &col : store::Schema::table(store::TableId::Users).columns) {
        const bool text = col.type == store::ColumnType::Text || col.type == store::ColumnType::Memo;
        q.exec(QStringLiteral("UPDATE \"Users\" SET \"%1\" = COALESCE(\"%1\", %2)").arg(col.name, text ? "'-'" : "0"));
    }
}

} // namespace mervok::bench

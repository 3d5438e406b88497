#pragma once
// Helpers the benchmark programs share.

#include <QSqlDatabase>

namespace mervok::bench {

// Runs the registered benchmarks inside a QCoreApplication; main returns what this returns.
int runWithCoreApplication(int argc, char **argv);

// The process's peak resident memory so far, in megabytes.
double peakMegabytes();

// Adds users 1..n (UIN 100000 + i, as an import leaves them) to the Users table through the
// connection; complete ones have every column filled, as registration writes them. The caller
// holds the transaction.
void insertUsers(QSqlDatabase connection, int n, bool complete);

} // namespace mervok::bench

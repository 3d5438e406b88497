// Cost of recognising a message against a profile's command words: a command, and a chat line
// that matches nothing, against the default words; then tables with more words per cell, to show
// that the index does not grow with the table while trying every column in order does.

#include <benchmark/benchmark.h>

#include <QStringList>
#include <QTemporaryDir>

#include "bench/support/benchsupport.h"
#include "bot/commands/commandindex.h"
#include "bot/commands/commandservice.h"
#include "bot/commands/commandtable.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/defaultdatabase.h"

using namespace mervok::commands;

namespace {

// The words of a new database, one per command, in column order.
QStringList defaultCells()
{
    const QVariantHash words = mervok::store::DefaultDatabase::commandWords();
    QStringList cells;
    for (const CommandInfo &info : CommandTable::all())
        cells.append(words.value(info.column).toString());
    return cells;
}

// Every cell gets more words: the default one plus numbered variants, as an operator with
// synonyms in several languages might have.
QStringList widenedCells(int wordsPerCell)
{
    QStringList cells = defaultCells();
    for (int column = 0; column < cells.size(); ++column) {
        if (cells[column].isEmpty())
            continue;
        QStringList words{cells[column]};
        for (int i = 1; i < wordsPerCell; ++i)
            words.append(cells[column] + QString::number(i) + QStringLiteral("x"));
        cells[column] = words.join(QLatin1Char(','));
    }
    return cells;
}

const QString kCommand = QStringLiteral("!ник Вася");
const QString kLastCommand = QStringLiteral("!кто");
const QString kChatLine = QStringLiteral("Привет всем! Кто пойдёт сегодня вечером в кино?");

void recognizeIndexed(benchmark::State &state, const QString &text, bool caseSensitive)
{
    const CommandIndex index(defaultCells(), CommandMatcher(QLatin1Char(','), caseSensitive));
    for (auto _ : state)
        benchmark::DoNotOptimize(index.recognize(text));
}

void recognizeScanned(benchmark::State &state, const QString &text, bool caseSensitive)
{
    const QStringList cells = defaultCells();
    const CommandMatcher matcher(QLatin1Char(','), caseSensitive);
    for (auto _ : state)
        benchmark::DoNotOptimize(CommandIndex::recognizeByScan(cells, matcher, text));
}

void BM_IndexCommand(benchmark::State &state) { recognizeIndexed(state, kCommand, false); }
void BM_IndexLastColumn(benchmark::State &state) { recognizeIndexed(state, kLastCommand, false); }
void BM_IndexNoMatch(benchmark::State &state) { recognizeIndexed(state, kChatLine, false); }
void BM_IndexNoMatchCaseOn(benchmark::State &state) { recognizeIndexed(state, kChatLine, true); }
void BM_ScanCommand(benchmark::State &state) { recognizeScanned(state, kCommand, false); }
void BM_ScanNoMatch(benchmark::State &state) { recognizeScanned(state, kChatLine, false); }

void BM_IndexNoMatchByWords(benchmark::State &state)
{
    const CommandIndex index(widenedCells(int(state.range(0))), CommandMatcher());
    for (auto _ : state)
        benchmark::DoNotOptimize(index.recognize(kChatLine));
    state.counters["words"] = double(state.range(0)) * (CommandTable::kColumnCount - 1);
}

void BM_ScanNoMatchByWords(benchmark::State &state)
{
    const QStringList cells = widenedCells(int(state.range(0)));
    const CommandMatcher matcher;
    for (auto _ : state)
        benchmark::DoNotOptimize(CommandIndex::recognizeByScan(cells, matcher, kChatLine));
    state.counters["words"] = double(state.range(0)) * (CommandTable::kColumnCount - 1);
}

void BM_BuildIndex(benchmark::State &state)
{
    const QStringList cells = defaultCells();
    for (auto _ : state)
        benchmark::DoNotOptimize(CommandIndex(cells, CommandMatcher()));
}

// What a message costs the commands stage of a running bot: the words read from the active
// Commands row of the database file, compared with the index's, and the look-up.
void BM_ServiceNoMatch(benchmark::State &state)
{
    QTemporaryDir dir;
    mervok::engine::Engine engine(dir.path());
    auto *commands = engine.addService(std::make_unique<CommandService>(engine));
    if (!engine.start()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(commands->recognizeCommand(kChatLine, 5001));
    engine.shutdown();
}

} // namespace

BENCHMARK(BM_ServiceNoMatch);
BENCHMARK(BM_IndexCommand);
BENCHMARK(BM_IndexLastColumn);
BENCHMARK(BM_IndexNoMatch);
BENCHMARK(BM_IndexNoMatchCaseOn);
BENCHMARK(BM_ScanCommand);
BENCHMARK(BM_ScanNoMatch);
BENCHMARK(BM_IndexNoMatchByWords)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_ScanNoMatchByWords)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_BuildIndex);

int main(int argc, char **argv)
{
    return mervok::bench::runWithCoreApplication(argc, argv);
}

// The bot under a flood: 1,000 registered senders in the chat each write 10 lines a second for
// 60 seconds of fake-clock time (600,000 messages) into the real program (mervok --test-chat
// --fake-clock), with anti-flood (interval 2 s, warning text) and the word filter on. Reports
// the bot's resident memory once every sender is known and at the end, messages per second of
// real time, the floods punished against what the clock-field rule gives, and that every sender's
// row and stamp survived with the right counts.
//
// MERVOK_BIN_DIR names the folder of the mervok program (default: the build's bin folder).

#include <benchmark/benchmark.h>

#include <cstdio>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "bench/support/benchsupport.h"
#include "bot/engine/configfile.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/fileoptions.h"
#include "bot/store/columns.h"
#include "bot/store/database.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"
#include "bot/store/textfile.h"

using namespace mervok;

namespace {

// BENCH_FLOOD_SENDERS and BENCH_FLOOD_SECONDS shrink the run for a quick look.
const int kSenders = qEnvironmentVariableIsSet("BENCH_FLOOD_SENDERS") ? qEnvironmentVariableIntValue("BENCH_FLOOD_SENDERS") : 1000;
constexpr int kPerSecond = 10;
const int kSeconds = qEnvironmentVariableIsSet("BENCH_FLOOD_SECONDS") ? qEnvironmentVariableIntValue("BENCH_FLOOD_SECONDS") : 60;
constexpr int kFirstUin = 100001; // as bench::insertUsers numbers them
const QString kWarning = QStringLiteral("Вы не можете отправлять сообщения так часто");

QString programPath()
{
    QString dir = qEnvironmentVariable("MERVOK_BIN_DIR");
#ifdef MERVOK_BENCH_BIN_DIR
    if (dir.isEmpty())
        dir = QStringLiteral(MERVOK_BENCH_BIN_DIR);
#endif
    return dir + QStringLiteral("/mervok");
}

// Senders in the lobby (room 0: in the chat, a line goes to no room), anti-flood on with its
// defaults, the word filter replacing a short list.
bool makeFolder(const QString &dir, QString *why)
{
    const QString database = QDir(dir).filePath(store::Database::fileName());
    {
        store::Database db;
        if (!db.open(database))
            return false;
        QSqlDatabase c = db.connection();
        c.transaction();
        bench::insertUsers(c, kSenders, true);
        c.commit();
    }
    {
        engine::Engine engine(dir, std::make_unique<engine::FakeClock>());
        if (!engine.start(why))
            return false;
        store::SettingsIni &ini = engine.configFile().settings();
        ini.setValue(store::ini::Settings::AntiFloodSystem, QStringLiteral("1"));
        // The senders are in the chat when the bot starts.
        engine.fileOptions().saveLastUserRoom = true;
        engine.setProfileValue(store::Settings::WordFilter, true);
        engine.setProfileValue(store::Settings::FilterReplace, true);
        engine.shutdown();
    }
    {
        store::Database db;
        if (!db.open(database))
            return false;
        QSqlQuery q(db.connection());
        if (!q.exec(QStringLiteral("UPDATE \"Users\" SET \"Room\" = 0, \"step\" = 'nil', \"MsgCount\" = 0, "
                                   "\"Ban\" = 0, \"Mute\" = 0, \"Rate\" = 0")))
            return false;
    }
    return store::writeTextLinesAtomic(QDir(dir).filePath(QStringLiteral("Resources/Filter.txt")),
                                       {QStringLiteral("дурак"), QStringLiteral("плохое слово"), QStringLiteral("спам")});
}

qint64 residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

struct Output
{
    QByteArray pending;
    qint64 processed = 0; // "." lines: input lines done
    qint64 warnings = 0;
    qint64 other = 0;
    QByteArray firstOther;

    void take(const QByteArray &bytes)
    {
        pending += bytes;
        qsizetype start = 0;
        for (qsizetype nl = pending.indexOf('\n'); nl >= 0; nl = pending.indexOf('\n', start)) {
            const QByteArray line = pending.mid(start, nl - start);
            start = nl + 1;
            if (line == ".")
                ++processed;
            else if (line.endsWith(kWarning.toUtf8()))
                ++warnings;
            else if (++other == 1)
                firstOther = line;
        }
        pending.remove(0, start);
    }
};

void BM_BotUnderFlood(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        QString why;
        if (!makeFolder(dir.path(), &why)) {
            state.SkipWithError(qPrintable("no data folder: " + why));
            return;
        }
        // The whole input is written first and the answers go to a file, so the bot runs at its
        // own pace with nobody to wait for; this program only watches the answers grow.
        QTemporaryDir work;
        const QString inputPath = work.filePath(QStringLiteral("input.txt"));
        const QString outputPath = work.filePath(QStringLiteral("output.txt"));
        {
            QFile input(inputPath);
            if (!input.open(QIODevice::WriteOnly)) {
                state.SkipWithError("no input file");
                return;
            }
            for (int second = 0; second < kSeconds; ++second) {
                QByteArray batch;
                for (int k = 0; k < kPerSecond; ++k) {
                    for (int s = 0; s < kSenders; ++s) {
                        batch += QByteArray::number(kFirstUin + s) + '\t';
                        batch += QStringLiteral("строка %1.%2 от %3, дурак").arg(second).arg(k).arg(s).toUtf8() + '\n';
                    }
                }
                batch += "#advance 1\n";
                input.write(batch);
            }
        }
        const qint64 lines = (qint64(kSenders) * kPerSecond + 1) * kSeconds;

        QProcess bot;
        bot.setProgram(programPath());
        bot.setArguments({QStringLiteral("--test-chat"), QStringLiteral("--fake-clock"), QStringLiteral("--data-dir"),
                          dir.path()});
        bot.setStandardInputFile(inputPath);
        bot.setStandardOutputFile(outputPath);
        bot.setStandardErrorFile(QProcess::nullDevice()); // the event log
        Output out;
        QFile answers(outputPath);
        auto readAnswers = [&] {
            if (!answers.isOpen())
                answers.open(QIODevice::ReadOnly);
            if (answers.isOpen())
                out.take(answers.readAll());
        };
        rusage before{};
        getrusage(RUSAGE_CHILDREN, &before);
        QElapsedTimer wall;
        wall.start();
        qint64 firstAnswerNs = -1;
        bot.start();
        if (!bot.waitForStarted(10000)) {
            state.SkipWithError("the bot did not start");
            return;
        }
        const qint64 pid = bot.processId();
        qint64 rssKnown = -1, rssMax = 0, rssEnd = -1;
        qint64 nextReport = 0;
        // Sampled every 50 ms until the bot has answered every line.
        while (!bot.waitForFinished(50)) {
            if (bot.state() != QProcess::Running)
                break;
            readAnswers();
            if (firstAnswerNs < 0 && out.processed > 0)
                firstAnswerNs = wall.nsecsElapsed(); // the start-up is over
            const qint64 rss = residentKilobytes(pid);
            if (rss <= 0)
                continue;
            rssMax = std::max(rssMax, rss);
            // Every sender has written once the first fake second is done.
            if (rssKnown < 0 && out.processed > qint64(kSenders) * kPerSecond)
                rssKnown = rss;
            if (out.processed < lines)
                rssEnd = rss;
            if (out.processed >= nextReport) {
                std::fprintf(stderr, "%lld lines answered, RSS %.1f MB\n", qlonglong(out.processed), double(rss) / 1024.0);
                nextReport = out.processed + lines / 10;
            }
        }
        const double seconds = double(wall.nsecsElapsed() - std::max<qint64>(firstAnswerNs, 0)) / 1e9;
        rusage after{};
        getrusage(RUSAGE_CHILDREN, &after);
        auto cpu = [](const rusage &u) {
            return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
        };
        const double botCpu = cpu(after) - cpu(before);
        state.counters["bot_cpu_s"] = botCpu;
        if (bot.exitStatus() != QProcess::NormalExit || bot.exitCode() != 0) {
            state.SkipWithError("the bot did not end normally");
            return;
        }
        readAnswers();
        state.counters["rss_end_MB"] = double(rssEnd) / 1024.0;
        state.SetIterationTime(seconds);

        const qint64 messages = qint64(kSenders) * kPerSecond * kSeconds;
        // The clock-field rule with interval 2: in each minute a sender is accepted at seconds
        // 0, 3, ..., 57 (20 lines), every other line is flood.
        qint64 acceptedEach = 0;
        for (int second = 0; second < kSeconds; ++second)
            acceptedEach += (second % 60) % 3 == 0 ? 1 : 0;
        const qint64 expectedFloods = messages - acceptedEach * kSenders;

        // The database and the stamp file after the run.
        qint64 rowsRight = 0;
        {
            engine::Engine engine(dir.path(), std::make_unique<engine::FakeClock>());
            engine.start();
            store::Rows &users = engine.rows(store::TableId::Users);
            for (int s = 0; s < kSenders; ++s) {
                const store::Row row = users.read({store::Users::UIN, kFirstUin + s},
                                                  {store::Users::MsgCount, store::Users::lastmsg});
                const QString last = QStringLiteral("строка %1.%2 от %3, дурак").arg(kSeconds - 1).arg(kPerSecond - 1).arg(s);
                if (row && row.integer(store::Users::MsgCount) == acceptedEach && row.text(store::Users::lastmsg) == last)
                    ++rowsRight;
                else if (s == 0)
                    std::fprintf(stderr, "row of %d: MsgCount %lld, lastmsg %s\n", kFirstUin, row.integer(store::Users::MsgCount),
                                 qPrintable(row.text(store::Users::lastmsg)));
            }
            engine.shutdown();
        }
        const QStringList stamps = store::readTextLines(dir.filePath(QStringLiteral("Resources/AntiFlood.txt")));

        state.counters["messages"] = double(messages);
        state.counters["msg_per_s"] = double(messages) / seconds;
        state.counters["rss_known_MB"] = double(rssKnown) / 1024.0;
        state.counters["rss_max_MB"] = double(rssMax) / 1024.0;
        state.counters["floods_punished"] = double(out.warnings);
        state.counters["floods_expected"] = double(expectedFloods);
        state.counters["rows_right"] = double(rowsRight);
        state.counters["stamp_lines"] = double(stamps.size());
        state.counters["other_lines"] = double(out.other);
        std::fprintf(stderr, "the bot used %.1f s of CPU: %.0f messages per CPU second\n", botCpu,
                     double(messages) / botCpu);
        std::fprintf(stderr,
                     "%lld messages in %.1f s: %.0f msg/s; RSS %.1f MB once every sender was known, %.1f MB at the "
                     "end, %.1f MB at most; floods punished %lld of %lld expected; rows right %lld of %d; stamp lines "
                     "%lld; other replies %lld\n",
                     qlonglong(messages), seconds, double(messages) / seconds, double(rssKnown) / 1024.0,
                     state.counters["rss_end_MB"].value, double(rssMax) / 1024.0, qlonglong(out.warnings),
                     qlonglong(expectedFloods), qlonglong(rowsRight), kSenders, qlonglong(stamps.size()),
                     qlonglong(out.other));
        if (!out.firstOther.isEmpty())
            std::fprintf(stderr, "first other reply: %s\n", out.firstOther.constData());
        if (out.warnings != expectedFloods || rowsRight != kSenders || stamps.size() != kSenders)
            state.SkipWithError("floods, rows or stamps not as the rule gives");
    }
}
BENCHMARK(BM_BotUnderFlood)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return mervok::bench::runWithCoreApplication(argc, argv);
}

#pragma once
// The shell script that starts the bot again after a restart request: it waits until the process
// that wrote it has ended (by its process id), then starts the same program with the same
// arguments.

#include <QString>
#include <QStringList>

namespace mervok::engine {

class RestartScript
{
public:
    static QString fileName() { return QStringLiteral("run.sh"); }

    // The script text; every word is quoted for the shell, so no path or argument can run as a
    // command of its own.
    static QString text(qint64 waitForPid, const QString &program, const QStringList &arguments);
    // Writes the script (executable) atomically.
    static bool write(const QString &path, qint64 waitForPid, const QString &program, const QStringList &arguments);
    // Starts it detached through /bin/sh, in the folder it lives in.
    static bool launch(const QString &path);

    // The arguments of the next run: this run's, with "1" so that it connects at start.
    static QStringList nextArguments(const QStringList &arguments);

    static QString shellQuote(const QString &word);
};

} // namespace mervok::engine

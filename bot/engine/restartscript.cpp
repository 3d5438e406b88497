#include "bot/engine/restartscript.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "bot/store/textfile.h"

namespace mervok::engine {

QString RestartScript::shellQuote(const QString &word)
{
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString RestartScript::text(qint64 waitForPid, const QString &program, const QStringList &arguments)
{
    QString command = QStringLiteral("exec ") + shellQuote(program);
    for (const QString &argument : arguments)
        command += u' ' + shellQuote(argument);
    return QStringLiteral("#!/bin/sh\n"
                          "# Written by the bot for a restart: waits for the old run to end, then starts it again.\n"
                          "while kill -0 %1 2>/dev/null; do sleep 1; done\n")
               .arg(waitForPid)
        + command + u'\n';
}

bool RestartScript::write(const QString &path, qint64 waitForPid, const QString &program, const QStringList &arguments)
{
    if (!store::writeTextFileAtomic(path, text(waitForPid, program, arguments)))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool RestartScript::launch(const QString &path)
{
    return QProcess::startDetached(QStringLiteral("/bin/sh"), {path}, QFileInfo(path).absolutePath());
}

QStringList RestartScript::nextArguments(const QStringList &arguments)
{
    QStringList next = arguments;
    // The update program's "-upd NOTE" announced this run's update only; the next run is a plain
    // restart, and its note is not the "1" that connects at start.
    if (next.size() >= 2 && next.first() == u"-upd")
        next.remove(0, 2);
    if (!next.contains(QStringLiteral("1")))
        next.append(QStringLiteral("1"));
    return next;
}

} // namespace mervok::engine

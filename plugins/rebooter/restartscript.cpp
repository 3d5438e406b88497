#include "restartscript.h"

#include <QCoreApplication>

namespace mervok::rebooter {

QString shellQuote(const QString &value)
{
    QString quoted = value;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

RestartPlan planForRunningBot(const QString &dataFolder)
{
    RestartPlan plan;
    plan.processId = QCoreApplication::applicationPid();
    plan.program = QCoreApplication::applicationFilePath();
    plan.programFolder = QCoreApplication::applicationDirPath();
    plan.arguments = {QStringLiteral("1")};
    // A bot that runs without a window must come back without one.
    if (QCoreApplication::arguments().contains(QStringLiteral("--headless")))
        plan.arguments.append(QStringLiteral("--headless"));
    plan.arguments << QStringLiteral("--data-dir") << dataFolder;
    return plan;
}

QString restartScript(const RestartPlan &plan)
{
    QStringList arguments;
    for (const QString &argument : plan.arguments)
        arguments.append(shellQuote(argument));

    QStringList lines;
    lines << QStringLiteral("#!/bin/sh")
          << QStringLiteral("# Restarts the Mervok bot; rewritten by the restart command each time it runs.")
          << QStringLiteral("pid=") + shellQuote(QString::number(plan.processId))
          << QStringLiteral("folder=") + shellQuote(plan.programFolder)
          << QStringLiteral("program=") + shellQuote(plan.program)
          << QString()
          << QStringLiteral("# Ends this bot only, never another one running on the machine. It gets time")
          << QStringLiteral("# to save its files and log off before it is ended for good.")
          << QStringLiteral("kill -TERM \"$pid\" 2>/dev/null")
          << QStringLiteral("waited=0")
          << QStringLiteral("while kill -0 \"$pid\" 2>/dev/null && [ \"$waited\" -lt 30 ]; do")
          << QStringLiteral("    sleep 1")
          << QStringLiteral("    waited=$((waited + 1))")
          << QStringLiteral("done")
          << QStringLiteral("if kill -0 \"$pid\" 2>/dev/null; then kill -KILL \"$pid\"; fi")
          << QString()
          << QStringLiteral("cd \"$folder\" || exit 1")
          << QStringLiteral("exec \"$program\" ") + arguments.join(u' ');
    return lines.join(u'\n') + u'\n';
}

} // namespace mervok::rebooter

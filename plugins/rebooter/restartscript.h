#pragma once
// The shell script that ends the running bot by its process id and starts it again.

#include <QString>
#include <QStringList>

namespace mervok::rebooter {

struct RestartPlan
{
    qint64 processId = 0;
    QString program;          // the bot's program file
    QString programFolder;    // made current before the bot starts again
    QStringList arguments;    // the restarted bot's arguments
};

// The plan for the running bot: its process id, its program, the argument "1" (connect at once),
// its window mode and the same data folder.
RestartPlan planForRunningBot(const QString &dataFolder);

// Every value is single-quoted, so no folder or file name can change what the script does.
QString restartScript(const RestartPlan &plan);

// The value as one single-quoted shell word.
QString shellQuote(const QString &value);

} // namespace mervok::rebooter

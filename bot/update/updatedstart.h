#pragma once
// A start right after an update: the update program starts the bot with "-upd" and at least one
// more argument, and the operator is told once the window is first shown.

#include <QString>
#include <QStringList>

namespace mervok::update {

struct UpdatedStart
{
    // arguments as QCoreApplication::arguments() gives them, the program first.
    static bool isUpdatedStart(const QStringList &arguments)
    {
        return arguments.size() >= 3 && arguments.at(1) == u"-upd";
    }
    // The arguments without the update program's "-upd" and the argument after it, for the
    // parsers of the command line: that argument is the update program's note, never the "1"
    // that connects at start.
    static QStringList withoutUpdateNote(QStringList arguments)
    {
        if (isUpdatedStart(arguments))
            arguments.remove(1, 2);
        return arguments;
    }
    static QString message() { return QStringLiteral("Программа успешно обновлена!"); }
};

} // namespace mervok::update

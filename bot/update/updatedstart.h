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
    static QString message() { return QStringLiteral("Программа успешно обновлена!"); }
};

} // namespace mervok::update

#pragma once
// The running program's version as the update check compares and shows it.

#include <QString>

namespace mervok::update {

struct ProgramVersion
{
    static QString version() { return QStringLiteral("1.3"); }
    static QString edition() { return QStringLiteral("Beta 6"); }
    static int build() { return 752; }
    // "1.3 Beta 6 Сборка 752", as the notice and the update window show it.
    static QString displayText()
    {
        return version() + u' ' + edition() + QStringLiteral(" Сборка ") + QString::number(build());
    }
};

} // namespace mervok::update

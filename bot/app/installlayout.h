#pragma once
// Where the program finds the files it ships with (skins, plug-ins, games): beside it, as in a
// build tree or a portable installation, or in the installed tree that the install rules lay out
// (bin/, lib/mervok/Plugins and Games, share/mervok/Skins, relative to one another).

#include <QString>

namespace mervok::app {

class InstallLayout
{
public:
    // For the program in programDir; the folders may not exist.
    static InstallLayout forProgramFolder(const QString &programDir);
    // For the running program.
    static InstallLayout current();

    QString skins;
    QString plugins;
    QString games;
};

} // namespace mervok::app

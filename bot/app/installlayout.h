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

    // The data folder when --data-dir is not given: the program's own folder for a portable
    // run (the shipped files beside the program, or nothing of an installed tree, and the folder
    // writable); for an installed tree or a folder the operator cannot write, the user's data
    // folder (XDG_DATA_HOME/Mervok). Even root never keeps data among the installed programs.
    static QString defaultDataFolder(const QString &programDir);

    QString skins;
    QString plugins;
    QString games;
    // The shipped files are in the installed tree (lib/mervok, share/mervok), not beside the program.
    bool installedTree = false;
};

} // namespace mervok::app

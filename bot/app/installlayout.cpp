#include "bot/app/installlayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace mervok::app {

namespace {

// Relative paths from the installed program's folder, set by the build from the install rules.
#ifndef MERVOK_LIB_FROM_BIN
#define MERVOK_LIB_FROM_BIN "../lib/mervok"
#endif
#ifndef MERVOK_DATA_FROM_BIN
#define MERVOK_DATA_FROM_BIN "../share/mervok"
#endif

QString firstExisting(const QDir &program, const QString &beside, const QString &installed)
{
    const QString there = program.filePath(beside);
    if (QFileInfo(there).isDir())
        return QDir::cleanPath(there);
    return QDir::cleanPath(program.filePath(installed));
}

} // namespace

InstallLayout InstallLayout::forProgramFolder(const QString &programDir)
{
    const QDir program(programDir);
    const QString lib = QStringLiteral(MERVOK_LIB_FROM_BIN);
    const QString data = QStringLiteral(MERVOK_DATA_FROM_BIN);
    InstallLayout layout;
    layout.skins = firstExisting(program, QStringLiteral("Skins"), data + QStringLiteral("/Skins"));
    layout.plugins = firstExisting(program, QStringLiteral("Plugins"), lib + QStringLiteral("/Plugins"));
    layout.games = firstExisting(program, QStringLiteral("Games"), lib + QStringLiteral("/Games"));
    return layout;
}

InstallLayout InstallLayout::current()
{
    return forProgramFolder(QCoreApplication::applicationDirPath());
}

} // namespace mervok::app

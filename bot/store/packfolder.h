#pragma once
// Packs a folder of the data folder ("Logs", "Dialogs", "History") with its subfolders into a zip
// archive named after it beside the folder, replacing the previous archive.

#include <QString>

namespace mervok::store {

class PackFolder
{
public:
    enum class Result { Packed, NoFolder, BadName, Failed, Unsupported };

    // name: a folder directly inside dataDir. The archive is dataDir/name.zip and holds the folder
    // itself, so unpacking it gives back name/ with everything below it.
    static Result pack(const QString &dataDir, const QString &name, QString *error = nullptr);

    static QString archivePath(const QString &dataDir, const QString &name);
    static bool available();
};

} // namespace mervok::store

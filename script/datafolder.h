#pragma once
// The folder that a script's files live in: turns the paths a script names into paths inside it.
// Paths in a script may carry what a user wrote, so they never reach the bot's own files.

#include <optional>

#include <QString>

namespace mervok::script {

class DataFolder
{
public:
    // The folder, below the data folder, that chat scripts keep their files in.
    static QString scriptsFolderName() { return QStringLiteral("Scripts"); }

    // Files inside root only; no data folder is known, so no path is read as relative to one.
    explicit DataFolder(const QString &root);
    // What the bot and the editor use: the script files live in dataFolder's Scripts folder. A path
    // written relative to the data folder ("Scripts\guests.txt") names the same file as one written
    // relative to Scripts ("guests.txt"); any other path is below Scripts as well.
    static DataFolder ofScripts(const QString &dataFolder);

    QString root() const { return m_root; }

    // The absolute path for a path written in a script (relative to the folder, "\" or "/"
    // as separator), or nothing when it would lead outside the folder, is not a file path, or
    // names one of the bot's own stores (isBotStoreName) — also through a link.
    std::optional<QString> resolve(const QString &scriptPath) const;

    // The names of the files that hold the bot's data and secrets (database and its side files,
    // pool list, settings, profile file): no script reads or writes a file of that name, wherever
    // it lies.
    static bool isBotStoreName(const QString &fileName);

private:
    QString m_root;
    QString m_dataFolder; // empty unless made by ofScripts
};

} // namespace mervok::script

#pragma once
// The registry of the list files beside the program: each owner registers its file with the
// folder it lives in and how to read and write it; start-up reads them all, shutdown writes them.

#include <functional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace mervok::store {

class ListFiles
{
public:
    struct Entry
    {
        QString name;   // "AdsList.dat"
        QString folder; // below the data folder, "/"-separated: "Services"
        // Reads the file; called only when it exists. False stops the loading.
        std::function<bool(const QString &path)> load;
        // Writes the file (atomically). False stops the saving.
        std::function<bool(const QString &path)> save;
        // Called at loading instead of load when the file is in none of its folders.
        std::function<void()> missing = {};
        // Decides at saving whether the file is written at all; unset means always.
        std::function<bool()> shouldSave = {};
        // Folders read from when the file is not in its own folder, for files an earlier version
        // kept elsewhere. Saving always writes to folder.
        QStringList legacyFolders = {};
    };

    // News, templates, complaints and call forwarding were read from Services and written to
    // Resources by earlier versions, so edits made there were lost at the next start. They now
    // live in Resources, where those versions left the latest copy, and are still found in
    // Services when Resources has none.
    static constexpr const char *kSharedListFolder = "Resources";
    static constexpr const char *kSharedListLegacyFolder = "Services";

    explicit ListFiles(const QString &dataDir);

    // Adds a file; a file of the same name and folder replaces the earlier registration.
    void add(Entry entry);
    // One of the files the shared folder holds ("NewsList.dat" and the like).
    void addShared(const QString &name, std::function<bool(const QString &)> load,
                   std::function<bool(const QString &)> save);

    // LoadListFiles: creates Resources, then reads every registered file in registration order.
    // A file whose reader fails stops the loading with what was read so far; returns false then.
    // A file that cannot be read at all (isUnreadable) does not stop it: it is skipped, and not saved.
    bool loadListFiles();
    // SaveListFiles: writes every file in registration order; the first failure ends it silently.
    // A file whose load failed (or that a failed load left unread), and a file found unreadable,
    // is not written: it keeps what it holds.
    bool saveListFiles();
    // Reads one registered file the way LoadListFiles does, for an owner that registers after the
    // start-up has loaded the others. False when it is not registered or failed to read.
    bool loadFile(const QString &name);

    // The path a registered file is written to; empty when no file of that name is registered.
    QString pathOf(const QString &name) const;

    QString pathOf(const Entry &entry) const;
    QStringList names() const;
    // The name of the file that stopped the last load or save, empty when none did.
    QString failedFile() const { return m_failed; }

private:
    bool loadEntry(const Entry &entry);

    QString m_dataDir;
    QList<Entry> m_entries;
    QString m_failed;
    QSet<QString> m_notLoaded; // paths not to be saved, see saveListFiles
};

} // namespace mervok::store

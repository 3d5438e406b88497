#pragma once
// One bot per data folder: a lock file in the folder, held while the bot runs. A bot that crashed
// or was killed leaves a lock that names a process that is gone; the next start takes it over.

#include <memory>

#include <QString>

class QLockFile;

namespace mervok::app {

class DataFolderLock
{
public:
    DataFolderLock();
    ~DataFolderLock();

    static QString fileName() { return QStringLiteral("mervok.lock"); }

    // False with the reason for the operator when another bot holds the folder or the lock
    // cannot be made.
    bool acquire(const QString &dataDir, QString *why);

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace mervok::app

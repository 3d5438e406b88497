#include "bot/app/datafolderlock.h"

#include <QDir>
#include <QLockFile>

namespace mervok::app {

DataFolderLock::DataFolderLock() = default;
DataFolderLock::~DataFolderLock() = default;

bool DataFolderLock::acquire(const QString &dataDir, QString *why)
{
    QDir dir(dataDir);
    if (!dir.mkpath(QStringLiteral("."))) {
        *why = QStringLiteral("cannot create the data folder %1").arg(QDir::toNativeSeparators(dir.absolutePath()));
        return false;
    }
    m_lock = std::make_unique<QLockFile>(dir.filePath(fileName()));
    // Never stale by age: a bot runs for months. A lock whose process is gone is stale at once.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    const QString folder = QDir::toNativeSeparators(dir.absolutePath());
    qint64 pid = 0;
    QString host, app;
    if (m_lock->error() == QLockFile::LockFailedError && m_lock->getLockInfo(&pid, &host, &app)) {
        *why = QStringLiteral("another bot (process %1) is running on the data folder %2; stop it first or "
                              "choose another folder with --data-dir")
                   .arg(pid)
                   .arg(folder);
    } else {
        *why = QStringLiteral("cannot lock the data folder %1 (%2)").arg(folder, dir.filePath(fileName()));
    }
    m_lock.reset();
    return false;
}

} // namespace mervok::app

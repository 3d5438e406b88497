#include "script/datafolder.h"

#include <QDir>
#include <QFileInfo>

namespace mervok::script {

namespace {

bool isInside(const QString &path, const QString &root)
{
    return path.startsWith(root + u'/') && path.size() > root.size() + 1;
}

} // namespace

DataFolder::DataFolder(const QString &root)
    : m_root(QDir::cleanPath(QDir(root).absolutePath()))
{
}

DataFolder DataFolder::ofScripts(const QString &dataFolder)
{
    const QString data = QDir::cleanPath(QDir(dataFolder).absolutePath());
    DataFolder folder(data + u'/' + scriptsFolderName());
    folder.m_dataFolder = data;
    return folder;
}

bool DataFolder::isBotStoreName(const QString &fileName)
{
    static const QStringList names = {QStringLiteral("PoolList.dat"), QStringLiteral("Settings.ini"),
                                      QStringLiteral("database.txt"), QStringLiteral("Options.ini")};
    static const QStringList endings = {QStringLiteral(".sqlite"), QStringLiteral(".sqlite-journal"),
                                        QStringLiteral(".sqlite-wal"), QStringLiteral(".sqlite-shm")};
    for (const QString &name : names) {
        if (fileName.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    for (const QString &ending : endings) {
        if (fileName.endsWith(ending, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::optional<QString> DataFolder::resolve(const QString &scriptPath) const
{
    QString path = scriptPath.trimmed();
    path.replace(u'\\', u'/');
    // A colon is a drive or a stream on Windows: never part of a name inside the folder.
    if (path.isEmpty() || path.contains(u':') || path.contains(QChar(0)))
        return std::nullopt;
    // Scripts written for a bot whose scripts' root was the data folder name their files there.
    const QString scriptsPrefix = scriptsFolderName() + u'/';
    if (!m_dataFolder.isEmpty() && path.startsWith(scriptsPrefix, Qt::CaseInsensitive))
        path = path.mid(scriptsPrefix.size());
    const QString candidate = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : m_root + u'/' + path);
    if (!isInside(candidate, m_root) || isBotStoreName(QFileInfo(candidate).fileName()))
        return std::nullopt;

    // A link inside the folder must not lead out of it either: check the deepest part that exists.
    const QString canonicalRoot = QFileInfo(m_root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return candidate; // the folder itself does not exist yet, so nothing below it can be a link
    QString existing = candidate;
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink() && isInside(existing, m_root))
        existing = QFileInfo(existing).path();
    if (existing != m_root) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (canonical.isEmpty() || !isInside(canonical, canonicalRoot) || isBotStoreName(QFileInfo(canonical).fileName()))
            return std::nullopt;
    }
    // The scripts' folder made a link to the data folder (or above it) would open everything the bot
    // keeps: inside the data folder only what really lies in its Scripts folder is reachable.
    if (!m_dataFolder.isEmpty()) {
        const QString canonicalData = QFileInfo(m_dataFolder).canonicalFilePath();
        const bool overlaps = canonicalRoot == canonicalData || isInside(canonicalRoot, canonicalData)
                              || isInside(canonicalData, canonicalRoot);
        if (!canonicalData.isEmpty() && overlaps && canonicalRoot != canonicalData + u'/' + scriptsFolderName())
            return std::nullopt;
    }
    return candidate;
}

} // namespace mervok::script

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

std::optional<QString> DataFolder::resolve(const QString &scriptPath) const
{
    QString path = scriptPath.trimmed();
    path.replace(u'\\', u'/');
    // A colon is a drive or a stream on Windows: never part of a name inside the folder.
    if (path.isEmpty() || path.contains(u':') || path.contains(QChar(0)))
        return std::nullopt;
    const QString candidate = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : m_root + u'/' + path);
    if (!isInside(candidate, m_root))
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
        if (canonical.isEmpty() || !isInside(canonical, canonicalRoot))
            return std::nullopt;
    }
    return candidate;
}

} // namespace mervok::script

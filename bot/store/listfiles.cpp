#include "bot/store/listfiles.h"

#include <exception>

#include <QDir>
#include <QFileInfo>

#include "bot/store/textfile.h"

namespace mervok::store {

namespace {

// An owner's reader that throws counts as a failed file, like one that returns false.
bool runGuarded(const std::function<bool(const QString &)> &step, const QString &path)
{
    try {
        return step(path);
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

ListFiles::ListFiles(const QString &dataDir)
    : m_dataDir(dataDir)
{
}

void ListFiles::add(Entry entry)
{
    for (Entry &existing : m_entries) {
        if (existing.name == entry.name && existing.folder == entry.folder) {
            existing = std::move(entry);
            return;
        }
    }
    m_entries.append(std::move(entry));
}

void ListFiles::addShared(const QString &name, std::function<bool(const QString &)> load,
                          std::function<bool(const QString &)> save)
{
    Entry entry{name, QString::fromLatin1(kSharedListFolder), std::move(load), std::move(save)};
    entry.legacyFolders = {QString::fromLatin1(kSharedListLegacyFolder)};
    add(std::move(entry));
}

QString ListFiles::pathOf(const Entry &entry) const
{
    return QDir(m_dataDir).filePath(entry.folder + u'/' + entry.name);
}

QStringList ListFiles::names() const
{
    QStringList out;
    for (const Entry &entry : m_entries)
        out.append(entry.folder + u'/' + entry.name);
    return out;
}

bool ListFiles::loadListFiles()
{
    m_failed.clear();
    m_notLoaded.clear();
    QDir(m_dataDir).mkpath(QStringLiteral("Resources"));
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (!loadEntry(m_entries.at(i))) {
            // What failed, and what the stop left unread, holds nothing of its file: saving it
            // would replace the file with an empty list.
            for (qsizetype j = i; j < m_entries.size(); ++j)
                m_notLoaded.insert(pathOf(m_entries.at(j)));
            return false;
        }
    }
    return true;
}

bool ListFiles::loadEntry(const Entry &entry)
{
    QString path = pathOf(entry);
    if (!QFileInfo(path).isFile()) {
        path.clear();
        for (const QString &folder : entry.legacyFolders) {
            const QString legacy = QDir(m_dataDir).filePath(folder + u'/' + entry.name);
            if (QFileInfo(legacy).isFile()) {
                path = legacy;
                break;
            }
        }
    }
    if (path.isEmpty()) {
        if (entry.missing)
            entry.missing();
        return true;
    }
    if (entry.load && !runGuarded(entry.load, path)) {
        m_notLoaded.insert(pathOf(entry));
        // A file that cannot be read is reported and kept as it is; the files after it still load.
        if (isUnreadable(path))
            return true;
        m_failed = entry.name;
        return false;
    }
    m_notLoaded.remove(pathOf(entry));
    return true;
}

bool ListFiles::loadFile(const QString &name)
{
    m_failed.clear();
    for (const Entry &entry : m_entries) {
        if (entry.name == name)
            return loadEntry(entry);
    }
    return false;
}

QString ListFiles::pathOf(const QString &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.name == name)
            return pathOf(entry);
    }
    return {};
}

bool ListFiles::saveListFiles()
{
    m_failed.clear();
    for (const Entry &entry : m_entries) {
        if (!entry.save || (entry.shouldSave && !entry.shouldSave()))
            continue;
        // A file that could not be read stays as the operator left it.
        const QString path = pathOf(entry);
        if (m_notLoaded.contains(path) || isUnreadable(path))
            continue;
        if (!runGuarded(entry.save, path)) {
            m_failed = entry.name;
            return false;
        }
    }
    return true;
}

} // namespace mervok::store

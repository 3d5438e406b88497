#include "bot/store/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include "common/textcodec.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace mervok::store {

namespace {

// Makes the rename of a replaced file durable, not only its content: QSaveFile syncs the data
// before renaming but leaves the folder entry to the kernel.
void syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

struct Mark
{
    QString why;
    bool reported = false;
};

QMutex g_marksMutex;
QHash<QString, Mark> g_marks; // absolute path -> why it could not be read

QString key(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

bool isUnreadable(const QString &path)
{
    const QMutexLocker lock(&g_marksMutex);
    return g_marks.contains(key(path));
}

QString unreadableReason(const QString &path)
{
    const QMutexLocker lock(&g_marksMutex);
    return g_marks.value(key(path)).why;
}

void markUnreadable(const QString &path, const QString &why)
{
    const QString k = key(path);
    const QString text = QStringLiteral("Не удалось прочитать файл %1 (%2). Файл оставлен как есть и не будет "
                                        "перезаписан; бот работает без него, с настройками по умолчанию")
                             .arg(QDir::toNativeSeparators(k), why);
    const QMutexLocker lock(&g_marksMutex);
    Mark &mark = g_marks[k];
    if (mark.why != text)
        mark = Mark{text, false};
}

void clearUnreadable(const QString &path)
{
    const QMutexLocker lock(&g_marksMutex);
    g_marks.remove(key(path));
}

QStringList takeUnreadableReports(const QString &folder)
{
    const QString prefix = key(folder) + u'/';
    QStringList out;
    const QMutexLocker lock(&g_marksMutex);
    for (auto it = g_marks.begin(); it != g_marks.end(); ++it) {
        if (!it->reported && it.key().startsWith(prefix)) {
            it->reported = true;
            out.append(it->why);
        }
    }
    out.sort();
    return out;
}

QString decodeText(const QByteArray &bytes)
{
    return text::decodeText(bytes, text::CutUtf8::KeepHead);
}

std::optional<QString> readTextFile(const QString &path, qint64 maxBytes)
{
    text::ReadResult read = text::readText(path, maxBytes, text::CutUtf8::KeepHead);
    if (read.failed())
        markUnreadable(path, read.error);
    else
        clearUnreadable(path);
    if (!read.ok())
        return std::nullopt;
    return std::move(read.text);
}

QStringList splitLines(const QString &text)
{
    return text::splitLines(text);
}

QStringList readTextLines(const QString &path, qint64 maxBytes)
{
    const auto text = readTextFile(path, maxBytes);
    return text ? splitLines(*text) : QStringList{};
}

bool writeFileAtomic(const QString &path, const QByteArray &bytes, QString *error, bool ownerOnly)
{
    if (isUnreadable(path)) {
        if (error)
            *error = unreadableReason(path);
        return false;
    }
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create folder %1").arg(info.absolutePath());
        return false;
    }
    if (!text::commitFile(path, bytes, error, ownerOnly))
        return false;
    syncFolder(info.absolutePath());
    return true;
}

bool writeTextFileAtomic(const QString &path, const QString &text, QString *error, bool ownerOnly)
{
    return writeFileAtomic(path, text.toUtf8(), error, ownerOnly);
}

bool writeTextLinesAtomic(const QString &path, const QStringList &lines, QString *error, bool ownerOnly)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return writeTextFileAtomic(path, text, error, ownerOnly);
}

QStringList keepUnderstoodPlaces(const QString &path, const QStringList &newLines,
                                 const std::function<bool(const QString &)> &understood)
{
    const std::optional<QString> old = readTextFile(path);
    if (!old)
        return newLines;
    QStringList out;
    qsizetype next = 0;
    for (const QString &line : splitLines(*old)) {
        if (!understood(line))
            out.append(line);
        else if (next < newLines.size())
            out.append(newLines.at(next++));
    }
    for (; next < newLines.size(); ++next)
        out.append(newLines.at(next));
    return out;
}

} // namespace mervok::store

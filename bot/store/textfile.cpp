#include "bot/store/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

} // namespace

QString decodeText(const QByteArray &bytes)
{
    return text::decodeText(bytes, text::CutUtf8::KeepHead);
}

std::optional<QString> readTextFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > maxBytes)
        return std::nullopt;
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return decodeText(bytes);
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

bool writeFileAtomic(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create folder %1").arg(info.absolutePath());
        return false;
    }
    if (!text::commitFile(path, bytes, error))
        return false;
    syncFolder(info.absolutePath());
    return true;
}

bool writeTextFileAtomic(const QString &path, const QString &text, QString *error)
{
    return writeFileAtomic(path, text.toUtf8(), error);
}

bool writeTextLinesAtomic(const QString &path, const QStringList &lines, QString *error)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return writeTextFileAtomic(path, text, error);
}

} // namespace mervok::store

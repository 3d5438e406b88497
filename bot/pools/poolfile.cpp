#include "bot/pools/poolfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "bot/store/textfile.h"

namespace mervok::pools {

bool PoolFile::parseLine(const QString &line, PoolEntry *entry)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0)
        return false;
    bool ok = false;
    const qulonglong uin = line.left(eq).trimmed().toULongLong(&ok);
    if (!ok || uin == 0 || uin > 0xFFFFFFFFull)
        return false;
    PoolEntry e;
    e.uin = quint32(uin);
    const qsizetype bar = line.indexOf(QChar(kLimitSeparator), eq + 1);
    if (bar < 0) {
        e.password = line.mid(eq + 1);
    } else {
        e.password = line.mid(eq + 1, bar - eq - 1);
        const int limit = line.mid(bar + 1).trimmed().toInt(&ok);
        e.limit = ok ? limit : kDefaultLimit;
    }
    if (entry)
        *entry = e;
    return true;
}

QString PoolFile::formatLine(const PoolEntry &entry)
{
    return QString::number(entry.uin) + u'=' + entry.password + QChar(kLimitSeparator) + QString::number(entry.limit);
}

QList<PoolEntry> PoolFile::parse(const QString &text)
{
    QList<PoolEntry> entries;
    for (const QString &line : store::splitLines(text)) {
        PoolEntry e;
        if (parseLine(line, &e))
            entries.append(e);
    }
    return entries;
}

QList<PoolEntry> PoolFile::load(const QString &path, bool *exists)
{
    const bool there = QFileInfo::exists(path);
    if (exists)
        *exists = there;
    if (!there)
        return {};
    const std::optional<QString> text = store::readTextFile(path);
    return text ? parse(*text) : QList<PoolEntry>();
}

bool PoolFile::save(const QString &path, const QList<PoolEntry> &entries, QString *error)
{
    // The accounts of a file that could not be read are still in it: it is not written over.
    if (store::isUnreadable(path))
        return true;
    QStringList lines;
    for (const PoolEntry &e : entries)
        lines.append(formatLine(e));
    lines = store::keepUnderstoodPlaces(path, lines, [](const QString &line) { return parseLine(line, nullptr); });
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    const QByteArray bytes = text.toUtf8();

    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create folder %1").arg(info.absolutePath());
        return false;
    }
    // The temporary file gets the owner-only mode before the first byte of a password is written,
    // so neither it nor the renamed file is ever readable by others.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace mervok::pools

#include "bot/antiflood/floodstamps.h"

#include <sys/stat.h>

#include <QFile>

#include "bot/store/textfile.h"

namespace mervok::antiflood {

FloodStamps::FloodStamps(QString path)
    : m_path(std::move(path))
{
}

QString FloodStamps::format(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

std::optional<QTime> FloodStamps::parse(const QString &stamp)
{
    // Written by hand or by another version: one or two digits per field, nothing else.
    const QStringList parts = stamp.trimmed().split(u':');
    if (parts.size() != 3)
        return std::nullopt;
    int fields[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString &p = parts.at(i);
        if (p.isEmpty() || p.size() > 2)
            return std::nullopt;
        for (QChar c : p) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        fields[i] = p.toInt();
    }
    const QTime t(fields[0], fields[1], fields[2]);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

FloodStamps::DiskState FloodStamps::diskState(const QString &path)
{
    // The inode tells a file replaced by rename (our writes, most editors), the time in
    // nanoseconds and the size an edit in place.
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_size)};
}

void FloodStamps::noteDiskState()
{
    m_disk = diskState(m_path);
    m_known = true;
}

void FloodStamps::refresh()
{
    if (m_dirty)
        return;
    if (m_known && diskState(m_path) == m_disk)
        return;
    load();
}

void FloodStamps::load()
{
    m_lines.clear();
    noteDiskState();
    for (const QString &raw : store::readTextLines(m_path)) {
        const qsizetype eq = raw.indexOf(u'=');
        if (eq < 0)
            m_lines.push_back({false, QString(), QString(), raw});
        else
            m_lines.push_back({true, raw.left(eq), raw.mid(eq + 1), QString()});
    }
    index();
}

void FloodStamps::index()
{
    m_first.clear();
    m_first.reserve(qsizetype(m_lines.size()));
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        const Line &l = m_lines[size_t(i)];
        if (l.pair && !m_first.contains(l.name))
            m_first.insert(l.name, i);
    }
}

std::optional<QString> FloodStamps::value(const QString &name) const
{
    const auto it = m_first.constFind(name);
    if (it == m_first.constEnd())
        return std::nullopt;
    return m_lines[size_t(*it)].value;
}

bool FloodStamps::setValue(const QString &name, const QString &value)
{
    const auto it = m_first.constFind(name);
    if (it == m_first.constEnd()) {
        m_first.insert(name, qsizetype(m_lines.size()));
        m_lines.push_back({true, name, value, QString()});
        m_dirty = true;
        return true;
    }
    QString &current = m_lines[size_t(*it)].value;
    if (current == value)
        return false;
    current = value;
    m_dirty = true;
    return true;
}

bool FloodStamps::addIfMissing(const QString &name, const QString &value)
{
    if (m_first.contains(name))
        return false;
    return setValue(name, value);
}

bool FloodStamps::save(QString *error)
{
    if (!m_dirty && m_known && m_disk.exists)
        return true;
    QString text;
    text.reserve(qsizetype(m_lines.size()) * 20);
    for (const Line &l : m_lines) {
        if (l.pair) {
            text += l.name;
            text += u'=';
            text += l.value;
        } else {
            text += l.raw;
        }
        text += QLatin1String("\r\n");
    }
    if (!store::writeTextFileAtomic(m_path, text, error))
        return false;
    m_dirty = false;
    noteDiskState();
    return true;
}

} // namespace mervok::antiflood

#pragma once
// The anti-flood stamp file: one line per sender, "UIN=H:MM:SS", the clock time of his last
// accepted message. The lines stay in memory between messages; the file is read again whenever
// it changed on disk since we last read or wrote it (the operator edited it), so the file stays
// the truth. Lines that are not "name=value" are kept where they are and never match.

#include <optional>
#include <vector>

#include <QHash>
#include <QString>
#include <QTime>

namespace mervok::antiflood {

class FloodStamps
{
public:
    explicit FloodStamps(QString path);

    static QString fileName() { return QStringLiteral("AntiFlood.txt"); }
    // The stamp as written: hours, minutes and seconds of the clock.
    static QString format(const QTime &time);
    // A stamp as read: "H:MM:SS" or "HH:MM:SS"; nothing when it is no time of day.
    static std::optional<QTime> parse(const QString &stamp);

    QString path() const { return m_path; }

    // Reads the file again when it changed on disk since our last read or write (or was removed:
    // then the list starts empty). Nothing happens while unsaved changes are pending.
    void refresh();

    // The value of the first line with this name.
    std::optional<QString> value(const QString &name) const;
    // Sets the value of the first line with this name, or appends a line. True when the list changed.
    bool setValue(const QString &name, const QString &value);
    bool contains(const QString &name) const { return m_first.contains(name); }
    // Appends a line unless one with this name exists. True when it was added.
    bool addIfMissing(const QString &name, const QString &value);

    qsizetype size() const { return qsizetype(m_lines.size()); }
    bool isDirty() const { return m_dirty; }
    // Writes the whole list atomically (only when it changed); false when the write failed.
    bool save(QString *error = nullptr);

private:
    struct Line
    {
        bool pair = true; // "name=value"; otherwise raw is the line as read
        QString name;
        QString value;
        QString raw;
    };
    void load();
    void index();
    void noteDiskState();

    QString m_path;
    std::vector<Line> m_lines;
    QHash<QString, qsizetype> m_first; // name -> index of its first line
    bool m_dirty = false;
    bool m_known = false; // the disk state below is what we last read or wrote
    struct DiskState
    {
        bool exists = false;
        quint64 inode = 0;
        qint64 modifiedNs = 0;
        qint64 bytes = -1;
        bool operator==(const DiskState &) const = default;
    };
    static DiskState diskState(const QString &path);
    DiskState m_disk;
};

} // namespace mervok::antiflood

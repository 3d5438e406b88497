#pragma once
// The records of the statistics: eight rows (most messages in and out, most users online, longest
// run, fullest room, longest message, most new users, richest user), each with its value, when it
// was reached and whether it is kept; Resources/Records.txt between runs.

#include <QList>
#include <QObject>
#include <QString>

namespace mervok::engine {

class Clock;

class Records : public QObject
{
    Q_OBJECT
public:
    enum Row {
        IncomingMessages = 0,
        OutgoingMessages = 1,
        UsersOnline = 2,
        Uptime = 3,
        UsersInRoom = 4,
        MessageLength = 5,
        NewUsers = 6,
        RichestUser = 7,
    };
    static constexpr int kRows = 8;

    struct Record
    {
        QString value = QStringLiteral("0"); // row 7: points + " - " + Nick [ID]
        QString reached;                     // time and date
        bool enabled = true;
    };

    static QString caption(int row);
    static QString fileName() { return QStringLiteral("Records.txt"); }

    explicit Records(Clock &clock, QObject *parent = nullptr);

    // UseRecords: with it off nothing changes.
    void setEnabled(bool on) { m_useRecords = on; }
    bool isEnabled() const { return m_useRecords; }

    const Record &record(int row) const;
    void setRowEnabled(int row, bool enabled);

    // UpdateRecord: for an enabled row, a value above the stored one is kept with the current time
    // and date; true when it was. Row 7 compares the points at the start of its text and keeps
    // text (when given) as its value.
    bool update(int row, qint64 value, const QString &text = {});

    // Rows 0 to 6 from the file (row 7 starts afresh each run); a missing file changes nothing.
    bool load(const QString &path);
    bool save(const QString &path) const;

signals:
    void recordChanged(int row);

private:
    Clock &m_clock;
    Record m_rows[kRows];
    bool m_useRecords = false;
};

} // namespace mervok::engine

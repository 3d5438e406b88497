#pragma once
// The event log: one line per event, kept in memory for the console and told to listeners.

#include <QObject>
#include <QStringList>

namespace mervok::engine {

class Clock;

class EventLog : public QObject
{
    Q_OBJECT
public:
    explicit EventLog(Clock &clock, QObject *parent = nullptr);

    // AddEventLog: the line as the current view shows it (time prefix by the profile's switch).
    void add(const QString &text);

    QStringList lines() const { return m_lines; }
    void clear();

    // Before the Settings table is open every line gets the time, in the plain view.
    void setSettingsOpen(bool open) { m_settingsOpen = open; }
    void setAddDate(bool on) { m_addDate = on; }
    void setHtmlView(bool on) { m_html = on; }
    bool htmlView() const { return m_html && m_settingsOpen; }
    // Lines kept in memory; 0 keeps all.
    void setMaxLines(int n) { m_maxLines = n; }

signals:
    void lineAdded(const QString &line);

private:
    Clock &m_clock;
    QStringList m_lines;
    bool m_settingsOpen = false;
    bool m_addDate = true;
    bool m_html = false;
    int m_maxLines = 0;
};

} // namespace mervok::engine

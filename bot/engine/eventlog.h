#pragma once
// The event log: one line per event, kept in memory for the console and told to listeners; saved
// to Logs/<date>.log at shutdown and, when automatic packing is on, by count or by time.

#include <functional>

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
    // Control characters in text are shown escaped (text::escapeControls).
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
    // The hint of the formatted view: the number of lines + " событий ".
    QString countHint() const;

    // Saving to Logs/<date>.log inside dataDir. Lines already saved are not written twice, so the
    // timed save, the save by count and the one at shutdown can follow each other on one day.
    void setDataDir(const QString &dataDir) { m_dataDir = dataDir; }
    QString logFilePath() const;
    bool saveToFile();

    // Automatic saving and packing: by count empties the view after saving; by time does not.
    struct AutoPack
    {
        bool enabled = false;     // AutoPackLogs
        bool byCount = true;      // LogCustomEvents (else LogCustomTime)
        int events = 500;         // AutoPackLogsEvents, 1 to 5000
        int minutes = 30;         // AutoPackLogsMinutes, 1 to 5000
    };
    void setAutoPack(const AutoPack &autoPack) { m_autoPack = autoPack; }
    const AutoPack &autoPack() const { return m_autoPack; }
    // Packs the Logs folder; set by the owner of the archiver. Unset: the log is only saved.
    void setPacker(std::function<void()> packer) { m_packer = std::move(packer); }
    // The timer's work: save the view without emptying it and pack the folder.
    void savePeriodically();

signals:
    void lineAdded(const QString &line);
    void cleared();

private:
    void saveAndPack(bool empty);

    Clock &m_clock;
    QStringList m_lines;
    qsizetype m_saved = 0; // leading lines of m_lines already in a log file
    bool m_settingsOpen = false;
    bool m_addDate = true;
    bool m_html = false;
    int m_maxLines = 0;
    QString m_dataDir;
    AutoPack m_autoPack;
    std::function<void()> m_packer;
    bool m_packing = false;
};

} // namespace mervok::engine

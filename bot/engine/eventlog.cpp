#include "bot/engine/eventlog.h"

#include <QDir>
#include <QFileInfo>

#include "bot/engine/clock.h"
#include "bot/store/textfile.h"
#include "common/textcodec.h"

namespace mervok::engine {

EventLog::EventLog(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

void EventLog::add(const QString &rawText)
{
    // Every line of the log (the console, standard output, Logs/) is one line whatever the text
    // held: a user's message cannot forge lines or send escape codes to a terminal.
    const QString text = mervok::text::escapeControls(rawText);
    const QString time = m_clock.timeText();
    QString line;
    if (!m_settingsOpen)
        line = u'[' + time + QStringLiteral("] ") + text;
    else if (m_html)
        line = m_addDate ? QStringLiteral("<b>[") + time + QStringLiteral("]</b> ") + text : text;
    else
        line = m_addDate ? u'[' + time + QStringLiteral("] ") + text : text;
    m_lines.append(line);
    if (m_maxLines > 0 && m_lines.size() > m_maxLines) {
        const qsizetype drop = m_lines.size() - m_maxLines;
        m_lines.remove(0, drop);
        m_saved = qMax<qsizetype>(0, m_saved - drop);
    }
    emit lineAdded(line);

    if (m_autoPack.enabled && m_autoPack.byCount && !m_packing
        && m_lines.size() >= qBound(1, m_autoPack.events, 5000))
        saveAndPack(true);
}

void EventLog::clear()
{
    m_lines.clear();
    m_saved = 0;
    emit cleared();
}

QString EventLog::countHint() const
{
    return QString::number(m_lines.size()) + QStringLiteral(" событий ");
}

QString EventLog::logFilePath() const
{
    return QDir(m_dataDir).filePath(QStringLiteral("Logs/") + m_clock.dateText() + QStringLiteral(".log"));
}

bool EventLog::saveToFile()
{
    if (m_dataDir.isEmpty())
        return false;
    if (m_saved >= m_lines.size())
        return true;
    const QString path = logFilePath();
    // Earlier runs and earlier saves of the day stay in the file; the file is replaced whole so a
    // crash in the middle leaves the previous copy.
    QStringList lines = store::readTextLines(path);
    lines += m_lines.mid(m_saved);
    // What users wrote is in the log: the folder and a new file are the owner's only.
    mervok::text::makePrivateFolder(QFileInfo(path).absolutePath());
    if (!store::writeTextLinesAtomic(path, lines, nullptr, true))
        return false; // skipped silently: the lines stay unsaved and go with the next save
    m_saved = m_lines.size();
    return true;
}

void EventLog::saveAndPack(bool empty)
{
    m_packing = true;
    saveToFile();
    if (empty)
        clear();
    if (m_packer)
        m_packer();
    m_packing = false;
}

void EventLog::savePeriodically()
{
    if (!m_lines.isEmpty())
        saveAndPack(false);
}

} // namespace mervok::engine

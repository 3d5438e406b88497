#include "bot/engine/eventlog.h"

#include "bot/engine/clock.h"

namespace mervok::engine {

EventLog::EventLog(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

void EventLog::add(const QString &text)
{
    const QString time = m_clock.timeText();
    QString line;
    if (!m_settingsOpen)
        line = u'[' + time + QStringLiteral("] ") + text;
    else if (m_html)
        line = m_addDate ? QStringLiteral("<b>[") + time + QStringLiteral("]</b> ") + text : text;
    else
        line = m_addDate ? u'[' + time + QStringLiteral("] ") + text : text;
    m_lines.append(line);
    if (m_maxLines > 0 && m_lines.size() > m_maxLines)
        m_lines.remove(0, m_lines.size() - m_maxLines);
    emit lineAdded(line);
}

void EventLog::clear()
{
    m_lines.clear();
}

} // namespace mervok::engine

#include "bot/engine/savetimers.h"

#include "bot/engine/clock.h"
#include "bot/engine/configfile.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/records.h"

namespace mervok::engine {

namespace {
const QString S = QStringLiteral("Settings");
}

SaveTimers::SaveTimers(Engine &engine, ConfigFile &config, Records &records)
    : m_engine(engine)
    , m_config(config)
    , m_records(records)
{
    connect(&config, &ConfigFile::changed, this, &SaveTimers::reschedule);
}

SaveTimers::~SaveTimers()
{
    stopTimers();
}

void SaveTimers::cancel(int &timer)
{
    if (timer)
        m_engine.clock().cancel(timer);
    timer = 0;
}

void SaveTimers::reschedule()
{
    if (!m_timersOn)
        return;
    scheduleAutoSave();
    scheduleLogTimer();
}

void SaveTimers::scheduleAutoSave()
{
    const store::SettingsIni &settings = m_config.settings();
    const bool on = settings.boolValue(S, "AutoSaveSettings");
    const int minutes = qMax(1, settings.intValue(S, "AutoSaveSettingsInterval"));
    if (on && m_autoSaveTimer && minutes == m_autoSaveMinutes)
        return;
    cancel(m_autoSaveTimer);
    if (!on)
        return;
    m_autoSaveMinutes = minutes;
    // Only Settings.ini: the database and the list files are written at shutdown.
    m_autoSaveTimer = m_engine.clock().schedule(qint64(minutes) * 60000, [this] {
        if (m_config.save())
            m_engine.addEventLog(QStringLiteral("Автосохранение настроек"));
    }, true);
}

void SaveTimers::scheduleLogTimer()
{
    const EventLog::AutoPack &pack = m_engine.eventLog().autoPack();
    const bool on = pack.enabled && !pack.byCount;
    if (on && m_logTimer && pack.minutes == m_logMinutes)
        return;
    cancel(m_logTimer);
    if (!on)
        return;
    m_logMinutes = pack.minutes;
    m_logTimer = m_engine.clock().schedule(qint64(pack.minutes) * 60000,
                                           [this] { m_engine.eventLog().savePeriodically(); }, true);
}

void SaveTimers::startTimers()
{
    m_timersOn = true;
    scheduleAutoSave();
    scheduleLogTimer();
    if (!m_uptimeTimer) {
        m_uptimeTimer = m_engine.clock().schedule(1000, [this] {
            if (!m_engine.anyAccountOnline())
                return;
            Statistics &stats = m_engine.statistics();
            stats.tickUptime();
            m_records.update(Records::Uptime, stats.counters().uptimeSeconds);
        }, true);
    }
    setChart(m_chartOn, m_chartInterval, m_chartSeries);
}

void SaveTimers::stopTimers()
{
    m_timersOn = false;
    cancel(m_autoSaveTimer);
    cancel(m_logTimer);
    cancel(m_uptimeTimer);
    cancel(m_chartTimer);
}

void SaveTimers::setChart(bool on, int intervalMs, Statistics::Series series)
{
    m_chartOn = on;
    m_chartInterval = qMax(100, intervalMs);
    m_chartSeries = series;
    cancel(m_chartTimer);
    if (!on || !m_timersOn)
        return;
    m_chartTimer = m_engine.clock().schedule(m_chartInterval, [this] {
        Statistics &stats = m_engine.statistics();
        const Counters &c = stats.counters();
        qint64 value = 0;
        switch (m_chartSeries) {
        case Statistics::Series::IncomingMessages: value = c.chatLinesIn; break;
        case Statistics::Series::OutgoingMessages: value = c.chatLinesOut; break;
        case Statistics::Series::UsersOnline: value = m_engine.onlineList().size(); break;
        }
        stats.addChartPoint(m_chartSeries, value);
    }, true);
}

} // namespace mervok::engine

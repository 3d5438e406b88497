#pragma once
// The bot's own repeating timers: the automatic save of Settings.ini, the periodic saving of the
// event log, the uptime counter and the chart. Started once the bot is up, stopped at shutdown;
// a change of the settings file reschedules them.

#include <QObject>

#include "bot/engine/service.h"
#include "bot/engine/statistics.h"

namespace mervok::engine {

class ConfigFile;
class Engine;
class Records;

class SaveTimers : public QObject, public Service
{
    Q_OBJECT
public:
    SaveTimers(Engine &engine, ConfigFile &config, Records &records);
    ~SaveTimers() override;

    QString name() const override { return QStringLiteral("timers"); }
    void start(Engine &) override { startTimers(); }
    void shutdown(Engine &) override { stopTimers(); }

    void startTimers();
    void stopTimers();
    // The chart ("Строить график"): a point of the series every intervalMs while on.
    void setChart(bool on, int intervalMs, Statistics::Series series);

private:
    void reschedule();
    void scheduleAutoSave();
    void scheduleLogTimer();
    void cancel(int &timer);

    Engine &m_engine;
    ConfigFile &m_config;
    Records &m_records;
    bool m_timersOn = false;
    int m_autoSaveTimer = 0;
    int m_uptimeTimer = 0;
    int m_logTimer = 0;
    int m_chartTimer = 0;
    bool m_chartOn = false;
    int m_chartInterval = 1000;
    Statistics::Series m_chartSeries = Statistics::Series::IncomingMessages;
    int m_autoSaveMinutes = 0; // what the running timer was set with
    int m_logMinutes = 0;
};

} // namespace mervok::engine

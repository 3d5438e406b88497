#include "bot/engine/configfile.h"

#include "bot/engine/settingsfile.h"

namespace mervok::engine {

ConfigFile::ConfigFile(const QString &path, FileOptions &options, EventLog &eventLog, Records &records)
    : m_path(path)
    , m_options(options)
    , m_eventLog(eventLog)
    , m_records(records)
{
}

void ConfigFile::load()
{
    m_settings.reset();
    m_settings.load(m_path);
    apply();
}

bool ConfigFile::save()
{
    emit aboutToSave();
    SettingsFile::collect(m_options, m_settings);
    const bool ok = m_settings.save(m_path);
    if (ok)
        emit saved();
    return ok;
}

void ConfigFile::applyChanges()
{
    apply();
    emit changed();
}

void ConfigFile::apply()
{
    SettingsFile::apply(m_settings, m_options);
    SettingsFile::applyEventLog(m_settings, m_eventLog);
    SettingsFile::applyRecords(m_settings, m_records);
}

} // namespace mervok::engine

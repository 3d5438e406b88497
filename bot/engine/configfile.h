#pragma once
// Settings.ini, held once for the whole bot: loading it fills the engine's options, saving writes
// them back with whatever the features and the window put in first. The engine owns the one copy;
// features that keep a section of their own get it from the application root.

#include <QObject>

#include "bot/store/settingsini.h"

namespace mervok::engine {

class EventLog;
struct FileOptions;
class Records;

class ConfigFile : public QObject
{
    Q_OBJECT
public:
    ConfigFile(const QString &path, FileOptions &options, EventLog &eventLog, Records &records);

    store::SettingsIni &settings() { return m_settings; }
    QString path() const { return m_path; }

    // LoadSettingsFile: the file into the options (defaults for what is missing).
    void load();
    // SaveSettingsFile: listeners of aboutToSave put their own options in first. False when the
    // file could not be written.
    bool save();
    // After the file's values were changed from outside (the window): the options take them at
    // once and listeners of changed (the timers) follow.
    void applyChanges();

signals:
    void aboutToSave();
    void saved();
    void changed();

private:
    void apply();

    QString m_path;
    FileOptions &m_options;
    EventLog &m_eventLog;
    Records &m_records;
    store::SettingsIni m_settings;
};

} // namespace mervok::engine

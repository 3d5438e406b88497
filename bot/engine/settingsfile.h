#pragma once
// Moves the options the engine keeps in its own structures between them and "Settings.ini":
// LoadSettingsFile fills them, SaveSettingsFile writes them back, each under its own key.

namespace mervok::store {
class SettingsIni;
}

namespace mervok::engine {

struct FileOptions;
class EventLog;
class Records;

class SettingsFile
{
public:
    static void apply(const store::SettingsIni &ini, FileOptions &options);
    static void collect(const FileOptions &options, store::SettingsIni &ini);

    // The event log's automatic packing and the records switch, read from the file.
    static void applyEventLog(const store::SettingsIni &ini, EventLog &log);
    static void applyRecords(const store::SettingsIni &ini, Records &records);
};

} // namespace mervok::engine

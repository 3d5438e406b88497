#pragma once
// What the bot keeps beside its database between runs and around them: the settings file, the
// list-file registry, the records, the saved chat view, the start-up progress, the timers of the
// automatic save, uptime, log saving and chart, the restart, the console broadcast and sounds.

#include <functional>

#include <QObject>
#include <QStringList>

#include "bot/engine/records.h"
#include "bot/engine/service.h"
#include "bot/engine/statistics.h"
#include "bot/store/listfiles.h"
#include "bot/store/settingsini.h"

namespace mervok::engine {

class Engine;
class SoundPlayer;

class Lifecycle : public QObject, public Service
{
    Q_OBJECT
public:
    explicit Lifecycle(Engine &engine);
    ~Lifecycle() override;

    // The engine's one instance; created and registered when nobody has done it yet.
    static Lifecycle &of(Engine &engine);

    QString name() const override { return QStringLiteral("lifecycle"); }

    // --- Settings.ini -----------------------------------------------------------------------
    store::SettingsIni &settings() { return m_settings; }
    QString settingsPath() const;
    // LoadSettingsFile: the file into the engine's options (defaults for what is missing).
    void loadSettingsFile();
    // SaveSettingsFile: the engine's options into the file; listeners of aboutToSaveSettings put
    // their own options in first. False when the file could not be written.
    bool saveSettingsFile();
    // After the options were changed from outside: timers and switches take effect at once.
    void settingsChanged();
    // "Сохранить изменения": posts the Commands row, writes Settings.ini and the list files. On the
    // first failure returns false with what failed (the table or file name) in errorClass and the
    // reason in errorText; either may be null.
    bool saveAll(QString *errorClass = nullptr, QString *errorText = nullptr);

    // --- List files and records ----------------------------------------------------------------
    store::ListFiles &listFiles() { return m_listFiles; }
    Records &records() { return m_records; }

    // --- Start-up progress -----------------------------------------------------------------------
    // Shown by the splash window; with nobody listening the stages go to the event log.
    void reportProgress(int percent, const QString &stage);

    // --- Timers --------------------------------------------------------------------------------
    void startTimers();
    void stopTimers();
    // Whether an account is online (the uptime counts only then). Unset: the default client's login.
    void setOnlineCheck(std::function<bool()> check) { m_onlineCheck = std::move(check); }
    bool anyAccountOnline() const;
    // The chart ("Строить график"): a point of the series every intervalMs while on.
    void setChart(bool on, int intervalMs, Statistics::Series series);

    // --- The chat view and the event log at shutdown ---------------------------------------------
    QStringList chatView() const { return m_chatView; }
    void clearChatView() { m_chatView.clear(); }
    // "Сохранять логи": the event log goes to Logs at shutdown.
    bool saveLogs() const { return m_saveLogs; }
    void setSaveLogs(bool on) { m_saveLogs = on; }
    // Appends the chat view to Dialogs/<date>.txt.
    bool saveChatView();

    // --- Operator actions ------------------------------------------------------------------------
    // "Обнулить статистику".
    void resetStatistics();
    // The console's "Отправить всем": to the online list, or with room > 0 to that room's users.
    // Returns the number of lines sent.
    int broadcast(const QString &text, int room = 0);
    // PackFolder for "Logs", "Dialogs" or "History"; a failure is logged.
    bool packFolder(const QString &folder);
    // Sounds/<name> when it exists.
    bool playSound(const QString &name);
    SoundPlayer &sounds() { return *m_sounds; }

    // --- Restart -------------------------------------------------------------------------------
    // Asks the program to end and start again; the shutdown sets SafeEnter to No, writes the
    // restart script and starts it.
    void requestRestart();
    bool restartRequested() const { return m_restartRequested; }
    // Replaces starting the script (tests); gets the script path.
    void setRestartLauncher(std::function<bool(const QString &)> launcher) { m_launcher = std::move(launcher); }
    // Shutdown's part of the restart.
    void performRestart();

signals:
    void progress(int percent, const QString &stage);
    void aboutToSaveSettings();
    void settingsSaved();
    void savingProfile();
    void restartRequestedSignal();
    // An operator-facing message (shown by the window, logged without one).
    void operatorMessage(const QString &text);

private:
    void scheduleAutoSave();
    void scheduleLogTimer();
    void cancel(int &timer);
    void logOrShow(const QString &text);

    Engine &m_engine;
    store::SettingsIni m_settings;
    store::ListFiles m_listFiles;
    Records m_records;
    SoundPlayer *m_sounds;
    QStringList m_chatView;
    bool m_saveLogs = true;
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
    std::function<bool()> m_onlineCheck;
    bool m_restartRequested = false;
    std::function<bool(const QString &)> m_launcher;
};

} // namespace mervok::engine

#pragma once
// The bot's side of the plug-in contract: finds the libraries of Plugins/ and Games/ at start-up
// and lists them, hands chat commands to command plug-ins, runs games for the users who chose
// one, and offers the module call the word filter passes chat lines through. The console's
// plug-in and game tabs work on its lists through the operations below.

#include <map>
#include <memory>
#include <optional>

#include <QObject>
#include <QStringList>

#include "bot/engine/service.h"
#include "bot/plugins/pluginrow.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::commands {
class CommandService;
}

namespace mervok::plugins {

class PluginLibrary;

class PluginHost : public QObject, public engine::Service
{
    Q_OBJECT
public:
    // Installs the start-up stages, the plug-in command stage, the games' command and steps and
    // the engine's plug-in and filter-module hooks, and the crash handler when it is not there yet
    // (a crash in a plug-in call is recorded even with debug mode off). Without commands the game list has no command.
    PluginHost(engine::Engine &engine, commands::CommandService *commands, QObject *parent = nullptr);
    ~PluginHost() override;

    QString name() const override { return QStringLiteral("plugins"); }
    // Writes Plugins.ini, lets the games close their windows, unloads the libraries.
    void shutdown(engine::Engine &engine) override;

    enum class Folder { Plugins, Games, Modules };
    static QString folderName(Folder folder);
    QString folderPath(Folder folder) const;

    // --- The lists ------------------------------------------------------------------------------
    // Start-up: every library of Plugins/ (file name order) into the plug-in list and the kind
    // index, with the settings of Plugins.ini; then every library of Games/ into the game list.
    void loadPlugins();
    void loadGames();
    // Shutdown: Cmd and Groups of every plug-in row into Plugins.ini. False when it could not be
    // written.
    bool savePluginSettings();
    static QString settingsFileName() { return QStringLiteral("Plugins.ini"); }

    const QList<PluginRow> &plugins() const { return m_plugins; }
    const QList<PluginRow> &games() const { return m_games; }
    // "name=kind" pairs: every file of Plugins/ as REPLY, then each plug-in's name with its kind.
    const QStringList &kindIndex() const { return m_kindIndex; }
    // "file=GAME" pairs in the game list's order.
    const QStringList &gameIndex() const { return m_gameIndex; }
    bool anyPluginLoaded() const { return !m_plugins.isEmpty(); }

    // --- Switches -------------------------------------------------------------------------------
    // chAVGames ("Сервис включен" of the games tab).
    bool gamesEnabled() const { return m_gamesEnabled; }
    void setGamesEnabled(bool on) { m_gamesEnabled = on; }

    // --- The console's operations -------------------------------------------------------------
    // "Включить" / "Выключить": incompatible rows stay as they are.
    void setEnabled(Folder list, int row, bool on);
    // "Выгрузить": the row (and its kind entry) goes until the next start. A game library stays
    // loaded: its game and window live in it.
    void removeRow(Folder list, int row);
    // "Удалить файл": the library file goes from the disk (the row stays until "Выгрузить").
    bool deleteFile(Folder list, int row, QString *error = nullptr);
    // "Настройки плагина": the command word (never empty) and the allowed groups.
    bool setAccess(int row, const QString &command, const QStringList &groups);
    static QString joinGroups(const QStringList &groups);
    static QStringList splitGroups(const QString &groups);
    enum class SettingsResult { Shown, NoSettings, NoWindow, Failed };
    // "Настройка": ShowSettingsForm of the row's library.
    SettingsResult showSettings(Folder list, int row);
    // The bot's main window as plug-ins receive it (an opaque handle; null without a window).
    void setMainWindowHandle(void *window) { m_mainWindow = window; }

    // --- Calls ------------------------------------------------------------------------------------
    // Command dispatch for a user in the chat: the first enabled row whose command word starts
    // the message handles it; a failing plug-in is reported and the next matching row tried.
    void dispatch(quint32 uin, const QString &message);

    enum class GameAction { Init, ShowForm, Finish, Execute, InitExecute };
    // The game call; the game's answer (empty for actions that give none, or when nothing was
    // called). *failed (when given) tells a failure of the game's code.
    QString gameCall(const QString &file, GameAction action, const QString &message, quint32 uin,
                     bool *failed = nullptr);

    // The module call: ExecuteDLL of Modules/<file> when the library exports InitPlugin; nothing
    // when it cannot be loaded, lacks InitPlugin or ExecuteDLL, or fails.
    std::optional<QString> moduleCall(const QString &file, const QString &text);
    // The word filter's module: Modules/Purifex.so (Purifex.dll on Windows).
    static QString filterModuleFile();
    bool filterModuleExists() const;
    // RunFilterModule: the line through the filter module, or unchanged when it is missing or fails.
    QString runFilterModule(const QString &text);

    // The player info of RunGame: display name, "|", points, "|", first letter of the sex.
    QString playerInfo(quint32 uin);

    // Groups a plug-in is allowed to by default: "Пользователи", except that a plug-in which
    // restarts or controls the bot starts with the administrators only.
    static QString defaultGroups(const QString &file);
    static QString administratorsGroup() { return QStringLiteral("Администраторы"); }

signals:
    // A list changed (a row added, removed or its state, word or groups edited).
    void listsChanged();

private:
    std::shared_ptr<PluginLibrary> library(Folder folder, const QString &file);
    std::optional<PluginRow> readRow(PluginLibrary &library, const QString &file) const;
    bool runPlugin(const PluginRow &row, quint32 uin, const QString &message, const QString &parameter);
    void reportFailure(const QString &file, quint32 uin, const QString &message, const QString &why);
    QList<PluginRow> &rows(Folder list) { return list == Folder::Games ? m_games : m_plugins; }
    void installSteps();
    void browseGames(quint32 uin);
    bool gameStep(quint32 uin, const QString &step, const QString &text);

    engine::Engine &m_engine;
    commands::CommandService *m_commands = nullptr;
    QList<PluginRow> m_plugins;
    QList<PluginRow> m_games;
    QStringList m_kindIndex;
    QStringList m_gameIndex;
    bool m_gamesEnabled = true;
    void *m_mainWindow = nullptr;
    // Libraries loaded for calls, by absolute path; they stay loaded until shutdown.
    std::map<QString, std::shared_ptr<PluginLibrary>> m_loaded;
};

} // namespace mervok::plugins

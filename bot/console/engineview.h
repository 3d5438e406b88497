#pragma once
// Ties the window's page context to the running engine: its database, profiles and Settings.ini,
// its start-up progress, and the save that "Сохранить изменения" performs.

#include <memory>

#include <QString>
#include <QStringList>

#include "bot/console/pagecontext.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::console {

class MainWindow;
class PageContext;
class SettingsIniOptions;
class SplashWindow;

class EngineView
{
public:
    // Before Engine::start, so the start-up progress can be watched.
    explicit EngineView(engine::Engine &engine, const ConsoleServices &services = {});
    ~EngineView();

    engine::Engine &engine() const { return m_engine; }
    const ConsoleServices &services() const { return m_services; }

    // The splash shows the engine's start-up stages. The last one waits for the window's forms, so
    // the bar never runs backwards.
    void showProgressOn(SplashWindow &splash);

    // Every save of Settings.ini (shutdown, the automatic and the explicit save) takes the window's
    // size and place with it.
    void keepPlacementOf(MainWindow &window);

    // When the window is first shown: the automatic start of a bot started with "1" as its first
    // argument (arguments as the program got them, the program first). It connects only when the
    // tables it needs are there and the self-check finds nothing.
    void connectAtStartWhenShown(MainWindow &window, const QStringList &arguments);

    // Points the context at the engine's database, profiles, options and save.
    void attach(PageContext &context);

    // The engine's save of "Сохранить изменения" (the Commands row, Settings.ini, the list files).
    // False with the error's class name and message when something could not be written.
    bool saveAll(QString *errorClass, QString *errorText);

private:
    engine::Engine &m_engine;
    ConsoleServices m_services;
    std::unique_ptr<SettingsIniOptions> m_options;
};

} // namespace mervok::console

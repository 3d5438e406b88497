// The exports of the bottle game. The game and its settings window live in this library for as
// long as the bot keeps it loaded; repeated InitPlugin calls keep the running game.

#include <memory>
#include <type_traits>

#include <QApplication>
#include <QPointer>
#include <QRandomGenerator>

#include "pluginkit.h"
#include "settingswindow.h"
#include "spinlotgame.h"

using mervok::plugins::botFolder;
using mervok::plugins::fromCp1251;
using mervok::plugins::guarded;
using mervok::spinlot::SettingsWindow;
using mervok::spinlot::SpinlotGame;

namespace {

std::unique_ptr<SpinlotGame> g_game;
QPointer<SettingsWindow> g_settingsWindow;

void createGame()
{
    if (g_game)
        return;
    g_game = std::make_unique<SpinlotGame>([](int count) { return int(QRandomGenerator::global()->bounded(count)); },
                                           botFolder() + QStringLiteral("/Logs/spinlot.txt"));
}

} // namespace

MERVOK_PLUGIN_INFO(PluginType, MERVOK_KIND_GAME)
MERVOK_PLUGIN_INFO(PluginCore, "3")
MERVOK_PLUGIN_INFO(PluginName, "Spinlot")
MERVOK_PLUGIN_INFO(PluginVersion, "0.1")
MERVOK_PLUGIN_INFO(PluginAuthor, "Dovra Software")
MERVOK_PLUGIN_INFO(PluginDiscreption, "Классическая игра в \"Spinlot\".")
MERVOK_PLUGIN_INFO(PluginCmd, "!Spinlot")

extern "C" MERVOK_PLUGIN_EXPORT void MERVOK_STDCALL InitPlugin(MervokApplication *)
{
    guarded([] { createGame(); });
}

extern "C" MERVOK_PLUGIN_EXPORT void MERVOK_STDCALL RunGame(char **result, const char *message, uint32_t uin,
                                                            const char *playerInfo)
{
    if (result == nullptr)
        return;
    guarded([&] {
        const QString text = fromCp1251(message);
        QString answer;
        try {
            createGame();
            answer = g_game->run(text, uin, fromCp1251(playerInfo));
        } catch (...) {
            // A failed move answers with the message itself, which reaches nobody.
            answer = text;
        }
        mervok::plugins::setAnswer(result, answer);
    });
}

extern "C" MERVOK_PLUGIN_EXPORT MervokSettingsWindow *ShowSettingsForm(void)
{
    MervokSettingsWindow *handle = nullptr;
    guarded([&] {
        // A bot running without a window has no widget application to show a window in.
        if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
            return;
        if (!g_settingsWindow)
            g_settingsWindow = new SettingsWindow(botFolder() + QStringLiteral("/matwords.txt"));
        if (!g_settingsWindow->isVisible())
            g_settingsWindow->load();
        g_settingsWindow->show();
        g_settingsWindow->raise();
        g_settingsWindow->activateWindow();
        handle = reinterpret_cast<MervokSettingsWindow *>(g_settingsWindow.data());
    });
    return handle;
}

extern "C" MERVOK_PLUGIN_EXPORT void FinishPlugin(void)
{
    guarded([] { delete g_settingsWindow.data(); });
}

static_assert(std::is_same_v<decltype(&PluginName), MervokInfoFunction>);
static_assert(std::is_same_v<decltype(&InitPlugin), MervokInitPluginFunction>);
static_assert(std::is_same_v<decltype(&RunGame), MervokRunGameFunction>);
static_assert(std::is_same_v<decltype(&ShowSettingsForm), MervokShowSettingsFormFunction>);
static_assert(std::is_same_v<decltype(&FinishPlugin), MervokFinishPluginFunction>);

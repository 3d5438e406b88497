// The exports of the restart plug-in. It writes rebooter.sh beside the library and starts it on
// its own; the script ends this bot by its process id and starts it again.

#include <type_traits>

#include <QFile>
#include <QProcess>
#include <QSaveFile>

#include "pluginkit.h"
#include "restartscript.h"

using mervok::plugins::guarded;
using mervok::plugins::setAnswer;

namespace {

const QString kFailure = QStringLiteral("Не удалось выполнить команду.");

bool writeScript(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    if (!file.commit())
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return true;
}

bool restart()
{
    const QString folder = mervok::plugins::libraryFolder();
    const QString scriptPath = folder + QStringLiteral("/rebooter.sh");
    const auto plan = mervok::rebooter::planForRunningBot(mervok::plugins::botFolder());
    if (!writeScript(scriptPath, mervok::rebooter::restartScript(plan)))
        return false;
    // The shell that runs the script; an installation (or a test) may name another one.
    const QString shell = qEnvironmentVariable("MERVOK_REBOOTER_SHELL", QStringLiteral("/bin/sh"));
    return QProcess::startDetached(shell, {scriptPath}, folder);
}

} // namespace

MERVOK_PLUGIN_INFO(PluginType, MERVOK_KIND_REPLY)
MERVOK_PLUGIN_INFO(PluginCore, "1")
MERVOK_PLUGIN_INFO(PluginName, "Рестарт бота")
MERVOK_PLUGIN_INFO(PluginVersion, "1.0")
MERVOK_PLUGIN_INFO(PluginAuthor, "Dovra Software")
MERVOK_PLUGIN_INFO(PluginDiscreption, "Перезапускает бота и заново устанавливает соединение.")
MERVOK_PLUGIN_INFO(PluginCmd, "!рестарт")

extern "C" MERVOK_PLUGIN_EXPORT void PluginText(char **answer)
{
    if (answer == nullptr)
        return;
    guarded([&] {
        bool started = false;
        try {
            started = restart();
        } catch (...) {
        }
        setAnswer(answer, started ? QStringLiteral("killed.") : kFailure);
    });
}

static_assert(std::is_same_v<decltype(&PluginName), MervokInfoFunction>);
static_assert(std::is_same_v<decltype(&PluginText), MervokPluginTextFunction>);

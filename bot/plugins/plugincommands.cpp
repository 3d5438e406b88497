#include "bot/plugins/pluginhost.h"

#include <QDir>
#include <QFileInfo>

#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/clock.h"
#include "bot/plugins/plugincall.h"
#include "bot/plugins/pluginlibrary.h"
#include "bot/plugins/plugintext.h"
#include "bot/store/textfile.h"
#include "bot/users/userdirectory.h"
#include "mervokplugin.h"

namespace mervok::plugins {

namespace {

const QString kNotAllowed = QStringLiteral("Вы не можете воспользоваться этой командой.");

} // namespace

// --- Command dispatch ----------------------------------------------------------------------------

void PluginHost::dispatch(quint32 uin, const QString &message)
{
    // A copy: a console action during a plug-in's wait may change the list.
    const QList<PluginRow> rowsNow = m_plugins;
    for (const PluginRow &row : rowsNow) {
        if (!row.enabled() || row.command.isEmpty() || row.command == QLatin1String(MERVOK_NO_COMMAND))
            continue;
        if (message.left(row.command.size()).toLower() != row.command.toLower())
            continue;
        const engine::Hooks &hooks = m_engine.hooks();
        if (m_engine.fileOptions().usePopCmdList && hooks.countCommandUse)
            hooks.countCommandUse(row.command, QStringLiteral("Команда плагина"));
        const QString parameter = message.mid(row.command.size() + 1);
        if (runPlugin(row, uin, message, parameter))
            return;
        // A failing row (reported) or a library that would not load: the next matching row.
    }
}

bool PluginHost::runPlugin(const PluginRow &row, quint32 uin, const QString &message, const QString &parameter)
{
    const std::shared_ptr<PluginLibrary> lib = library(Folder::Plugins, row.file);
    if (!lib)
        return false;
    const auto fail = [&](const QString &why) {
        reportFailure(row.file, uin, message, why);
        return false;
    };

    QString kind;
    const auto type = lib->resolve<MervokInfoFunction>("PluginType");
    QString why;
    if (type && !PluginCall::run(
                    row.file, "PluginType", [&] { kind = fromPluginText(type()); }, &why))
        return fail(why);

    if (kind == QLatin1String(MERVOK_KIND_FORM)) {
        if (const auto exec = lib->resolve<MervokPluginExecFunction>("PluginExec")) {
            if (!PluginCall::run(
                    row.file, "PluginExec", [&] { exec(reinterpret_cast<MervokMainWindow *>(m_mainWindow)); }, &why))
                return fail(why);
        }
        return true;
    }
    const bool reply = kind == QLatin1String(MERVOK_KIND_REPLY) || kind == QLatin1String(MERVOK_KIND_ADVANCEDCMD);
    const bool cmd = kind == QLatin1String(MERVOK_KIND_CMD);
    if (reply || cmd) {
        // Checked first, so a refused user leaves no parameter file behind either.
        if (!m_engine.users().inGroupList(uin, row.groups)) {
            m_engine.sendToUser(uin, kNotAllowed);
            return true;
        }
        if (cmd) {
            const QString dat = QDir(folderPath(Folder::Plugins))
                                    .filePath(QFileInfo(row.file).completeBaseName() + QStringLiteral(".dat"));
            QString error;
            if (!store::writeTextFileAtomic(dat, parameter + QStringLiteral("\r\n"), &error))
                return fail(error);
        }
        const auto text = lib->resolve<MervokPluginTextFunction>("PluginText");
        if (!text)
            return true;
        AnswerSlot slot;
        if (!PluginCall::run(
                row.file, "PluginText", [&] { text(slot.address()); }, &why))
            return fail(why);
        const std::optional<QString> answer = slot.take();
        if (!answer)
            return fail(QStringLiteral("the answer is not a string of the shared allocator"));
        m_engine.sendUserText(uin, *answer);
        return true;
    }
    if (kind == QLatin1String(MERVOK_KIND_2REPLY)) {
        const auto command = lib->resolve<MervokCommandFunction>("command");
        if (!command)
            return true;
        const QByteArray bytes = toPluginText(parameter);
        AnswerSlot slot;
        if (!PluginCall::run(
                row.file, "command", [&] { command(bytes.constData(), slot.address()); }, &why))
            return fail(why);
        const std::optional<QString> answer = slot.take();
        if (!answer)
            return fail(QStringLiteral("the answer is not a string of the shared allocator"));
        m_engine.sendToUser(uin, *answer);
        return true;
    }
    // MODULE, EXEC and kinds nobody knows: the command is taken and nothing is called.
    return true;
}

void PluginHost::reportFailure(const QString &file, quint32 uin, const QString &message, const QString &why)
{
    const QString head = QStringLiteral("Ошибка в плагине \"") + file + QStringLiteral("\". Запрос от ") +
                         QString::number(uin) + QStringLiteral(": ");
    // The user's text is shown as text: the formatted views must not turn it into links.
    const QString escaped = message.toHtmlEscaped();
    m_engine.addEventLog(u'[' + m_engine.clock().timeText() + QStringLiteral("] ") + head +
                         (m_engine.eventLog().htmlView() ? escaped : message));
    m_engine.addError(engine::errorKind::command, head + escaped);
    if (!why.isEmpty())
        qWarning("plug-in %s failed: %s", qPrintable(file), qPrintable(why));
}

} // namespace mervok::plugins

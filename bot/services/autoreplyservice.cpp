#include "bot/services/autoreplyservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "bot/engine/engine.h"
#include "bot/services/autoreplyfile.h"
#include "bot/services/botscriptrunner.h"
#include "bot/store/listfiles.h"

namespace mervok::services {

AutoReplyService::AutoReplyService(engine::Engine &engine) : m_engine(engine)
{
    // The run's result is the editor's affair; the bot drops it, and a failing script ends its run
    // without reaching the pipeline.
    engine.hooks().runChatScript.set(QStringLiteral("autoreply"),
                                     [this](quint32 uin, const QString &text, const QString &file) {
                                         BotScriptRunner::run(m_engine, uin, text, file);
                                     });
}

void AutoReplyService::start(engine::Engine &engine)
{
    store::ListFiles &files = engine.listFiles();
    store::ListFiles::Entry entry{
        AutoReplyFile::fileName(), QStringLiteral("Resources"),
        [this](const QString &path) { return AutoReplyFile::read(path, &m_engine.autoReplies()); },
        [this](const QString &path) { return AutoReplyFile::write(path, m_engine.autoReplies()); }};
    entry.missing = [this] { m_engine.autoReplies() = AutoReplyFile::examples(); };
    files.add(entry);
    // The start-up has read the other list files already.
    files.loadFile(AutoReplyFile::fileName());
    emit autoRepliesChanged();
}

QList<engine::AutoReply> &AutoReplyService::autoReplies()
{
    return m_engine.autoReplies();
}

QList<engine::CallEntry> &AutoReplyService::callList()
{
    return m_engine.callList();
}

void AutoReplyService::addAutoReply(const engine::AutoReply &entry)
{
    autoReplies().append(entry);
    emit autoRepliesChanged();
}

void AutoReplyService::setAutoReply(int row, const engine::AutoReply &entry)
{
    if (row < 0 || row >= autoReplies().size())
        return;
    autoReplies()[row] = entry;
    emit autoRepliesChanged();
}

void AutoReplyService::removeAutoReply(int row)
{
    if (row < 0 || row >= autoReplies().size())
        return;
    autoReplies().removeAt(row);
    emit autoRepliesChanged();
}

void AutoReplyService::setAudience(int row, int audience)
{
    if (row < 0 || row >= autoReplies().size())
        return;
    autoReplies()[row].audience = audience;
    emit autoRepliesChanged();
}

void AutoReplyService::clearAutoReplies()
{
    autoReplies().clear();
    emit autoRepliesChanged();
}

void AutoReplyService::addCall(const engine::CallEntry &entry)
{
    callList().append(entry);
    emit callListChanged();
}

void AutoReplyService::setCall(int row, const engine::CallEntry &entry)
{
    if (row < 0 || row >= callList().size())
        return;
    callList()[row] = entry;
    emit callListChanged();
}

void AutoReplyService::removeCall(int row)
{
    if (row < 0 || row >= callList().size())
        return;
    callList().removeAt(row);
    emit callListChanged();
}

QString AutoReplyService::scriptEditorPath() const
{
    if (!m_editorPath.isEmpty())
        return m_editorPath;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quillon"));
}

QString AutoReplyService::answerFilePath(const QString &path) const
{
    return QDir(m_engine.dataDir()).filePath(path);
}

bool AutoReplyService::openInScriptEditor(const QString &scriptPath) const
{
    const QString editor = scriptEditorPath();
    const QString script = answerFilePath(scriptPath);
    if (!QFileInfo(script).isFile() || !QFileInfo(editor).isExecutable())
        return false;
    // Each value is one argument of its own: no shell sees the path. The editor keeps the
    // script's files in the bot's data folder, as the bot does.
    return QProcess::startDetached(
        editor, {QStringLiteral("--data-dir"), m_engine.dataDir(), QFileInfo(script).absoluteFilePath()});
}

} // namespace mervok::services

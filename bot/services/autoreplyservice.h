#pragma once
// The auto-replies and call forwarding as a feature: keeps "AutoReply.dat" with the engine's list
// of auto-replies, runs the chat scripts that auto-replies answer with, and edits both lists for
// the console.

#include <QObject>

#include "bot/engine/autoreply.h"
#include "bot/engine/callentry.h"
#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::services {

class AutoReplyService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    // Installs the chat-script seam of the pipeline.
    explicit AutoReplyService(engine::Engine &engine);

    QString name() const override { return QStringLiteral("autoreply"); }
    // Registers "AutoReply.dat" with the list files and reads it (the examples when it is missing).
    void start(engine::Engine &engine) override;

    engine::Engine &engine() { return m_engine; }
    QList<engine::AutoReply> &autoReplies();
    QList<engine::CallEntry> &callList();

    // The console's edits of the auto-reply list; a row outside the list changes nothing.
    void addAutoReply(const engine::AutoReply &entry);
    void setAutoReply(int row, const engine::AutoReply &entry);
    void removeAutoReply(int row);
    void setAudience(int row, int audience);
    void clearAutoReplies();

    // The console's edits of the call forwarding list.
    void addCall(const engine::CallEntry &entry);
    void setCall(int row, const engine::CallEntry &entry);
    void removeCall(int row);

    // The script editor beside the bot (quillon in the program's folder), started with the script
    // (a relative path is taken in the data folder) and not waited for. False when the script or
    // the editor is missing.
    QString scriptEditorPath() const;
    bool openInScriptEditor(const QString &scriptPath) const;
    // Another program in place of the editor beside the bot; empty for that one again.
    void setScriptEditorPath(const QString &path) { m_editorPath = path; }
    // An answer's file path as the pipeline reads it.
    QString answerFilePath(const QString &path) const;

signals:
    void autoRepliesChanged();
    void callListChanged();

private:
    engine::Engine &m_engine;
    QString m_editorPath;
};

} // namespace mervok::services

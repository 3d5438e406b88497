#pragma once
// The console's chat view: every chat line of the run, kept while the bot runs and appended to
// Dialogs/<date>.txt at shutdown.

#include <QObject>
#include <QStringList>

#include "bot/engine/service.h"

namespace mervok::engine {

class Engine;

class ChatView : public QObject, public Service
{
    Q_OBJECT
public:
    explicit ChatView(Engine &engine);

    QString name() const override { return QStringLiteral("chat view"); }
    void shutdown(Engine &) override { save(); }

    QStringList lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    // Appends the lines to Dialogs/<date>.txt.
    bool save();

private:
    Engine &m_engine;
    QStringList m_lines;
};

} // namespace mervok::engine

#pragma once
// The restart: asked for by the operator or the self-check's repair, carried out by the shutdown
// that follows (SafeEnter off, the restart script written and started).

#include <functional>

#include <QObject>

#include "bot/engine/service.h"

namespace mervok::engine {

class Engine;

class Restart : public QObject, public Service
{
    Q_OBJECT
public:
    explicit Restart(Engine &engine);

    QString name() const override { return QStringLiteral("restart"); }
    // Registered first, so its shutdown runs after every other service's.
    void shutdown(Engine &) override { perform(); }

    // Asks the program to end and start again.
    void request();
    bool requested() const { return m_requested; }
    // Replaces starting the script (tests); gets the script path.
    void setLauncher(std::function<bool(const QString &)> launcher) { m_launcher = std::move(launcher); }
    void perform();

signals:
    void requestedSignal();
    // An operator-facing message (shown by the window, logged without one).
    void operatorMessage(const QString &text);

private:
    void logOrShow(const QString &text);

    Engine &m_engine;
    bool m_requested = false;
    std::function<bool(const QString &)> m_launcher;
};

} // namespace mervok::engine

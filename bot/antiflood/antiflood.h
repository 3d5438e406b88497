#pragma once
// Anti-flood: a sender may not write again within the interval after his last accepted message.
// The last accepted message's clock time (no date) is kept per sender in "AntiFlood.txt" in
// Resources; a message is flood when it falls in the same hour and minute of the clock as that
// stamp and its second is at most the interval after it. A flood message ends there, its stamp
// is not renewed, and the sender is punished as the operator chose (warning text, ban for some
// days or for ever, the bot's black list).
//
// The pipeline asks through Hooks::floodCheck. Settings.ini keys of section Settings
// (AntiFloodSystem, AntiFloodInterval, ...) are read at every message, so the window's edits count
// for the next one. The file is written whole once per accepted message, after the message's
// processing, on the next turn of the event loop: the messages handled within one turn share
// one write. Shutdown and switching the feature off write what is pending.

#include <QObject>
#include <QString>

#include "bot/antiflood/floodstamps.h"
#include "bot/antiflood/penalties.h"
#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::antiflood {

class AntiFlood : public QObject, public engine::Service
{
    Q_OBJECT
public:
    static QString permanentBanText() { return QStringLiteral("Вы были навсегда забанены за флуд"); }
    static QString temporaryBanText(int days);
    static QString banReason() { return QStringLiteral("Флуд"); }
    static QString banIssuer() { return QStringLiteral("[AntiFlood System]"); }

    AntiFlood(engine::Engine &engine, Penalties &penalties);

    QString name() const override { return QStringLiteral("antiflood"); }
    void start(engine::Engine &engine) override;
    void shutdown(engine::Engine &engine) override;

    bool isOn() const;
    // EnsureFloodEntry, IsFlood and StampFloodEntry for one message: true when it is flood (the
    // punishment is done then). False at once while the feature is off.
    bool check(quint32 uin);

    // The parts, for the window and the tests.
    void ensureEntry(const QString &uin);
    bool isFlood(quint32 uin, const QString &name);
    void stamp(const QString &uin);
    // Writes what is pending now.
    void flush();
    QString stampPath() const { return m_stamps.path(); }

private:
    void punish(quint32 uin);
    void scheduleSave();

    engine::Engine &m_engine;
    Penalties &m_penalties;
    FloodStamps m_stamps;
    bool m_saveScheduled = false;
    bool m_reportedSaveFailure = false;
};

} // namespace mervok::antiflood

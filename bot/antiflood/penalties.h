#pragma once
// The penalties anti-flood imposes: a ban for some days or for ever, an entry in the bot's black
// list, a kick by the system. They belong to the moderation feature and are asked of it through
// the engine's questions (Hooks::banUser, addToBlackList, systemKick); while nobody answers,
// they are written here in the form that feature reads: the Users row's Ban column, a line of
// "TempBanList.dat", a line of the profile's BlackList, the sender out of his room.

#include <QString>

#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::antiflood {

class Penalties : public engine::Service
{
public:
    explicit Penalties(engine::Engine &engine);
    QString name() const override { return QStringLiteral("penalties"); }

    static QString tempBanFileName() { return QStringLiteral("TempBanList.dat"); }

    // days 0: the permanent ban; otherwise a temporary ban until today + days.
    void ban(quint32 uin, int days, const QString &reason, const QString &issuer);
    void addToBlackList(quint32 uin);
    // Room and OnlineTime to 0, out of the online list; no texts, no event-log line.
    void systemKick(quint32 uin);

private:
    void writeTemporaryBan(quint32 uin, int days, const QString &reason, const QString &issuer);

    engine::Engine &m_engine;
};

} // namespace mervok::antiflood

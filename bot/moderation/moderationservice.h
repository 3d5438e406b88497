#pragma once
// The moderators' and administrators' commands of the chat: bans, mutes and kicks, renaming and
// rating users, editing their data and rights, giving points, moving a user into one's room,
// changing a user's group, watching a user, the chat rules, the bot's ICQ status, the
// administrator help and the settings menu; and the moderator steps that continue the user
// card's actions (ban reason, ban days, points to add).
//
// Depends on: the engine (rows, delivery, event log, clock, hooks, step machine) and the ban lists;
// given by the application root: the command service (registration of the commands), the rooms
// (the move into a room) and the account pools (the status commands). Each may be null: its part
// is then left out.

#include <QObject>
#include <QString>

#include "bot/engine/service.h"
#include "bot/moderation/banlists.h"
#include "bot/store/columns.h"

namespace mervok::commands {
class CommandService;
}
namespace mervok::rooms {
class RoomService;
}
namespace mervok::pools {
class PoolManager;
}

namespace mervok::moderation {

class ModerationService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    // The system's kick (the word filter): no right, no texts. The operator of the window is 0.
    static constexpr qint64 kSystem = -1;
    static constexpr qint64 kOperator = 0;

    static QString noRightsText() { return QStringLiteral("У Вас нет прав для выполнения этого действия"); }
    // The refusal of the status, ban, mute, unban, kick and rating commands, worded as users know it.
    static QString noRightsModeratorText() { return QStringLiteral("У Вас не прав для выполнения этого действия"); }
    static QString userNotFoundText() { return QStringLiteral("Пользователь не найден."); }

    ModerationService(engine::Engine &engine, commands::CommandService *commands, rooms::RoomService *rooms,
                      pools::PoolManager *pools);
    ~ModerationService() override;

    QString name() const override { return QStringLiteral("moderation"); }

    BanLists &lists() { return m_lists; }

    // BanUser, UnbanUser, ToggleMute: the parameter as the command gives it.
    void banUser(quint32 moderator, const QString &parameter);
    void unbanUser(quint32 moderator, const QString &parameter);
    void toggleMute(quint32 moderator, const QString &parameter);
    // KickUser: sender kSystem, kOperator or a user's UIN (who needs canKick).
    void kickUser(int userId, qint64 sender);
    // A penalty (anti-flood): 0 days bans for good with the reason, more adds a temporary ban.
    void penaltyBan(quint32 uin, int days, const QString &reason, const QString &issuer);
    // SetUserColumn: one of the user-data writer's columns; the parameter is "ID value".
    void setUserColumn(const store::Column &column, quint32 sender, const QString &parameter);
    // TransferPoints with add only: the reply for the sender; the target is told.
    QString addPoints(quint32 targetUin, qint64 amount, quint32 sender);

private:
    void installCommands();
    void installSteps();
    bool moderatorSteps(quint32 uin, const QString &step, const QString &text);
    void send(quint32 uin, const QString &text);

    void editStatus(quint32 uin, const QString &parameter);
    void editXStatus(quint32 uin, const QString &parameter);
    void editXStatusText(quint32 uin, const QString &parameter);
    void renameOtherNick(quint32 uin, const QString &parameter);
    void setRate(quint32 uin, const QString &parameter);
    void browseSettings(quint32 uin);
    void addPointsCommand(quint32 uin, const QString &parameter);
    void inviteInRoom(quint32 uin, const QString &parameter);
    void editRules(quint32 uin, const QString &parameter);
    void watchUser(quint32 uin, const QString &parameter);
    void editGroupForUser(quint32 uin, const QString &parameter);
    // The accounts a status command changes: the sender's pool, else every pool.
    template <class Fn> void forServingAccounts(quint32 uin, Fn fn);

    engine::Engine &m_engine;
    commands::CommandService *m_commands;
    rooms::RoomService *m_rooms;
    pools::PoolManager *m_pools;
    BanLists m_lists;
};

} // namespace mervok::moderation

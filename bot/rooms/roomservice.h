#pragma once
// Rooms and the chat relay: entering and leaving the chat, moving between rooms with their access
// checks and the password step, the notices to a room, the three sending modes of chat lines,
// feedback rooms, the automatic kick for inactivity and the room commands with the room editing
// dialog.
//
// Depends on: the engine (rows, options, delivery, clock, stage seams, hooks, Settings.ini,
// records), the step machine, the user directory; and, given by the application root, the command
// service (the room commands), the group service (automatic group change) and the pool manager
// (pool counts). Each of those may be null: its part is then left out.

#include <memory>

#include <QObject>
#include <QStringList>

#include "bot/engine/service.h"
#include "bot/rooms/roomoptions.h"

namespace mervok::icq {
class IcqClient;
}
namespace mervok::engine {
class Engine;
struct Message;
} // namespace mervok::engine
namespace mervok::commands {
class CommandService;
}
namespace mervok::groups {
class GroupService;
}
namespace mervok::pools {
class PoolManager;
}
namespace mervok::store {
class ListFiles;
class SettingsIni;
} // namespace mervok::store

namespace mervok::rooms {

class ChatOutbox;

class RoomService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    RoomService(engine::Engine &engine, commands::CommandService *commands, groups::GroupService *groups,
                pools::PoolManager *pools);
    ~RoomService() override;

    QString name() const override { return QStringLiteral("rooms"); }
    void start(engine::Engine &engine) override;
    void shutdown(engine::Engine &engine) override;

    RoomOptions &options() { return m_options; }
    engine::Engine &engine() { return m_engine; }
    // Call after the sending mode, its period, or the automatic kick settings changed.
    void updateTimers();
    ChatOutbox &outbox() { return *m_outbox; }
    // The list files of the forbidden room-name strings and of the room icons (in Resources).
    static QString forbiddenNamesFileName();
    static QString roomIconsFileName();

    // --- The chat ------------------------------------------------------------------------------
    void enterChat(quint32 uin, bool hidden);
    void exitChat(quint32 uin);
    // mode 0: with the entry hint; 1: the bare list (room editing).
    QString buildRoomList(quint32 uin, int mode);
    void changeRoom(quint32 uin, const QString &roomText, bool hidden);
    void notifyRoom(int room, quint32 except, const QString &text);
    int countRoomUsers(int room);
    QString buildRoomUserList(int room);
    void moveUserToRoom(quint32 moderator, int userId, int room);
    void addToOnlineList(quint32 uin);
    // The automatic room entry after registration.
    void enterAfterRegistration(quint32 uin);
    // The members of a room (users whose Room is it), through the Room index, in table order.
    QList<quint32> roomMembers(int room);

    // --- Chat lines ----------------------------------------------------------------------------
    void relayChatLine(quint32 uin, const QString &text, icq::IcqClient *account);
    void relayFeedback(quint32 uin, const QString &text, icq::IcqClient *account);
    // The interval sender's pass (also run by its timer).
    void sendPendingLines();
    const QStringList &pendingLines() const { return m_pending; }

    // --- The automatic kick --------------------------------------------------------------------
    void autoKickPass();
    void autoKickWarningPass();

    // --- Room cards and texts ------------------------------------------------------------------
    // ExpandRoomCard: a room template filled for one room; empty for a room that does not exist.
    QString expandRoomCard(const QString &tmpl, int room);
    QString roomFieldMenu(int room);
    // The console picture of a room: its icon through the room-icon list; 67 for no room.
    int roomPicture(int room);
    // The room a user's display name is shown in, for the console ("Прихожая" for the lobby).
    QString roomNameForConsole(int room);
    // The console line of a relayed chat line in the chosen display form (status bar text).
    QString statusBarLine(quint32 uin, int room, const QString &text);
    // The sex-adapted verbs of a notice.
    static QString adaptToSex(const QString &text, const QString &sex);

signals:
    // The status bar's text for the last relayed line.
    void statusBarText(const QString &text);

private:
    void installHandlers(engine::Engine &engine);
    void saveSettings(store::SettingsIni &settings);
    void registerListFiles(store::ListFiles &files);
    bool roomSteps(quint32 uin, const QString &step, const QString &text);
    void sendRoomEntry(quint32 uin, int room, const QString &roomName, const QString &startMsg, bool stripDash);
    void showChatLine(quint32 uin, int room, const QString &text);
    void recordRoomCount(int room);
    void deleteRoom(quint32 uin, const QString &idText);
    void roomAbout(quint32 uin, const QString &parameter);
    void createRoom(quint32 uin, const QString &name);
    void editRoomName(quint32 uin);
    void editRoomValue(quint32 uin, const QString &column, int room, const QString &text);
    void send(quint32 uin, const QString &text);

    engine::Engine &m_engine;
    commands::CommandService *m_commands;
    groups::GroupService *m_groups;
    pools::PoolManager *m_pools;
    RoomOptions m_options;
    std::unique_ptr<ChatOutbox> m_outbox;
    QStringList m_pending;
    int m_intervalTimer = 0;
    int m_kickTimer = 0;
    int m_warnTimer = 0;
};

} // namespace mervok::rooms

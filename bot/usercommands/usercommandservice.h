#pragma once
// The commands any chat user gives about himself and the others: the bot information, the rules,
// his own card and another user's card with the actions under it, points transfer, complaints,
// invitations, nickname change and history, the user lists, profile editing (ProfileEditor),
// profile deletion and user search (UserSearch); and the user card every SendUserText fills.
//
// Depends on: the engine (rows, options, delivery, hooks, step machine, list files, Settings.ini);
// given by the application root: the command service (the handlers are registered there) and the
// room service (the room's user list); either may be null, its part is then left out. The card
// actions that belong to other features only set the step the owner continues ("pm", "banuser1",
// "addpoints") or go through the engine's hooks (black list, temporary ban, kick).

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include "bot/engine/service.h"
#include "bot/store/columns.h"
#include "bot/usercommands/profileeditor.h"
#include "bot/usercommands/usercommandoptions.h"
#include "bot/usercommands/usersearch.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::commands {
class CommandService;
}
namespace mervok::rooms {
class RoomService;
}
namespace mervok::store {
class SettingsIni;
}

namespace mervok::usercommands {

struct Complaint
{
    QString stamp; // date, a blank, time
    quint32 uin = 0;
    QString text;
};

class UserCommandService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    UserCommandService(engine::Engine &engine, commands::CommandService *commands, rooms::RoomService *rooms);

    QString name() const override { return QStringLiteral("usercommands"); }
    void start(engine::Engine &engine) override;
    void shutdown(engine::Engine &engine) override;

    UserCommandOptions &options() { return m_options; }

    // ExpandUserCard for a viewer and a target (the viewer himself for his own card).
    QString expandUserCard(quint32 viewer, quint32 target, const QString &text);

    // TransferPoints: the reply for the sender; the target is told. Without addOnly the points
    // move from the sender in one guarded statement, so none are made or lost.
    QString transferPoints(quint32 target, qint64 amount, quint32 sender, bool addOnly);

    // ChangeNick: the reply for whoever asked (empty when the user was sent the forbidden-nickname
    // text instead). moderator 0: the user renames himself and pays the price.
    QString changeNick(quint32 uin, const QString &nick, bool announce, quint32 moderator, bool fromMenu);

    // The numbered menu of the profile editing dialog.
    QString editMenuText();
    // StartSearch: the search command's work for the sender.
    void startSearch(quint32 uin, const QString &text);

    // The complaints list, as the window shows it.
    const QList<Complaint> &complaints() const { return m_complaints; }
    void setComplaints(const QList<Complaint> &list) { m_complaints = list; }

    // The texts kept in Resources beside the database.
    QString botInfoTemplate() const;
    QString rulesText() const;

    // The command handlers, by what they do (public for the window's test buttons and the tests).
    void botInfo(quint32 uin);
    void profile(quint32 uin, const QString &parameter);
    void editUserInfo(quint32 uin, const QString &parameter);
    void onlineCount(quint32 uin);
    void userProfile(quint32 uin, const QString &parameter);
    void renameNick(quint32 uin, const QString &parameter);
    void rules(quint32 uin);
    void sendPoints(quint32 uin, const QString &parameter);
    void addComplaint(quint32 uin, const QString &parameter);
    void invitePeople(quint32 uin, const QString &parameter);
    void showNickHistory(quint32 uin, const QString &parameter);
    void findUsers(quint32 uin, const QString &parameter);
    void deleteFromUsers(quint32 uin);
    void showTopActiveUsers(quint32 uin);
    void showAdmins(quint32 uin);
    void showOnlineUserList(quint32 uin);
    // SetUserColumn for the data commands and the nickname-symbols right.
    void setUserColumn(const QString &column, quint32 sender, const QString &parameter);

private:
    void installHandlers();
    void loadSettings(const store::SettingsIni &settings);
    void saveSettings(store::SettingsIni &settings) const;
    void send(quint32 uin, const QString &text);
    // The parameter as a user number; false (and the failure recorded) when it is none.
    bool userNumber(const QString &text, int *id);
    bool hasRight(quint32 uin, const store::Column &right);
    QString advertLine() const;

    bool cardStep(quint32 uin, const QString &step, const QString &text);
    bool deletionStep(quint32 uin, const QString &step, const QString &text);
    void cardAction(quint32 uin, quint32 target, const QString &answer, bool *taken);

    engine::Engine &m_engine;
    commands::CommandService *m_commands;
    rooms::RoomService *m_rooms;
    UserCommandOptions m_options;
    ProfileEditor m_editor;
    UserSearch m_search;
    QList<Complaint> m_complaints;
};

} // namespace mervok::usercommands

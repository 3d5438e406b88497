#pragma once
// Private messages between users and the mailbox that keeps them: sending, the inbox and outbox
// of each user in Resources/Mail/<UIN>.txt, the mail dialog, the step that answers a received
// private message, and the unread notice on entering the chat.
//
// Depends on: the engine (users, online list, delivery, clock, hooks, event log), the step machine
// and, given by the application root, the command service (sendprivatemsg, showmail; may be null).
// The personal black lists are another feature's: they are asked through the hooks
// blocksPrivateMessage and addPersonalBlackList.

#include <QString>

#include "bot/engine/service.h"
#include "bot/mail/mailbox.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::commands {
class CommandService;
}

namespace mervok::mail {

struct MailOptions
{
    bool mailOn = true;              // chAVMail: messages are filed, the mail dialog works
    bool unreadNoticeOnEnter = true; // chShowUnreadMsgsOnEnter
    bool replyMenu = true;           // chVisiblePMActions: a received message carries the reply menu
};

class MailService : public engine::Service
{
public:
    MailService(engine::Engine &engine, commands::CommandService *commands);

    QString name() const override { return QStringLiteral("mail"); }
    MailOptions &options() { return m_options; }

    // The result text for the sender.
    QString sendPrivateMessage(quint32 recipient, quint32 sender, const QString &text);
    void addMailLine(quint32 owner, quint32 other, const QString &box, bool unread, const QString &text);
    // box: "ALL", "INBOX", "OUTBOX", "UNREAD".
    int countMail(quint32 uin, const QString &box);
    int countMail(quint32 uin, Box box);
    QString buildMailList(quint32 uin, Box box);
    QString showMailMessage(quint32 uin, Box box, int n);
    QString applyMailAction(quint32 uin, Box box, int n, const QString &answer);
    QString deleteMailBox(quint32 uin, Box box);
    // Sets the step "mail"; with send the menu also goes to the user.
    QString showMailMenu(quint32 uin, bool send);
    // The line of the entry text about unread mail; empty when there is nothing to say.
    QString unreadNotice(quint32 uin);

    // The step handlers (true: the message was taken).
    bool mailStep(quint32 uin, const QString &step, const QString &text);
    bool replyStep(quint32 uin, const QString &step, const QString &text);

    QString mailPath(quint32 uin) const;

private:
    QString menuText(quint32 uin);
    QString listOrMenu(quint32 uin, Box box);
    void send(quint32 uin, const QString &text);
    void sendPrivateMsgCommand(quint32 uin, const QString &parameter);

    engine::Engine &m_engine;
    MailOptions m_options;
};

} // namespace mervok::mail

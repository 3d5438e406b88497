#pragma once
// Outgoing delivery: every text the bot sends goes through sendToUser, which picks the account,
// fills in the operator's variables, answers the test users in the test window and sends the text
// at once, in blocks, or through the outgoing queue.

#include <QObject>
#include <QString>

namespace mervok::icq {
class IcqClient;
}

namespace mervok::engine {

class Engine;
class MessageQueue;

class Delivery : public QObject
{
    Q_OBJECT
public:
    explicit Delivery(Engine &engine, QObject *parent = nullptr);
    ~Delivery() override;

    // SendToUser.
    void sendToUser(quint32 uin, const QString &text, icq::IcqClient *account = nullptr);
    // SendToUser for a chat line of a room: the same, but a logged-in account's line goes through
    // the chat queue hook (when set), which may join it to a line still waiting for that user.
    void sendChatLine(quint32 uin, const QString &text, icq::IcqClient *account = nullptr);
    // SendConfiguredText: %bot%, %uin%, %reg%, %enter%, %name%, %user%, then sendToUser.
    void sendConfiguredText(const QString &configuredText, quint32 uin);
    // SendUserText: the user-card variables, then sendToUser; failures are recorded.
    void sendUserText(quint32 uin, const QString &text);

    MessageQueue &outgoingQueue() { return *m_queue; }
    void addToOutgoingQueue(quint32 uin, const QString &text, quint32 accountUin);
    void flushOutgoingQueue();
    // "Отправить" on the outgoing queue: sends one row through its account and removes it.
    void sendQueuedRow(int row);

    // The interval mode of the outgoing queue sends on a timer every IntervalForMsgList seconds;
    // call after the options change.
    void updateIntervalTimer();

    // The Yes/No question the console asks when a text finds its account offline; Yes connects.
    static QString connectQuestion(quint32 accountUin)
    {
        return QString::number(accountUin) + QStringLiteral(": Необходимо подключиться! Сделать это сейчас?");
    }
    static QString connectQuestionCaption() { return QStringLiteral("Предупреждение"); }

    // The texts of one message as they leave: whole, or in blocks of blockLength characters.
    static QStringList splitIntoBlocks(const QString &text, int blockLength);

private:
    void send(quint32 uin, const QString &text, icq::IcqClient *account, bool chat);
    void sendNow(icq::IcqClient *account, quint32 uin, const QString &text);
    bool sendRow(int index);

    Engine &m_engine;
    MessageQueue *m_queue;
    int m_intervalTimer = 0;
};

} // namespace mervok::engine

#pragma once
// ProcessMessage: the fixed order of stages every incoming text passes, from call forwarding to
// the chat line in the sender's room. Each stage says whether it ended the message.

#include <QString>

#include "bot/store/rows.h"

namespace mervok::engine {

class Engine;
struct Message;

class Pipeline
{
public:
    explicit Pipeline(Engine &engine);

    // Runs every stage for one message; failures propagate to the caller, which records them.
    void process(Message &message);

    // Texts the pipeline itself sends.
    static QString commandNotAvailableText() { return QStringLiteral("Команда не доступна"); }
    static QString notWhiteListedText() { return QStringLiteral("Вам запрещено отправлять сообщения"); }
    static QString registeredOnlyText()
    {
        return QStringLiteral("Данная команда доступна только авторизованным пользователям");
    }
    static QString answerNotFoundText() { return QStringLiteral("Ответ на данную команду в базе не найден"); }

private:
    // Each returns true when processing of the message ends there.
    void requestAuthorization(Message &m);
    bool forwardCall(Message &m);
    void loadSender(Message &m);
    void pauseIn();
    void countCharacters(const Message &m);
    bool filterByLists(const Message &m);
    bool checkSender(Message &m);
    void watch(const Message &m);
    bool antiFlood(Message &m);
    void countAndLog(const Message &m);
    void writeHistory(const Message &m);
    void pickAdvert(const Message &m);
    bool dialogSteps(Message &m);
    bool autoReplies(Message &m);
    bool commands(Message &m);
    bool laterCommands(Message &m);
    bool unregisteredSender(const Message &m);
    void chatLine(Message &m);

    void replaceIdsWithNicks(Message &m);
    // The sender's Users row, reached by his UIN; the copy is read again when the table changed.
    const store::Row &sender(const Message &m);
    bool writeSender(const Message &m, const store::Values &values);

    Engine &m_engine;
    store::Row m_sender;
    quint64 m_senderWrites = 0;
};

} // namespace mervok::engine

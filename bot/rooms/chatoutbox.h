#pragma once
// Chat lines on their way out, one lane per account in front of its ICQ client. A lane hands a
// message to the client only when the account's message class allows it (the same running
// average the server keeps), so chat traffic never piles up in the client's own rate queue and
// private replies and command answers, which go to the client directly, are not held behind it.
// While a recipient's message waits, further lines for him join it (up to the block length), so
// a busy room costs each recipient one message per rate slot instead of one per line.
//
// Depends on: the engine's clock, the IcqClient interface.

#include <deque>
#include <functional>
#include <map>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include "bot/icq/icqclient.h"

namespace mervok::engine {
class Clock;
}

namespace mervok::rooms {

class ChatOutbox : public QObject
{
    Q_OBJECT
public:
    // The server's message class (class 3 of a real ICQ server): level = running average of the
    // gaps between messages over `window`, warned below `alert`, capped at `max`.
    struct MessageClass
    {
        int window = 20;
        qint64 alert = 5000;
        qint64 max = 6000;
        qint64 startLevel = 6000; // a lane starts rested; the client's own limiter stays the backstop
        qint64 margin = 50;       // kept above alert
    };

    explicit ChatOutbox(engine::Clock &clock, QObject *parent = nullptr);
    ~ChatOutbox() override;

    void setMessageClass(const MessageClass &mc) { m_class = mc; }
    // Join lines of one recipient up to this many characters (0 or less: never join).
    void setBlockLength(int length) { m_blockLength = length; }
    // Accounts that are not rate limited (the test transport) get every line at once.
    void setUnpaced(std::function<bool(icq::IcqClient *)> unpaced) { m_unpaced = std::move(unpaced); }

    // How long until the account's client can take a message without holding it in its own rate
    // queue (0: now). Unset: only this lane's own model decides.
    void setReadiness(std::function<qint64(icq::IcqClient *)> readiness) { m_readiness = std::move(readiness); }

    void queue(icq::IcqClient *account, quint32 uin, const QString &text);

    // Messages waiting in every lane.
    int waiting() const;
    // Messages the lanes handed to their clients, and lines joined into a waiting message.
    qint64 sentCount() const { return m_sent; }
    qint64 joinedCount() const { return m_joined; }

signals:
    // A message went to a client (for the console's counters and the benchmarks).
    void messageSent(quint32 accountUin, quint32 uin, const QString &text);

private:
    struct Item
    {
        quint32 uin;
        QString text;
    };
    struct Lane
    {
        QPointer<icq::IcqClient> client;
        double level = 0;
        qint64 lastSentMs = -1;
        std::deque<Item> items;
        QHash<quint32, Item *> lastOf; // the last waiting message of each recipient
        int timer = 0;
    };

    qint64 nowMs() const;
    // The level after sending at nowMs.
    double levelAfter(const Lane &lane, qint64 now) const;
    qint64 waitMs(const Lane &lane, qint64 now) const;
    void pump(icq::IcqClient *key);
    void schedule(icq::IcqClient *key, Lane &lane, qint64 ms);

    engine::Clock &m_clock;
    MessageClass m_class;
    int m_blockLength = 500;
    std::function<bool(icq::IcqClient *)> m_unpaced;
    std::function<qint64(icq::IcqClient *)> m_readiness;
    std::map<icq::IcqClient *, Lane> m_lanes;
    qint64 m_sent = 0;
    qint64 m_joined = 0;
};

} // namespace mervok::rooms

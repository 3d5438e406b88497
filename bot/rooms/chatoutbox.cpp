#include "bot/rooms/chatoutbox.h"

#include <cmath>

#include "bot/engine/clock.h"

namespace mervok::rooms {

ChatOutbox::ChatOutbox(engine::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

ChatOutbox::~ChatOutbox()
{
    for (auto &[key, lane] : m_lanes) {
        if (lane.timer)
            m_clock.cancel(lane.timer);
    }
}

qint64 ChatOutbox::nowMs() const
{
    return m_clock.now().toMSecsSinceEpoch();
}

int ChatOutbox::waiting() const
{
    int n = 0;
    for (const auto &[key, lane] : m_lanes)
        n += int(lane.items.size());
    return n;
}

double ChatOutbox::levelAfter(const Lane &lane, qint64 now) const
{
    const double delta = double(now - lane.lastSentMs);
    const double level = ((m_class.window - 1) * lane.level + delta) / m_class.window;
    return std::min(level, double(m_class.max));
}

qint64 ChatOutbox::waitMs(const Lane &lane, qint64 now) const
{
    const double floor = double(m_class.alert + m_class.margin);
    if (levelAfter(lane, now) > floor)
        return 0;
    // Solve ((w-1)*level + delta)/w > floor for delta.
    const double needed = floor * m_class.window - (m_class.window - 1) * lane.level;
    const qint64 at = lane.lastSentMs + qint64(std::ceil(needed)) + 1;
    return std::max<qint64>(1, at - now);
}

void ChatOutbox::queue(icq::IcqClient *account, quint32 uin, const QString &text)
{
    if (!account)
        return;
    if (m_unpaced && m_unpaced(account)) {
        account->sendMessage(uin, text);
        ++m_sent;
        emit messageSent(account->uin(), uin, text);
        return;
    }
    auto [it, added] = m_lanes.try_emplace(account);
    Lane &lane = it->second;
    if (added) {
        // A new lane counts as having sent at startLevel just now.
        lane.client = account;
        lane.level = double(m_class.startLevel);
        lane.lastSentMs = nowMs();
    }
    Item *last = lane.lastOf.value(uin, nullptr);
    if (last && m_blockLength > 0 && last->text.size() + 2 + text.size() <= m_blockLength) {
        last->text += QStringLiteral("\r\n") + text;
        ++m_joined;
    } else {
        lane.items.push_back({uin, text});
        lane.lastOf.insert(uin, &lane.items.back());
    }
    pump(account);
}

void ChatOutbox::schedule(icq::IcqClient *key, Lane &lane, qint64 ms)
{
    if (lane.timer)
        return;
    lane.timer = m_clock.schedule(ms, [this, key] {
        auto it = m_lanes.find(key);
        if (it == m_lanes.end())
            return;
        it->second.timer = 0;
        pump(key);
    });
}

void ChatOutbox::pump(icq::IcqClient *key)
{
    auto it = m_lanes.find(key);
    if (it == m_lanes.end())
        return;
    Lane &lane = it->second;
    if (!lane.client) {
        // The account is gone; what waited for it cannot leave through it.
        if (lane.timer)
            m_clock.cancel(lane.timer);
        m_lanes.erase(it);
        return;
    }
    while (!lane.items.empty()) {
        if (!lane.client->loggedIn()) {
            // Kept until the account is back; looked at again every few seconds.
            schedule(key, lane, 5000);
            return;
        }
        const qint64 now = nowMs();
        qint64 wait = waitMs(lane, now);
        if (wait == 0 && m_readiness)
            wait = m_readiness(lane.client);
        if (wait > 0) {
            schedule(key, lane, wait);
            return;
        }
        Item item = std::move(lane.items.front());
        if (lane.lastOf.value(item.uin) == &lane.items.front())
            lane.lastOf.remove(item.uin);
        lane.items.pop_front();
        lane.level = levelAfter(lane, now);
        lane.lastSentMs = now;
        lane.client->sendMessage(item.uin, item.text);
        ++m_sent;
        emit messageSent(lane.client->uin(), item.uin, item.text);
    }
}

} // namespace mervok::rooms

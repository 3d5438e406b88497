#pragma once
// The pending pool map: the pool of each sender who has no Users row yet, until registration
// writes his ParentICQ. One entry per sender, found by UIN in constant time, since every message
// of a stranger looks here and thousands of strangers may write.

#include <optional>

#include <QHash>
#include <QStringList>

namespace mervok::pools {

class PendingPoolMap
{
public:
    // The sender's pool is now poolUin (the pool he wrote to last).
    void set(quint32 uin, quint32 poolUin) { m_pools.insert(uin, poolUin); }
    std::optional<quint32> find(quint32 uin) const;
    // Removes the sender's entry and returns its pool; 0 when there was none.
    quint32 take(quint32 uin) { return m_pools.take(uin); }
    int size() const { return int(m_pools.size()); }
    void clear() { m_pools.clear(); }
    // "UIN=pool UIN" for every entry, by UIN.
    QStringList entries() const;

private:
    QHash<quint32, quint32> m_pools;
};

} // namespace mervok::pools

#include "bot/pools/pendingpoolmap.h"

#include <algorithm>

namespace mervok::pools {

std::optional<quint32> PendingPoolMap::find(quint32 uin) const
{
    const auto it = m_pools.constFind(uin);
    if (it == m_pools.constEnd())
        return std::nullopt;
    return *it;
}

QStringList PendingPoolMap::entries() const
{
    QList<quint32> uins = m_pools.keys();
    std::sort(uins.begin(), uins.end());
    QStringList list;
    list.reserve(uins.size());
    for (quint32 uin : std::as_const(uins))
        list.append(QString::number(uin) + u'=' + QString::number(m_pools.value(uin)));
    return list;
}

} // namespace mervok::pools

#include "bot/pools/poollistmodel.h"

#include "bot/pools/poolmanager.h"

namespace mervok::pools {

PoolListModel::PoolListModel(PoolManager &pools, QObject *parent)
    : QAbstractTableModel(parent)
    , m_pools(pools)
{
    connect(&pools, &PoolManager::poolsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&pools, &PoolManager::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    });
}

int PoolListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_pools.poolCount();
}

int PoolListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PoolListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_pools.poolCount())
        return {};
    const PoolManager::Row r = m_pools.row(index.row());
    if (role == PictureRole)
        return r.picture;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case UinColumn:
        return QString::number(r.uin);
    case UsersColumn:
        return QString::number(r.users);
    case LimitColumn:
        return QString::number(r.limit);
    default:
        return {};
    }
}

} // namespace mervok::pools

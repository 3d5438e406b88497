#pragma once
// The pool list as a table for the window: UIN, users in rooms and limit per pool, with the row's
// picture; the password is kept with the row but never offered to a view.

#include <QAbstractTableModel>

namespace mervok::pools {

class PoolManager;

class PoolListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { UinColumn, UsersColumn, LimitColumn, ColumnCount };
    // The number of the row's picture in the console's image list (0, 82 or 129).
    static constexpr int PictureRole = Qt::UserRole + 1;

    explicit PoolListModel(PoolManager &pools, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    PoolManager &m_pools;
};

} // namespace mervok::pools

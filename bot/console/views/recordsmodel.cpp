#include "recordsmodel.h"

#include <QColor>

#include "bot/engine/records.h"

namespace mervok::console {

RecordsModel::RecordsModel(engine::Records &records, QObject *parent)
    : QAbstractTableModel(parent)
    , m_records(records)
{
    connect(&records, &engine::Records::recordChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, 2)); });
}

int RecordsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : engine::Records::kRows;
}

int RecordsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant RecordsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const engine::Records::Record &r = m_records.record(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return engine::Records::caption(index.row());
        case 1: return r.value;
        case 2: return r.reached.isEmpty() ? QStringLiteral("—") : r.reached;
        }
    }
    if (role == Qt::CheckStateRole && index.column() == 0)
        return r.enabled ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ForegroundRole && !r.enabled)
        return QColor(Qt::gray);
    return {};
}

bool RecordsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    m_records.setRowEnabled(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 2));
    return true;
}

Qt::ItemFlags RecordsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant RecordsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0: return QStringLiteral("Рекорд");
    case 1: return QStringLiteral("Значение");
    case 2: return QStringLiteral("Дата");
    }
    return {};
}

} // namespace mervok::console

#include "linemodel.h"

namespace mervok::console {

LineModel::LineModel(CountFunction count, LineFunction line, QObject *parent)
    : QAbstractListModel(parent)
    , m_count(std::move(count))
    , m_line(std::move(line))
    , m_rows(m_count())
{
}

int LineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant LineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    return role == Qt::DisplayRole ? QVariant(m_line(index.row())) : QVariant();
}

void LineModel::linesAppended()
{
    const int now = m_count();
    if (now > m_rows) {
        beginInsertRows({}, m_rows, now - 1);
        m_rows = now;
        endInsertRows();
    } else {
        // The owner dropped lines from the front to stay within its limit: rows moved under the view.
        linesReset();
    }
}

void LineModel::lineRemoved(int row)
{
    if (row < 0 || row >= m_rows) {
        linesReset();
        return;
    }
    beginRemoveRows({}, row, row);
    m_rows = m_count();
    endRemoveRows();
}

void LineModel::linesReset()
{
    beginResetModel();
    m_rows = m_count();
    endResetModel();
}

} // namespace mervok::console

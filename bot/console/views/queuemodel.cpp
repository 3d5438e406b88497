#include "queuemodel.h"

#include "bot/engine/messagequeue.h"

namespace mervok::console {

QueueModel::QueueModel(engine::MessageQueue &queue, Direction direction, QObject *parent)
    : QAbstractTableModel(parent)
    , m_queue(queue)
    , m_direction(direction)
{
    // A queue changes as a whole (a flush takes several rows at once); it is short, so it is read again.
    connect(&queue, &engine::MessageQueue::changed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int QueueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_queue.size();
}

int QueueModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant QueueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_queue.size())
        return {};
    const engine::QueuedMessage &row = m_queue.rows().at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return QString::number(row.uin);
        case 1: return QString(row.text).replace(u'\n', u' ').remove(u'\r');
        case 2: return row.date;
        case 3: return row.botUin ? QString::number(row.botUin) : QString();
        }
    }
    if (role == Qt::ToolTipRole && index.column() == 1)
        return row.text;
    return {};
}

QVariant QueueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0: return m_direction == Direction::Incoming ? QStringLiteral("От кого") : QStringLiteral("Кому");
    case 1: return QStringLiteral("Сообщение");
    case 2: return QStringLiteral("Дата");
    case 3: return QStringLiteral("UIN бота");
    }
    return {};
}

} // namespace mervok::console

#pragma once
// A table model over one of the engine's message queues (incoming or outgoing) with the columns
// the console lists: the other party, the text, the date and the bot account.

#include <QAbstractTableModel>

namespace mervok::engine {
class MessageQueue;
}

namespace mervok::console {

class QueueModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Direction { Incoming, Outgoing };

    QueueModel(engine::MessageQueue &queue, Direction direction, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    engine::MessageQueue &m_queue;
    Direction m_direction;
};

} // namespace mervok::console

#include "bot/engine/messagequeue.h"

namespace mervok::engine {

void MessageQueue::append(const QueuedMessage &row)
{
    m_rows.append(row);
    emit changed();
}

QueuedMessage MessageQueue::takeFirst()
{
    if (m_rows.isEmpty())
        return {};
    QueuedMessage row = m_rows.takeFirst();
    emit changed();
    return row;
}

bool MessageQueue::removeAt(int index)
{
    if (index < 0 || index >= m_rows.size())
        return false;
    m_rows.removeAt(index);
    emit changed();
    return true;
}

void MessageQueue::clear()
{
    m_rows.clear();
    emit changed();
}

} // namespace mervok::engine

#include "listfollower.h"

#include <QAbstractItemView>
#include <QTimer>

namespace mervok::console {

ListFollower::ListFollower(QAbstractItemView *view, std::function<bool()> follow)
    : QObject(view)
    , m_view(view)
    , m_follow(std::move(follow))
{
    connect(view->model(), &QAbstractItemModel::rowsInserted, this, &ListFollower::linesArrived);
    connect(view->model(), &QAbstractItemModel::modelReset, this, &ListFollower::linesArrived);
}

void ListFollower::linesArrived()
{
    // Decided when the first line of a burst arrives: where the operator was looking then.
    if (m_pending || (m_follow && !m_follow()))
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        m_view->scrollToBottom();
    });
}

} // namespace mervok::console

#pragma once
// The pool toolbar: one button per account pool with the pool's picture; a click connects an
// offline pool or disconnects an online one.

#include <QToolBar>

namespace mervok::pools {
class PoolManager;
}

namespace mervok::console {

class PoolToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit PoolToolBar(pools::PoolManager &pools, QWidget *parent = nullptr);

    // The picture of a pool's row and button: created, online or offline.
    static QIcon picture(int number);

    // The button of a pool; null when there is no such pool.
    QAction *action(quint32 poolUin) const;

private:
    void rebuild();
    void showRow(int index);

    pools::PoolManager &m_pools;
};

} // namespace mervok::console

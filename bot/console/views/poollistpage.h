#pragma once
// The page "Список номеров": the account pools with their pictures, users and limits, and the
// actions on them (add, edit, delete, import from a text file, connect or disconnect one).

#include <QWidget>

class QTableView;
class QToolBar;

namespace mervok::pools {
class PoolManager;
}

namespace mervok::console {

class PageContext;
class PoolToolBar;

class PoolListPage : public QWidget
{
    Q_OBJECT
public:
    PoolListPage(PageContext &context, pools::PoolManager &pools, QWidget *parent = nullptr);

    QTableView *list() const { return m_list; }
    QToolBar *actions() const { return m_actions; }
    PoolToolBar *poolToolBar() const { return m_poolBar; }
    // The UIN of the selected pool, 0 when none is selected.
    quint32 selectedUin() const;

    void addPool();
    void editPool();
    void deletePool();
    void importPools();
    void importFrom(const QString &path);
    void toggleSelected();

private:
    void updateActions();

    PageContext &m_context;
    pools::PoolManager &m_pools;
    QTableView *m_list;
    QToolBar *m_actions;
    PoolToolBar *m_poolBar;
};

} // namespace mervok::console

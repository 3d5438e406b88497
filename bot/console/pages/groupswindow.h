#pragma once
// The groups window ("Управление группами"): the Groups table as a grid, edited straight into it.

#include <QDialog>

class QTableView;

namespace mervok::console {

class PageContext;
class TableModel;

class GroupsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit GroupsWindow(PageContext &context, QWidget *parent = nullptr);
    TableModel *model() const { return m_model; }

private:
    PageContext &m_context;
    TableModel *m_model;
    QTableView *m_grid;
};

} // namespace mervok::console

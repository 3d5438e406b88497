#pragma once
// The "Комнаты" page: the Rooms table as a grid with adding, deleting and switching rooms.

#include <QWidget>

class QTableView;

namespace mervok::console {

class PageContext;
class TableModel;

class RoomsPage : public QWidget
{
    Q_OBJECT
public:
    explicit RoomsPage(PageContext &context, QWidget *parent = nullptr);

    TableModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    void addRoom();
    void deleteSelected();
    // The room editor on the selected row.
    void editSelected();
    void setAllEnabled(bool enabled);

protected:
    void showEvent(QShowEvent *event) override;

private:
    PageContext &m_context;
    TableModel *m_model;
    QTableView *m_grid;
};

} // namespace mervok::console

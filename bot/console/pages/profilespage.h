#pragma once
// The "Профили настроек" page: the Settings rows as a grid, the active profile's account fields,
// and choosing, adding, duplicating and deleting profiles.

#include <QWidget>

class QTableView;

namespace mervok::console {

class PageContext;
class TableModel;

class ProfilesPage : public QWidget
{
    Q_OBJECT
public:
    explicit ProfilesPage(PageContext &context, QWidget *parent = nullptr);

    TableModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }

    void chooseSelected();
    void addProfile();
    void duplicateProfile();
    void deleteProfile();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void afterChange();

    PageContext &m_context;
    TableModel *m_model;
    QTableView *m_grid;
};

} // namespace mervok::console

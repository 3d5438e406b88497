#pragma once
// The chat sub-page "Онлайн": who is in the chat now, with nick, ID and room picture, following
// the engine as users enter and leave.

#include <QWidget>

class QTableView;
class QTimer;

namespace mervok::console {

class OnlineListModel;
class PageContext;

class OnlineListPage : public QWidget
{
    Q_OBJECT
public:
    explicit OnlineListPage(PageContext &context, QWidget *parent = nullptr);

    QTableView *table() const { return m_table; }
    OnlineListModel *model() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    OnlineListModel *m_model;
    QTableView *m_table;
    QTimer *m_afterMessage;
};

} // namespace mervok::console

#pragma once
// The sub-pages "Входящие" and "Исходящие": the incoming queue with "Обработать", and the
// outgoing queue with "Просмотр", "Удалить", "Очистить" and "Отправить".

#include <QWidget>

#include "queuemodel.h"

class QLabel;
class QTableView;

namespace mervok::console {

class PageContext;

class QueuePage : public QWidget
{
    Q_OBJECT
public:
    QueuePage(PageContext &context, QueueModel::Direction direction, QWidget *parent = nullptr);

    QTableView *table() const { return m_table; }
    int selectedRow() const;

    void processSelected(); // incoming: "Обработать"
    void viewSelected();    // "Просмотр"
    void deleteSelected();  // "Удалить"
    void clearQueue();      // "Очистить"
    void sendSelected();    // outgoing: "Отправить"

private:
    engine::MessageQueue &queue() const;
    void showCount();

    PageContext &m_context;
    QueueModel::Direction m_direction;
    QTableView *m_table;
    QLabel *m_count;
};

} // namespace mervok::console

#include "queuepage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "bot/console/pagecontext.h"
#include "bot/console/prompter.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/engine/messagequeue.h"

namespace mervok::console {

QueuePage::QueuePage(PageContext &context, QueueModel::Direction direction, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_direction(direction)
    , m_table(new QTableView)
    , m_count(new QLabel)
{
    const bool incoming = direction == QueueModel::Direction::Incoming;
    setObjectName(incoming ? QStringLiteral("tsInbox") : QStringLiteral("tsOutbox"));
    m_table->setObjectName(incoming ? QStringLiteral("lvInboxMsgList") : QStringLiteral("lvMsgList"));
    m_table->setModel(new QueueModel(queue(), direction, this));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->horizontalHeader()->resizeSection(0, 110);
    m_table->horizontalHeader()->resizeSection(2, 150);
    m_table->horizontalHeader()->resizeSection(3, 110);

    auto *bar = new QHBoxLayout;
    const auto button = [&](const QString &caption, const char *name, void (QueuePage::*action)()) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, action);
        bar->addWidget(b);
        return b;
    };
    if (incoming) {
        button(QStringLiteral("Обработать"), "btnProcess", &QueuePage::processSelected);
    } else {
        button(QStringLiteral("Отправить"), "btnSend", &QueuePage::sendSelected);
    }
    button(QStringLiteral("Просмотр"), "btnView", &QueuePage::viewSelected);
    button(QStringLiteral("Удалить"), "btnDelete", &QueuePage::deleteSelected);
    button(QStringLiteral("Очистить"), "btnClear", &QueuePage::clearQueue);
    bar->addStretch(1);
    bar->addWidget(m_count);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(bar);
    connect(&queue(), &engine::MessageQueue::changed, this, &QueuePage::showCount);
    connect(m_table, &QTableView::doubleClicked, this, &QueuePage::viewSelected);
    showCount();
}

engine::MessageQueue &QueuePage::queue() const
{
    engine::Engine &engine = *m_context.engine;
    return m_direction == QueueModel::Direction::Incoming ? engine.incomingQueue()
                                                          : engine.delivery().outgoingQueue();
}

int QueuePage::selectedRow() const
{
    const QModelIndex current = m_table->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void QueuePage::processSelected()
{
    const int row = selectedRow();
    if (row >= 0)
        m_context.engine->processQueuedRow(row);
}

void QueuePage::sendSelected()
{
    const int row = selectedRow();
    if (row >= 0)
        m_context.engine->delivery().sendQueuedRow(row);
}

void QueuePage::viewSelected()
{
    const int row = selectedRow();
    if (row >= 0 && row < queue().size())
        m_context.prompter->inform(this, queue().rows().at(row).text);
}

void QueuePage::deleteSelected()
{
    const int row = selectedRow();
    if (row >= 0)
        queue().removeAt(row);
}

void QueuePage::clearQueue()
{
    queue().clear();
}

void QueuePage::showCount()
{
    m_count->setText(QStringLiteral("Сообщений в очереди: ") + QString::number(queue().size()));
}

} // namespace mervok::console

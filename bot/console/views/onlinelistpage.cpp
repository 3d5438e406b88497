#include "onlinelistpage.h"

#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "bot/console/pagecontext.h"
#include "bot/engine/engine.h"
#include "onlinelistmodel.h"
#include "userlinks.h"

namespace mervok::console {

OnlineListPage::OnlineListPage(PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_model(new OnlineListModel(*context.engine, context.services.rooms, this))
    , m_table(new QTableView)
    , m_afterMessage(new QTimer(this))
{
    m_table->setObjectName(QStringLiteral("lvOnline"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->resizeSection(0, 90);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->horizontalHeader()->resizeSection(2, 120);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);

    // The engine tells of every change of the list (entering, leaving, the automatic kick's
    // pass) and the end of every message (a nick may have changed); many in a row make one
    // refresh, not one each.
    m_afterMessage->setSingleShot(true);
    m_afterMessage->setInterval(0);
    connect(m_afterMessage, &QTimer::timeout, m_model, &OnlineListModel::refresh);
    auto later = [this] {
        // A hidden page reads the list again when it is shown.
        if (isVisible())
            m_afterMessage->start();
    };
    connect(context.engine, &engine::Engine::messageProcessed, this, later);
    connect(context.engine, &engine::Engine::onlineListChanged, this, later);
    connect(m_table, &QTableView::doubleClicked, this, [this, &context](const QModelIndex &index) {
        const quint32 uin = m_model->index(index.row(), 2).data().toUInt();
        if (uin)
            UserLinks::openUser(context, uin, this);
    });
}

void OnlineListPage::showEvent(QShowEvent *event)
{
    m_model->refresh();
    QWidget::showEvent(event);
}

} // namespace mervok::console

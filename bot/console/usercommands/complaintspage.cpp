#include "complaintspage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "bot/usercommands/usercommandservice.h"

namespace mervok::console {

ComplaintsPage::ComplaintsPage(PageContext &context, usercommands::UserCommandService &service, QWidget *parent)
    : QWidget(parent)
    , m_service(service)
{
    Q_UNUSED(context)
    auto *layout = new QVBoxLayout(this);
    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("lvCompliants"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("UIN"), QStringLiteral("Жалоба")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table);

    auto *buttons = new QHBoxLayout;
    auto *refresh = new QPushButton(QStringLiteral("Обновить"), this);
    auto *remove = new QPushButton(QStringLiteral("Удалить"), this);
    auto *clear = new QPushButton(QStringLiteral("Очистить"), this);
    buttons->addWidget(refresh);
    buttons->addWidget(remove);
    buttons->addWidget(clear);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(refresh, &QPushButton::clicked, this, &ComplaintsPage::reload);
    connect(remove, &QPushButton::clicked, this, [this] {
        QList<usercommands::Complaint> list = m_service.complaints();
        const int row = m_table->currentRow();
        if (row < 0 || row >= list.size())
            return;
        list.removeAt(row);
        m_service.setComplaints(list);
        reload();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        m_service.setComplaints({});
        reload();
    });
    reload();
}

void ComplaintsPage::reload()
{
    const QList<usercommands::Complaint> &list = m_service.complaints();
    m_table->setRowCount(int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        m_table->setItem(i, 0, new QTableWidgetItem(list.at(i).stamp));
        m_table->setItem(i, 1, new QTableWidgetItem(QString::number(list.at(i).uin)));
        m_table->setItem(i, 2, new QTableWidgetItem(list.at(i).text));
    }
}

} // namespace mervok::console

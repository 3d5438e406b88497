#include "commandusepage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>

#include "../pagecontext.h"
#include "bot/commands/commandservice.h"
#include "bot/engine/engine.h"

namespace mervok::console {

CommandUsePage::CommandUsePage(PageContext &context, QWidget *parent)
    : FormPage(context, parent)
    , m_list(new QTableView)
    , m_clear(new QPushButton(QStringLiteral("Очистить список")))
{
    commands::CommandService *service =
        context.services.commands;

    group(QStringLiteral("Учет использования команд"));
    optionCheck(QStringLiteral("Settings"), QStringLiteral("UsePopCmdList"),
                QStringLiteral("Вести учет использования команд"), QStringLiteral("chUsePopCmdList"));
    QCheckBox *save = optionCheck(QStringLiteral("Settings"), QStringLiteral("SavePopCmdList"),
                                  QStringLiteral("Сохранять список"), QStringLiteral("chSavePopCmdList"));
    note(QStringLiteral("Сохраненный список загружается при запуске и записывается при выходе."));
    if (service) {
        service->setSaveUseList(save->isChecked());
        connect(save, &QCheckBox::toggled, this, [service](bool on) { service->setSaveUseList(on); });
    }

    m_list->setObjectName(QStringLiteral("lvUseCommands"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAlternatingRowColors(true);
    m_list->verticalHeader()->hide();
    m_list->setMinimumHeight(160);
    if (service) {
        // Sorted by the view only: the list keeps its own order, which is the order of the file.
        auto *sorted = new QSortFilterProxyModel(this);
        sorted->setSourceModel(&service->useList());
        sorted->setSortRole(Qt::DisplayRole);
        m_list->setModel(sorted);
        m_list->setSortingEnabled(true);
        m_list->sortByColumn(commands::CommandUseList::CountColumn, Qt::DescendingOrder);
        QHeaderView *header = m_list->horizontalHeader();
        header->setSectionResizeMode(commands::CommandUseList::WordsColumn, QHeaderView::Interactive);
        header->resizeSection(commands::CommandUseList::WordsColumn, 260);
        header->setSectionResizeMode(commands::CommandUseList::DescriptionColumn, QHeaderView::Stretch);
        header->setSectionResizeMode(commands::CommandUseList::CountColumn, QHeaderView::ResizeToContents);
        connect(m_clear, &QPushButton::clicked, this, [service] { service->useList().clear(); });
    } else {
        m_list->setEnabled(false);
        m_clear->setEnabled(false);
    }
    block(m_list, 1);

    m_clear->setObjectName(QStringLiteral("btnClearUseCommands"));
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_clear);
    row->addStretch();
    block(buttons);
}

} // namespace mervok::console

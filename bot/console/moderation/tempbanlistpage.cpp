#include "tempbanlistpage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "../pagecontext.h"
#include "bot/moderation/banlists.h"

namespace mervok::console {

TempBanListPage::TempBanListPage(PageContext &context, moderation::BanLists &lists, QWidget *parent)
    : FormPage(context, parent), m_lists(lists)
{
    group(QStringLiteral("Временный бан-лист"));
    note(QStringLiteral("Пользователи, заблокированные модераторами и антифлудом на время. Запись снимается сама при "
                        "первом сообщении после даты окончания."));
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lvTempBanList"));
    m_list->setHeaderLabels({QStringLiteral("Заблокированный"), QStringLiteral("Заблокирован до"),
                             QStringLiteral("Причина"), QStringLiteral("Забанивший")});
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->header()->resizeSection(0, 160);
    m_list->header()->resizeSection(1, 150);
    m_list->header()->resizeSection(2, 260);
    block(m_list, 1);

    auto *buttons = new QWidget;
    auto *line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    auto *refresh = new QPushButton(QStringLiteral("Обновить"));
    refresh->setObjectName(QStringLiteral("btnTempBanRefresh"));
    connect(refresh, &QPushButton::clicked, this, &TempBanListPage::reload);
    auto *remove = new QPushButton(QStringLiteral("Удалить"));
    remove->setObjectName(QStringLiteral("btnTempBanDelete"));
    connect(remove, &QPushButton::clicked, this, &TempBanListPage::removeSelected);
    line->addWidget(refresh);
    line->addWidget(remove);
    line->addStretch(1);
    block(buttons);
    reload();
    finish();
}

void TempBanListPage::reload()
{
    m_list->clear();
    for (const moderation::TemporaryBanEntry &e : m_lists.tempBans())
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{e.uin, e.until, e.reason, e.by}));
}

void TempBanListPage::removeSelected()
{
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0)
        return;
    // The file may have changed since it was shown: the entry goes only if it is still that one.
    const QList<moderation::TemporaryBanEntry> now = m_lists.tempBans();
    const QTreeWidgetItem *item = m_list->topLevelItem(row);
    if (row < now.size() && now.at(row).uin == item->text(0) && now.at(row).until == item->text(1))
        m_lists.removeTempBanAt(row);
    reload();
}

} // namespace mervok::console

#include "autoreplypage.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QToolBar>
#include <QTreeWidget>

#include "../imagelist.h"
#include "../pagecontext.h"
#include "../prompter.h"
#include "autoreplyeditor.h"
#include "bot/services/autoreplyservice.h"

namespace mervok::console {

AutoReplyPage::AutoReplyPage(PageContext &context, services::AutoReplyService &service, QWidget *parent)
    : FormPage(context, parent), m_service(service), m_editor(new AutoReplyEditor(service, context.prompter, this))
{
    group(QStringLiteral("Автоответчик"));
    optionCheck(QStringLiteral("AutoReply"), QStringLiteral("Active"), QStringLiteral("Сервис включен"),
                QStringLiteral("chAutoReplyActive"));
    note(QStringLiteral(
        "Ответ \"random файл\" отправляет случайную строку файла, \"script файл\" запускает скрипт чата."));

    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("tbAutoReply"));
    bar->addAction(QStringLiteral("Добавить"), this, &AutoReplyPage::add)->setObjectName("actAdd");
    bar->addAction(QStringLiteral("Удалить"), this, &AutoReplyPage::removeSelected)->setObjectName("actDelete");
    bar->addAction(QStringLiteral("Редактировать"), this, &AutoReplyPage::editSelected)->setObjectName("actEdit");
    QAction *everybody = bar->addAction(QIcon(ImageList::instance().pixmap(engine::AutoReply::kEverybody)), QString(),
                                        this, [this] { setSelectedAudience(engine::AutoReply::kEverybody); });
    everybody->setObjectName(QStringLiteral("actEverybody"));
    everybody->setToolTip(QStringLiteral("Для всех"));
    QAction *inChat = bar->addAction(QIcon(ImageList::instance().pixmap(engine::AutoReply::kInChatOnly)), QString(),
                                     this, [this] { setSelectedAudience(engine::AutoReply::kInChatOnly); });
    inChat->setObjectName(QStringLiteral("actInChatOnly"));
    inChat->setToolTip(QStringLiteral("Только для авторизованных пользователей"));
    bar->addAction(QStringLiteral("Очистить"), this, &AutoReplyPage::clearAll)->setObjectName("actClear");
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    block(bar);

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lvAutoReply"));
    m_list->setHeaderLabels({QStringLiteral("Команда"), QStringLiteral("Ответ")});
    m_list->setRootIsDecorated(false);
    m_list->header()->resizeSection(0, 220);
    block(m_list, 1);

    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (m_reloading || column != 0)
            return;
        const int row = m_list->indexOfTopLevelItem(item);
        if (row < 0 || row >= m_service.autoReplies().size())
            return;
        engine::AutoReply entry = m_service.autoReplies().at(row);
        entry.enabled = item->checkState(0) == Qt::Checked;
        m_service.setAutoReply(row, entry);
    });
    connect(&service, &services::AutoReplyService::autoRepliesChanged, this, &AutoReplyPage::reload);
    reload();
}

void AutoReplyPage::reload()
{
    m_reloading = true;
    const int selected = selectedRow();
    m_list->clear();
    for (const engine::AutoReply &entry : m_service.autoReplies()) {
        auto *item = new QTreeWidgetItem(m_list, {entry.commandWords, entry.answer});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, entry.enabled ? Qt::Checked : Qt::Unchecked);
        // Any audience but "in the chat only" answers everybody, so it shows that picture.
        item->setIcon(0, QIcon(ImageList::instance().pixmap(entry.registeredOnly() ? engine::AutoReply::kInChatOnly
                                                                                   : engine::AutoReply::kEverybody)));
        item->setToolTip(0, entry.registeredOnly() ? QStringLiteral("Только для авторизованных пользователей")
                                                   : QStringLiteral("Для всех"));
    }
    if (selected >= 0 && selected < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(selected));
    m_reloading = false;
}

int AutoReplyPage::selectedRow() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

void AutoReplyPage::add()
{
    m_editor->ARMode = QStringLiteral("ADD");
    m_editor->exec();
}

void AutoReplyPage::removeSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_service.removeAutoReply(row);
    m_list->clearSelection();
    if (row > 0)
        m_list->setCurrentItem(m_list->topLevelItem(row - 1));
}

void AutoReplyPage::editSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_editor->ARMode = QStringLiteral("EDIT");
    m_editor->ARIndex = row;
    m_editor->fillFrom(m_service.autoReplies().at(row));
    m_editor->exec();
}

void AutoReplyPage::setSelectedAudience(int audience)
{
    m_service.setAudience(selectedRow(), audience);
}

void AutoReplyPage::clearAll()
{
    Prompter *prompter = context().prompter;
    if (prompter && prompter->ask(this, QStringLiteral("Предупреждение"),
                                  QStringLiteral("Вы действительно хотите удалить все команды?")))
        m_service.clearAutoReplies();
}

} // namespace mervok::console

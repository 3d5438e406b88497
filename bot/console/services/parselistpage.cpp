#include "parselistpage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "../pagecontext.h"
#include "parseeditor.h"
#include "bot/services/siteparseservice.h"

namespace mervok::console {

ParseListPage::ParseListPage(PageContext &context, services::SiteParseService &service, QWidget *parent)
    : FormPage(context, parent), m_service(service), m_editor(new ParseEditor(service, context.prompter, this))
{
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lvParse"));
    m_list->setHeaderLabels({QStringLiteral("Команда"), QStringLiteral("URL"), QStringLiteral("Начало"),
                             QStringLiteral("Конец"), QStringLiteral("Доступна")});
    m_list->setRootIsDecorated(false);
    m_list->header()->resizeSection(0, 140);
    m_list->header()->resizeSection(1, 260);
    block(m_list, 1);

    auto *buttons = new QWidget;
    auto *line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString &text, const QString &name, auto slot) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        line->addWidget(b);
    };
    button(QStringLiteral("Добавить"), QStringLiteral("btnParseAdd"), [this] { add(); });
    button(QStringLiteral("Удалить"), QStringLiteral("btnParseDelete"), [this] { removeSelected(); });
    button(QStringLiteral("Изменить"), QStringLiteral("btnParseEdit"), [this] { editSelected(); });
    button(QStringLiteral("Включить"), QStringLiteral("btnParseOn"), [this] { setSelectedOpen(true); });
    button(QStringLiteral("Отключить"), QStringLiteral("btnParseOff"), [this] { setSelectedOpen(false); });
    button(QStringLiteral("Проверка"), QStringLiteral("btnParseCheck"), [this] { check(); });
    line->addStretch(1);
    block(buttons);

    group(QStringLiteral("Проверка"));
    m_parameter = new QLineEdit;
    m_parameter->setObjectName(QStringLiteral("eParseParameter"));
    row(QStringLiteral("Параметр:"), m_parameter);
    m_result = new QPlainTextEdit;
    m_result->setObjectName(QStringLiteral("mParseResult"));
    m_result->setReadOnly(true);
    m_result->setMaximumHeight(120);
    row(QStringLiteral("Ответ:"), m_result);

    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
    connect(&service, &services::SiteParseService::commandsChanged, this, &ParseListPage::reload);
    reload();
}

void ParseListPage::reload()
{
    const int selected = selectedRow();
    m_list->clear();
    for (const services::ParseCommand &c : m_service.commands())
        new QTreeWidgetItem(m_list, {c.word, c.address, c.startMarker, c.endMarker,
                                     c.open ? QStringLiteral("Да") : QStringLiteral("Нет")});
    if (selected >= 0 && selected < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(selected));
}

int ParseListPage::selectedRow() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

void ParseListPage::add()
{
    m_editor->editRow(-1);
    m_editor->exec();
}

void ParseListPage::editSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_editor->editRow(row);
    m_editor->exec();
}

void ParseListPage::removeSelected()
{
    m_service.removeCommand(selectedRow());
}

void ParseListPage::setSelectedOpen(bool open)
{
    m_service.setOpen(selectedRow(), open);
}

void ParseListPage::check()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_result->setPlainText(QStringLiteral("Загрузка..."));
    const services::ParseCommand command = m_service.commands().at(row);
    m_result->setPlainText(m_service.parseSite(command, m_parameter->text()));
}

} // namespace mervok::console

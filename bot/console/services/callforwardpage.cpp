#include "callforwardpage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "../pagecontext.h"
#include "bot/engine/engine.h"
#include "bot/services/autoreplyservice.h"

namespace mervok::console {

CallForwardPage::CallForwardPage(PageContext &context, services::AutoReplyService &service, QWidget *parent)
    : FormPage(context, parent), m_service(service)
{
    group(QStringLiteral("Переадресация"));
    // Not stored: every run starts with forwarding on.
    runtimeCheck(service.engine().consoleOptions().useCalls, QStringLiteral("Сервис включен"),
                 QStringLiteral("chUseCalls"));
    note(QStringLiteral("Сообщение, которое начинается с кода, уходит указанному UIN; его следующее сообщение "
                        "возвращается отправителю."));

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lvCalls"));
    m_list->setHeaderLabels({QStringLiteral("Команда"), QStringLiteral("UIN")});
    m_list->setRootIsDecorated(false);
    m_list->header()->resizeSection(0, 220);
    block(m_list, 1);

    group(QStringLiteral("Код переадресации"));
    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("eCallCommand"));
    row(QStringLiteral("Команда:"), m_code);
    m_uin = new QSpinBox;
    m_uin->setObjectName(QStringLiteral("seCallUin"));
    m_uin->setRange(1, 2147483647);
    m_uin->setMaximumWidth(160);
    row(QStringLiteral("UIN:"), m_uin);
    m_enabled = new QCheckBox(QStringLiteral("Команда доступна"));
    m_enabled->setObjectName(QStringLiteral("chCallEnabled"));
    m_enabled->setChecked(true);
    row(m_enabled);

    auto *buttons = new QWidget;
    auto *line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString &text, const QString &name, void (CallForwardPage::*slot)()) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        line->addWidget(b);
    };
    button(QStringLiteral("Добавить"), QStringLiteral("btnCallAdd"), &CallForwardPage::add);
    button(QStringLiteral("Изменить"), QStringLiteral("btnCallEdit"), &CallForwardPage::editSelected);
    button(QStringLiteral("Сохранить"), QStringLiteral("btnCallSave"), &CallForwardPage::save);
    button(QStringLiteral("Удалить"), QStringLiteral("btnCallDelete"), &CallForwardPage::removeSelected);
    line->addStretch(1);
    row(buttons);

    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        const int row = m_list->indexOfTopLevelItem(item);
        if (m_reloading || column != 0 || row < 0 || row >= m_service.callList().size())
            return;
        engine::CallEntry entry = m_service.callList().at(row);
        entry.enabled = item->checkState(0) == Qt::Checked;
        m_service.setCall(row, entry);
    });
    connect(&service, &services::AutoReplyService::callListChanged, this, &CallForwardPage::reload);
    reload();
}

void CallForwardPage::reload()
{
    m_reloading = true;
    const int selected = selectedRow();
    m_list->clear();
    for (const engine::CallEntry &entry : m_service.callList()) {
        auto *item = new QTreeWidgetItem(m_list, {entry.codeWord, QString::number(entry.target)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, entry.enabled ? Qt::Checked : Qt::Unchecked);
    }
    if (selected >= 0 && selected < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(selected));
    m_reloading = false;
}

int CallForwardPage::selectedRow() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

void CallForwardPage::clearFields()
{
    m_code->clear();
    m_uin->setValue(1);
    m_code->setFocus();
}

void CallForwardPage::add()
{
    m_editMode = false;
    clearFields();
}

void CallForwardPage::editSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_editMode = true;
    const engine::CallEntry &entry = m_service.callList().at(row);
    m_code->setText(entry.codeWord);
    m_uin->setValue(int(std::min<quint32>(entry.target, 2147483647u)));
    m_enabled->setChecked(entry.enabled);
    m_code->setFocus();
}

void CallForwardPage::save()
{
    const engine::CallEntry entry{m_code->text(), quint32(m_uin->value()), m_enabled->isChecked()};
    if (m_editMode) {
        m_service.setCall(selectedRow(), entry);
        return;
    }
    m_service.addCall(entry);
    clearFields();
}

void CallForwardPage::removeSelected()
{
    m_service.removeCall(selectedRow());
}

} // namespace mervok::console

#include "pluginaccessdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "bot/console/prompter.h"
#include "bot/plugins/pluginhost.h"

namespace mervok::console {

PluginAccessDialog::PluginAccessDialog(const QString &command, const QStringList &groups, const QString &allowed,
                                       Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_command(new QLineEdit(command)), m_groups(new QListWidget)
{
    setObjectName(QStringLiteral("PluginAccessForm"));
    setWindowTitle(QStringLiteral("Настройки плагина"));
    resize(420, 380);
    m_command->setObjectName(QStringLiteral("ePluginCmd"));
    m_groups->setObjectName(QStringLiteral("lbPluginGroups"));
    const QStringList chosen = plugins::PluginHost::splitGroups(allowed);
    for (const QString &group : groups) {
        auto *item = new QListWidgetItem(group, m_groups);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(chosen.contains(group) ? Qt::Checked : Qt::Unchecked);
    }

    auto *all = new QPushButton(QStringLiteral("Выбрать все"));
    all->setObjectName(QStringLiteral("btnSelectAll"));
    auto *none = new QPushButton(QStringLiteral("Убрать все"));
    none->setObjectName(QStringLiteral("btnSelectNone"));
    connect(all, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllChecked(false); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Сохранить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Основная команда:"), m_command);
    auto *selection = new QHBoxLayout;
    selection->addWidget(all);
    selection->addWidget(none);
    selection->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Кому доступно использование:")));
    layout->addWidget(m_groups, 1);
    layout->addLayout(selection);
    layout->addWidget(buttons);
}

QString PluginAccessDialog::command() const
{
    return m_command->text().trimmed();
}

QStringList PluginAccessDialog::selectedGroups() const
{
    QStringList selected;
    for (int i = 0; i < m_groups->count(); ++i) {
        if (m_groups->item(i)->checkState() == Qt::Checked)
            selected << m_groups->item(i)->text();
    }
    return selected;
}

void PluginAccessDialog::setAllChecked(bool on)
{
    for (int i = 0; i < m_groups->count(); ++i)
        m_groups->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void PluginAccessDialog::accept()
{
    if (command().isEmpty()) {
        m_prompter.warn(this, QString(), QStringLiteral("Введите текст основной команды!"));
        return;
    }
    QDialog::accept();
}

} // namespace mervok::console

#include "shopitemeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "../prompter.h"

namespace mervok::console {

using economy::ShopItem;

QStringList ShopItemEditor::typeCodes()
{
    return {QStringLiteral("SIMPLE"), QStringLiteral("KICK"), QStringLiteral("BAN"), QStringLiteral("RENAME"),
            QStringLiteral("CHANGEPROFILE")};
}

QString ShopItemEditor::typeName(const QString &code)
{
    static const QStringList names = {QStringLiteral("Обычное отображение в профиле"),
                                      QStringLiteral("Кик пользователей"), QStringLiteral("Бан пользователей"),
                                      QStringLiteral("Смена ника пользователей"),
                                      QStringLiteral("Изменение данных пользователя")};
    const qsizetype at = typeCodes().indexOf(code);
    return at >= 0 ? names.at(at) : code;
}

ShopItemEditor::ShopItemEditor(Prompter *prompter, QWidget *parent) : QDialog(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("ShopItemEditor"));
    auto *form = new QFormLayout;
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("eItemName"));
    form->addRow(QStringLiteral("Название:"), m_name);
    m_price = new QLineEdit;
    m_price->setObjectName(QStringLiteral("eItemPrice"));
    m_price->setValidator(new QIntValidator(0, 1000000000, m_price));
    form->addRow(QStringLiteral("Цена:"), m_price);
    m_count = new QLineEdit;
    m_count->setObjectName(QStringLiteral("eItemCount"));
    m_count->setValidator(new QIntValidator(1, 10000, m_count));
    form->addRow(QStringLiteral("Приобретаемое кол-во:"), m_count);
    m_type = new QComboBox;
    m_type->setObjectName(QStringLiteral("cbItemType"));
    for (const QString &code : typeCodes())
        m_type->addItem(typeName(code));
    form->addRow(QStringLiteral("Тип:"), m_type);
    m_action = new QComboBox;
    m_action->setObjectName(QStringLiteral("cbItemAction"));
    m_action->addItems({QStringLiteral("Увеличение рейтинга на:"), QStringLiteral("Увеличение уровня на:")});
    form->addRow(QStringLiteral("Действие:"), m_action);
    auto *amountRow = new QWidget;
    auto *amountLine = new QHBoxLayout(amountRow);
    amountLine->setContentsMargins(0, 0, 0, 0);
    m_amount = new QSpinBox;
    m_amount->setObjectName(QStringLiteral("seItemAmount"));
    m_amount->setRange(1, 10000);
    m_unit = new QLabel(QStringLiteral("едениц"));
    amountLine->addWidget(m_amount);
    amountLine->addWidget(m_unit);
    amountLine->addStretch(1);
    form->addRow(QStringLiteral("Кол-во:"), amountRow);
    m_onSale = new QCheckBox(QStringLiteral("Доступно для покупки"));
    m_onSale->setObjectName(QStringLiteral("chItemOnSale"));
    form->addRow(m_onSale);

    auto *buttons = new QDialogButtonBox;
    m_save = buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole);
    m_save->setObjectName(QStringLiteral("btnItemSave"));
    m_save->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(m_save, &QPushButton::clicked, this, &ShopItemEditor::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_type, &QComboBox::currentIndexChanged, this, &ShopItemEditor::typeChanged);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setItem(ShopItem{}, true);
}

void ShopItemEditor::setItem(const ShopItem &item, bool adding)
{
    setWindowTitle(adding ? QStringLiteral("Добавление предмета") : QStringLiteral("Редактирование предмета"));
    m_name->setText(item.name);
    m_price->setText(QString::number(item.price));
    m_count->setText(QString::number(item.count));
    m_type->setCurrentIndex(std::max<qsizetype>(0, typeCodes().indexOf(item.type)));
    const QString field = item.action.section(u'=', 0, 0).trimmed().toLower();
    m_action->setCurrentIndex(field == u"level" ? 1 : 0);
    m_amount->setValue(std::clamp(item.action.section(u'=', 1).toInt(), 1, 10000));
    m_onSale->setChecked(item.onSale);
    typeChanged();
}

ShopItem ShopItemEditor::item() const
{
    ShopItem item;
    item.name = m_name->text().trimmed();
    item.price = m_price->text().toLongLong();
    item.count = m_count->text().toInt();
    item.type = typeCodes().value(m_type->currentIndex(), QStringLiteral("SIMPLE"));
    item.action = (m_action->currentIndex() == 1 ? QStringLiteral("Level=") : QStringLiteral("Rate=")) +
                  QString::number(m_amount->value());
    item.onSale = m_onSale->isChecked();
    return item;
}

void ShopItemEditor::typeChanged()
{
    // Action and amount matter only to the items that change the holder's own data.
    const bool profile = m_type->currentIndex() == 4;
    m_action->setEnabled(profile);
    m_amount->setEnabled(profile);
    m_unit->setEnabled(profile);
}

void ShopItemEditor::save()
{
    QString refusal;
    if (m_name->text().trimmed().isEmpty())
        refusal = QStringLiteral("Вы не ввели название предмета");
    else if (m_price->text().trimmed().isEmpty())
        refusal = QStringLiteral("Вы не ввели стоимость предмета");
    else if (m_count->text().trimmed().isEmpty())
        refusal = QStringLiteral("Вы не ввели количество предмета");
    // "=" ends the name in the catalogue line: a name with one could not be read back.
    else if (m_name->text().contains(u'=') || m_name->text().contains(u'|'))
        refusal = QStringLiteral("Название предмета не может содержать \"=\" или \"|\"");
    if (!refusal.isEmpty()) {
        if (m_prompter)
            m_prompter->warn(this, windowTitle(), refusal);
        return;
    }
    accept();
}

} // namespace mervok::console

#pragma once
// The item editor of a shop's catalogue: name, price, count, type, action and amount, and whether
// the item is on sale; saving refuses an item without name, price or count.

#include <QDialog>

#include "bot/economy/shopfiles.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace mervok::console {

class Prompter;

// "Редактирование предмета" ("Добавление предмета" when adding).
class ShopItemEditor : public QDialog
{
    Q_OBJECT
public:
    ShopItemEditor(Prompter *prompter, QWidget *parent = nullptr);

    void setItem(const economy::ShopItem &item, bool adding);
    economy::ShopItem item() const;

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *priceField() const { return m_price; }
    QLineEdit *countField() const { return m_count; }
    QComboBox *typeChoice() const { return m_type; }
    QComboBox *actionChoice() const { return m_action; }
    QSpinBox *amountField() const { return m_amount; }
    QPushButton *saveButton() const { return m_save; }

    static QStringList typeCodes();
    // The type list's caption of a type code.
    static QString typeName(const QString &code);

private:
    void save();
    void typeChanged();

    Prompter *m_prompter;
    QLineEdit *m_name;
    QLineEdit *m_price;
    QLineEdit *m_count;
    QComboBox *m_type;
    QComboBox *m_action;
    QSpinBox *m_amount;
    QLabel *m_unit;
    QCheckBox *m_onSale;
    QPushButton *m_save;
};

} // namespace mervok::console

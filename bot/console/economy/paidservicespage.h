#pragma once
// The "Услуги" page: the switch and title of the paid services, the seven entries with their
// prices (the description and price edited and applied with one button, each entry switched on
// or off), and the prices of a nickname change and of a new room.

#include "../formpage.h"

class QLineEdit;
class QSpinBox;
class QTreeWidget;

namespace mervok::economy {
class PaidServices;
}

namespace mervok::console {

class PaidServicesPage : public FormPage
{
    Q_OBJECT
public:
    PaidServicesPage(PageContext &context, economy::PaidServices &services, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    QLineEdit *descriptionField() const { return m_description; }
    QSpinBox *priceField() const { return m_price; }

    void apply();
    void switchSelected(bool on);

private:
    void reload();
    void showSelected();
    int selectedRow() const;

    economy::PaidServices &m_services;
    QTreeWidget *m_list;
    QLineEdit *m_description;
    QSpinBox *m_price;
};

} // namespace mervok::console

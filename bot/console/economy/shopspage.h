#pragma once
// The "Магазины" page: the switch, the shop list with its name and command fields (added, edited,
// moved, opened or closed, deleted; the list file is written after every change), and the selected
// shop's catalogue with the item editor, written back whole with its "Сохранить".

#include <QList>

#include "../formpage.h"
#include "bot/economy/shopfiles.h"

class QLineEdit;
class QTreeWidget;

namespace mervok::economy {
class ShopService;
}

namespace mervok::console {

class ShopsPage : public FormPage
{
    Q_OBJECT
public:
    ShopsPage(PageContext &context, economy::ShopService &shops, QWidget *parent = nullptr);

    QTreeWidget *shopList() const { return m_shops; }
    QTreeWidget *itemList() const { return m_items; }
    QLineEdit *shopNameField() const { return m_name; }
    QLineEdit *shopCommandField() const { return m_command; }
    const QList<economy::ShopItem> &items() const { return m_catalogue; }

    void addShop();
    void editShop();
    void moveShop(int by);
    void toggleShop();
    void deleteShop();
    void selectShop(int row);
    // The item editor; a test answers it through the dialog.
    void addItem();
    void editItem();
    void moveItem(int by);
    void deleteItem();
    bool saveCatalogue();

private:
    void reloadShops();
    void reloadItems();
    int selectedShop() const;
    int selectedItem() const;
    void storeShops(const QList<economy::ShopEntry> &shops, int select);

    economy::ShopService &m_service;
    QTreeWidget *m_shops;
    QLineEdit *m_name;
    QLineEdit *m_command;
    QTreeWidget *m_items;
    QList<economy::ShopItem> m_catalogue;
    QString m_catalogueShop;
};

} // namespace mervok::console

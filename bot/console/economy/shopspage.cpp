#include "shopspage.h"

#include "shopitemeditor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "../pagecontext.h"
#include "../prompter.h"
#include "bot/economy/shopservice.h"
#include "bot/engine/engine.h"

namespace mervok::console {

using economy::ShopEntry;
using economy::ShopItem;
namespace shopfiles = economy::shopfiles;

namespace {

QWidget *buttonRow(QObject *owner, const QList<std::tuple<QString, QString, std::function<void()>>> &buttons)
{
    auto *w = new QWidget;
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    for (const auto &[text, name, slot] : buttons) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        QObject::connect(b, &QPushButton::clicked, owner, slot);
        line->addWidget(b);
    }
    line->addStretch(1);
    return w;
}

} // namespace

// --- The page ---------------------------------------------------------------------------------

ShopsPage::ShopsPage(PageContext &context, economy::ShopService &shops, QWidget *parent)
    : FormPage(context, parent), m_service(shops)
{
    group(QStringLiteral("Магазины"));
    auto *enabled = new QCheckBox(QStringLiteral("Сервис включен"));
    enabled->setObjectName(QStringLiteral("chAVShops"));
    enabled->setChecked(shops.enabled());
    connect(enabled, &QCheckBox::toggled, this, [&shops](bool on) { shops.setEnabled(on); });
    row(enabled);
    note(QStringLiteral("Каждый магазин открывается своей командой; пользователь держит не больше одного предмета "
                        "каждого магазина. Отметка в списке — магазин открыт."));

    m_shops = new QTreeWidget;
    m_shops->setObjectName(QStringLiteral("lvShops"));
    m_shops->setHeaderLabels({QStringLiteral("Название"), QStringLiteral("Команда")});
    m_shops->setRootIsDecorated(false);
    m_shops->header()->resizeSection(0, 220);
    m_shops->setMinimumHeight(120);
    block(m_shops, 1);

    group(QStringLiteral("Магазин"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("eShopName"));
    row(QStringLiteral("Название:"), m_name);
    m_command = new QLineEdit;
    m_command->setObjectName(QStringLiteral("eShopCommand"));
    row(QStringLiteral("Команда:"), m_command);
    row(buttonRow(this, {{QStringLiteral("Добавить"), QStringLiteral("btnShopAdd"), [this] { addShop(); }},
                         {QStringLiteral("Изменить"), QStringLiteral("btnShopEdit"), [this] { editShop(); }},
                         {QStringLiteral("Вверх"), QStringLiteral("btnShopUp"), [this] { moveShop(-1); }},
                         {QStringLiteral("Вниз"), QStringLiteral("btnShopDown"), [this] { moveShop(1); }},
                         {QStringLiteral("Открыть/Закрыть"), QStringLiteral("btnShopToggle"), [this] { toggleShop(); }},
                         {QStringLiteral("Удалить"), QStringLiteral("btnShopDelete"), [this] { deleteShop(); }}}));

    group(QStringLiteral("Товары магазина"));
    m_items = new QTreeWidget;
    m_items->setObjectName(QStringLiteral("lvShopItems"));
    m_items->setHeaderLabels({QStringLiteral("Название"), QStringLiteral("Цена"), QStringLiteral("Кол-во"),
                              QStringLiteral("Тип"), QStringLiteral("Действие")});
    m_items->setRootIsDecorated(false);
    m_items->header()->resizeSection(0, 180);
    m_items->setMinimumHeight(120);
    row(m_items);
    row(buttonRow(this, {{QStringLiteral("Добавить"), QStringLiteral("btnItemAdd"), [this] { addItem(); }},
                         {QStringLiteral("Изменить"), QStringLiteral("btnItemEdit"), [this] { editItem(); }},
                         {QStringLiteral("Вверх"), QStringLiteral("btnItemUp"), [this] { moveItem(-1); }},
                         {QStringLiteral("Вниз"), QStringLiteral("btnItemDown"), [this] { moveItem(1); }},
                         {QStringLiteral("Удалить"), QStringLiteral("btnItemDelete"), [this] { deleteItem(); }},
                         {QStringLiteral("Сохранить"), QStringLiteral("btnItemsSave"), [this] { saveCatalogue(); }}}));
    finish();

    connect(m_shops, &QTreeWidget::currentItemChanged, this, [this] { selectShop(selectedShop()); });
    connect(m_shops, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        const int row = m_shops->indexOfTopLevelItem(item);
        QList<ShopEntry> list = m_service.shops();
        if (column != 0 || row < 0 || row >= list.size() || list.at(row).open == (item->checkState(0) == Qt::Checked))
            return;
        list[row].open = item->checkState(0) == Qt::Checked;
        storeShops(list, row);
    });
    connect(m_items, &QTreeWidget::itemDoubleClicked, this, [this] { editItem(); });
    connect(&shops, &economy::ShopService::shopsChanged, this, &ShopsPage::reloadShops);
    connect(&shops, &economy::ShopService::catalogueChanged, this, [this](const QString &shop) {
        if (shop == m_catalogueShop)
            selectShop(selectedShop());
    });
    reloadShops();
}

void ShopsPage::reloadShops()
{
    int selected = selectedShop();
    {
        const QSignalBlocker block(m_shops);
        m_shops->clear();
        for (const ShopEntry &shop : m_service.shops()) {
            auto *item = new QTreeWidgetItem(m_shops, {shop.name, shop.command});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, shop.open ? Qt::Checked : Qt::Unchecked);
        }
        // The first shop's catalogue is shown until another is chosen.
        if (selected < 0 || selected >= m_shops->topLevelItemCount())
            selected = m_shops->topLevelItemCount() > 0 ? 0 : -1;
        if (selected >= 0)
            m_shops->setCurrentItem(m_shops->topLevelItem(selected));
    }
    selectShop(selected);
}

int ShopsPage::selectedShop() const
{
    QTreeWidgetItem *item = m_shops->currentItem();
    return item ? m_shops->indexOfTopLevelItem(item) : -1;
}

int ShopsPage::selectedItem() const
{
    QTreeWidgetItem *item = m_items->currentItem();
    return item ? m_items->indexOfTopLevelItem(item) : -1;
}

void ShopsPage::storeShops(const QList<ShopEntry> &shops, int select)
{
    m_service.setShops(shops);
    if (!m_service.saveShops() && context().prompter)
        context().prompter->warn(this, QString(), QStringLiteral("Не удалось записать файл Shops.txt"));
    if (select >= 0 && select < m_shops->topLevelItemCount())
        m_shops->setCurrentItem(m_shops->topLevelItem(select));
}

void ShopsPage::addShop()
{
    const QString name = m_name->text().trimmed(), command = m_command->text().trimmed();
    Prompter *prompter = context().prompter;
    if (name.isEmpty() || command.isEmpty()) {
        if (prompter)
            prompter->warn(this, QString(), QStringLiteral("Не заполнены все поля!"));
        return;
    }
    // The name is also the file name of the catalogue and the owners file.
    if (!shopfiles::isSafeName(name) || name.contains(u'=') || name.contains(u'|')) {
        if (prompter)
            prompter->warn(this, QString(),
                           QStringLiteral("Название магазина не может содержать \"/\", \"\\\", \"=\" или \"|\""));
        return;
    }
    QList<ShopEntry> list = m_service.shops();
    list.append({name, true, command});
    storeShops(list, int(list.size()) - 1);
    m_name->clear();
    m_command->clear();
}

void ShopsPage::editShop()
{
    const int row = selectedShop();
    QList<ShopEntry> list = m_service.shops();
    if (row < 0 || row >= list.size())
        return;
    const QString name = m_name->text().trimmed(), command = m_command->text().trimmed();
    if (name.isEmpty() || command.isEmpty() || !shopfiles::isSafeName(name) || name.contains(u'=') ||
        name.contains(u'|')) {
        if (context().prompter)
            context().prompter->warn(this, QString(), QStringLiteral("Не заполнены все поля!"));
        return;
    }
    list[row].name = name;
    list[row].command = command;
    storeShops(list, row);
}

void ShopsPage::moveShop(int by)
{
    const int row = selectedShop();
    QList<ShopEntry> list = m_service.shops();
    if (row < 0 || row + by < 0 || row + by >= list.size())
        return;
    list.swapItemsAt(row, row + by);
    storeShops(list, row + by);
}

void ShopsPage::toggleShop()
{
    const int row = selectedShop();
    QList<ShopEntry> list = m_service.shops();
    if (row < 0 || row >= list.size())
        return;
    list[row].open = !list[row].open;
    storeShops(list, row);
}

void ShopsPage::deleteShop()
{
    const int row = selectedShop();
    QList<ShopEntry> list = m_service.shops();
    if (row < 0 || row >= list.size())
        return;
    list.removeAt(row);
    storeShops(list, std::min(row, int(list.size()) - 1));
}

void ShopsPage::selectShop(int row)
{
    const QList<ShopEntry> &list = m_service.shops();
    m_catalogue.clear();
    m_catalogueShop.clear();
    if (row >= 0 && row < list.size()) {
        m_catalogueShop = list.at(row).name;
        m_name->setText(list.at(row).name);
        m_command->setText(list.at(row).command);
        const QString dataDir = context().engine ? context().engine->dataDir() : context().dataDir;
        if (std::optional<QList<ShopItem>> items = shopfiles::readCatalogue(dataDir, m_catalogueShop))
            m_catalogue = *items;
        else
            shopfiles::writeCatalogue(dataDir, m_catalogueShop, {}); // a shop seen for the first time
    }
    reloadItems();
}

void ShopsPage::reloadItems()
{
    const int selected = selectedItem();
    m_items->clear();
    for (const ShopItem &item : m_catalogue) {
        auto *row = new QTreeWidgetItem(m_items, {item.name, QString::number(item.price), QString::number(item.count),
                                                  ShopItemEditor::typeName(item.type),
                                                  item.type == u"CHANGEPROFILE" ? item.action : QString()});
        if (!item.onSale)
            for (int c = 0; c < 5; ++c)
                row->setForeground(c, palette().brush(QPalette::Disabled, QPalette::Text));
    }
    if (selected >= 0 && selected < m_items->topLevelItemCount())
        m_items->setCurrentItem(m_items->topLevelItem(selected));
}

void ShopsPage::addItem()
{
    if (m_catalogueShop.isEmpty())
        return;
    ShopItemEditor editor(context().prompter, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    m_catalogue.append(editor.item());
    reloadItems();
    m_items->setCurrentItem(m_items->topLevelItem(m_items->topLevelItemCount() - 1));
}

void ShopsPage::editItem()
{
    const int row = selectedItem();
    if (row < 0 || row >= m_catalogue.size())
        return;
    ShopItemEditor editor(context().prompter, this);
    editor.setItem(m_catalogue.at(row), false);
    if (editor.exec() != QDialog::Accepted)
        return;
    m_catalogue[row] = editor.item();
    reloadItems();
}

void ShopsPage::moveItem(int by)
{
    const int row = selectedItem();
    if (row < 0 || row + by < 0 || row + by >= m_catalogue.size())
        return;
    m_catalogue.swapItemsAt(row, row + by);
    reloadItems();
    m_items->setCurrentItem(m_items->topLevelItem(row + by));
}

void ShopsPage::deleteItem()
{
    const int row = selectedItem();
    if (row < 0 || row >= m_catalogue.size())
        return;
    m_catalogue.removeAt(row);
    reloadItems();
}

bool ShopsPage::saveCatalogue()
{
    if (m_catalogueShop.isEmpty())
        return false;
    const QString dataDir = context().engine ? context().engine->dataDir() : context().dataDir;
    const bool ok = shopfiles::writeCatalogue(dataDir, m_catalogueShop, m_catalogue);
    if (!ok && context().prompter)
        context().prompter->warn(this, QString(),
                                 QStringLiteral("Не удалось записать каталог магазина ") + m_catalogueShop);
    return ok;
}

} // namespace mervok::console

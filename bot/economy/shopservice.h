#pragma once
// The operator's shops: the shop list and its command words, each shop's item menu and purchase,
// the items a user holds and their use by code (kick, rename, raise a field of one's own record).
// The dialog runs in the steps "shops", "shopitems" + k and "shop:myitems".

#include <QList>
#include <QObject>
#include <QString>

#include "bot/economy/shopfiles.h"
#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
struct Message;
} // namespace mervok::engine
namespace mervok::commands {
class CommandService;
}
namespace mervok::rooms {
class RoomService;
}

namespace mervok::economy {

class ShopService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    ShopService(engine::Engine &engine, commands::CommandService *commands, rooms::RoomService *rooms);

    QString name() const override { return QStringLiteral("shops"); }
    void start(engine::Engine &engine) override;

    // "Сервис включен" on the tab "Магазины"; not stored.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    // The shop list (Shops.txt, written by saveShops and with the other list files).
    const QList<ShopEntry> &shops() const { return m_shops; }
    void setShops(const QList<ShopEntry> &shops);
    bool saveShops();

    QString showShops(quint32 uin);
    QString openShop(quint32 uin, int index);
    QString showMyItems(quint32 uin);
    QString buyShopItem(quint32 uin, int number, const QString &shop);
    // The result text; empty when nothing is to be sent.
    QString useShopItem(quint32 uin, const QString &argument, const QString &shop, const QString &item);
    // The item the user holds in that shop, "Нет" when none (the card's "<shop:Name>").
    QString shopItemOf(quint32 uin, const QString &shop);

    static QString failedUseText() { return QStringLiteral("Не удалось использовать предмет."); }

signals:
    void shopsChanged();
    void catalogueChanged(const QString &shop);

private:
    bool step(quint32 uin, const QString &step, const QString &text);
    bool matchCommand(engine::Message &m);
    QString shopList();
    QString itemsStep(quint32 uin, const QString &answer);
    bool useCode(quint32 uin, const QString &answer);
    bool kick(quint32 by, int userId);
    QString rename(quint32 by, int userId, const QString &nick);
    bool setItemCount(const QString &shop, const QString &item, int count);

    engine::Engine &m_engine;
    rooms::RoomService *m_rooms;
    QList<ShopEntry> m_shops;
    bool m_enabled = true;
};

} // namespace mervok::economy

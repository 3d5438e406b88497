#pragma once
// The economy's tests share this: every feature wired on a fresh data folder and the fake clock,
// room 1 to chat in, and a few ways to read a user's counters and add a shop.

#include <QtTest>

#include "../rooms/roomsfixture.h"
#include "bot/economy/paidservices.h"
#include "bot/economy/shopfiles.h"
#include "bot/economy/shopservice.h"

using mervok::economy::ShopEntry;
using mervok::economy::ShopItem;
using mervok::store::Users;
namespace shopfiles = mervok::economy::shopfiles;

inline constexpr quint32 kVasya = 700001, kMasha = 700002, kPetya = 700003;

// Commands of the chat need their users in a room: everybody is in room 1 unless told otherwise.
struct EconomyFixture : RoomsFixture
{
    EconomyFixture() { addRoom(1, "Общая"); }
    void addUser(quint32 uin, int id, const QString &nick, int room = 1, const mervok::store::Values &more = {})
    {
        RoomsFixture::addUser(uin, id, nick, room, more);
    }
    mervok::economy::PaidServices &services() { return *features.economy.services; }
    mervok::economy::ShopService &shops() { return *features.economy.shops; }
    qlonglong points(quint32 uin) { return users().value({Users::UIN, qlonglong(uin)}, Users::points).toLongLong(); }
    qlonglong number(quint32 uin, const mervok::store::Column &c)
    {
        return users().value({Users::UIN, qlonglong(uin)}, c).toLongLong();
    }
    QString last(quint32 uin)
    {
        const QStringList texts = to(sent, uin);
        return texts.isEmpty() ? QString() : texts.last();
    }
    void addShop(const QString &name, const QString &command, const QList<ShopItem> &items, bool open = true)
    {
        QList<ShopEntry> list = shops().shops();
        list.append({name, open, command});
        shops().setShops(list);
        QVERIFY(shopfiles::writeCatalogue(engine->dataDir(), name, items));
    }
    static ShopItem item(const QString &name, qint64 price, const QString &type = "SIMPLE", int count = 1,
                         const QString &action = "Rate=1", bool onSale = true)
    {
        ShopItem i;
        i.name = name;
        i.price = price;
        i.type = type;
        i.count = count;
        i.action = action;
        i.onSale = onSale;
        return i;
    }
};

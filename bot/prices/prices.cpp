#include "bot/prices/prices.h"

#include <limits>

#include "bot/engine/engine.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"

namespace mervok::prices {

namespace {

const store::Column &columnOf(Price price)
{
    using store::Shop;
    switch (price) {
    case Price::LevelUp:
        return Shop::levelUp;
    case Price::RateUp:
        return Shop::rateup;
    case Price::VipStatus:
        return Shop::vipStatus;
    case Price::SymbolsOnNick:
        return Shop::symbolsonnick;
    case Price::NoAds:
        return Shop::noads;
    case Price::AddJokes:
        return Shop::addjokes;
    case Price::ChangeNick:
        return Shop::changenick;
    case Price::CreateRoom:
        return Shop::createroom;
    }
    return Shop::levelUp;
}

} // namespace

qint64 defaultPrice(Price price)
{
    switch (price) {
    case Price::LevelUp:
        return 50;
    case Price::RateUp:
        return 30;
    case Price::VipStatus:
        return 200;
    case Price::SymbolsOnNick:
        return 50;
    case Price::NoAds:
        return 100;
    case Price::AddJokes:
        return 70;
    case Price::ChangeNick:
        return 30;
    case Price::CreateRoom:
        return 100;
    }
    return 0;
}

qint64 price(engine::Engine &engine, Price price)
{
    const QVariant v = engine.profileValue(columnOf(price));
    bool ok = false;
    const qint64 n = v.isNull() ? -1 : v.toLongLong(&ok);
    return ok && n >= 0 ? n : defaultPrice(price);
}

bool setPrice(engine::Engine &engine, Price price, qint64 points)
{
    return points >= 0 && engine.setProfileValue(columnOf(price), points);
}

bool charge(engine::Engine &engine, quint32 uin, qint64 amount)
{
    if (amount < 0)
        return false;
    return engine.rows(store::TableId::Users)
        .addWithin({store::Users::UIN, qlonglong(uin)}, store::Users::points, -amount, 0, kMaxPoints);
}

bool award(engine::Engine &engine, quint32 uin, qint64 amount)
{
    if (amount < 0)
        return false;
    return engine.rows(store::TableId::Users)
        .addWithin({store::Users::UIN, qlonglong(uin)}, store::Users::points, amount,
                   std::numeric_limits<qint64>::min(), kMaxPoints);
}

} // namespace mervok::prices

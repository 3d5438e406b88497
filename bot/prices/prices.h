#pragma once
// The prices, in points, of what users buy: the privileges of the paid services, a nickname change
// and a new room. They live in the active profile's Shop row; a price the row leaves empty is the
// designed default. Every feature that charges one of them asks here.

#include <QtGlobal>

namespace mervok::engine {
class Engine;
}

namespace mervok::prices {

enum class Price { LevelUp, RateUp, VipStatus, SymbolsOnNick, NoAds, AddJokes, ChangeNick, CreateRoom };

qint64 defaultPrice(Price price);
// The Shop row's price, or the default when the row has none (empty, negative or no Shop row).
qint64 price(engine::Engine &engine, Price price);
// Writes the price into the Shop row; false when the row cannot be written or the price is negative.
bool setPrice(engine::Engine &engine, Price price, qint64 points);

// The most points a balance may hold.
inline constexpr qint64 kMaxPoints = 2147483647;

// Takes amount from the user's points in one store operation, only when he has that many: false
// (nothing changed) when he has fewer or has no row. Compare-and-charge is never two steps, so no
// order of messages can overdraw a balance or charge twice.
bool charge(engine::Engine &engine, quint32 uin, qint64 amount);
// Gives amount points in one store operation (a balance stops at kMaxPoints: false, unchanged).
bool award(engine::Engine &engine, quint32 uin, qint64 amount);

} // namespace mervok::prices

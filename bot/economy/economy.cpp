#include "bot/economy/economy.h"

#include <memory>

#include "bot/economy/birthdays.h"
#include "bot/economy/paidservices.h"
#include "bot/economy/shopservice.h"
#include "bot/economy/weddings.h"
#include "bot/engine/engine.h"

namespace mervok::economy {

Economy addEconomy(engine::Engine &engine, commands::CommandService *commands, rooms::RoomService *rooms,
                   pools::PoolManager *pools)
{
    Economy e;
    e.services = engine.addService(std::make_unique<PaidServices>(engine, commands));
    e.shops = engine.addService(std::make_unique<ShopService>(engine, commands, rooms));
    e.weddings = engine.addService(std::make_unique<WeddingService>(engine, commands));
    e.birthdays = engine.addService(std::make_unique<BirthdayService>(engine, rooms, pools));
    return e;
}

} // namespace mervok::economy

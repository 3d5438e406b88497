#include "bot/economy/economy.h"

#include <memory>

#include "bot/economy/paidservices.h"
#include "bot/economy/shopservice.h"
#include "bot/engine/engine.h"

namespace mervok::economy {

Economy addEconomy(engine::Engine &engine, commands::CommandService *commands, rooms::RoomService *rooms)
{
    Economy e;
    e.services = engine.addService(std::make_unique<PaidServices>(engine, commands));
    e.shops = engine.addService(std::make_unique<ShopService>(engine, commands, rooms));
    return e;
}

} // namespace mervok::economy

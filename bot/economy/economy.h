#pragma once
// The points economy: the paid services, the shops, weddings and birthdays, created together by
// the application root.

namespace mervok::engine {
class Engine;
}
namespace mervok::commands {
class CommandService;
}
namespace mervok::rooms {
class RoomService;
}
namespace mervok::pools {
class PoolManager;
}

namespace mervok::economy {

class PaidServices;
class ShopService;
class WeddingService;
class BirthdayService;

struct Economy
{
    PaidServices *services = nullptr;
    ShopService *shops = nullptr;
    WeddingService *weddings = nullptr;
    BirthdayService *birthdays = nullptr;
};

Economy addEconomy(engine::Engine &engine, commands::CommandService *commands, rooms::RoomService *rooms,
                   pools::PoolManager *pools);

} // namespace mervok::economy

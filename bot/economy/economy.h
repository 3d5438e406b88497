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

namespace mervok::economy {

class PaidServices;
class ShopService;

struct Economy
{
    PaidServices *services = nullptr;
    ShopService *shops = nullptr;
};

Economy addEconomy(engine::Engine &engine, commands::CommandService *commands, rooms::RoomService *rooms);

} // namespace mervok::economy

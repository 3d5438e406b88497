#include "bot/engine/wiring.h"

#include "bot/commands/commandservice.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/engine.h"
#include "bot/engine/templatelist.h"
#include "bot/pools/poolmanager.h"
#include "bot/rooms/roomservice.h"
#include "bot/users/groupservice.h"

namespace mervok::engine {

void wireServices(Engine &engine)
{
    // One line per feature: create its service, register it, and let it install its stage
    // handlers and hooks. Keep the list short; the code lives with the feature.
    engine.addService(std::make_unique<commands::CommandService>(engine));
    engine.addService(std::make_unique<diagnostics::DiagnosticsService>(engine));
    engine.addService(std::make_unique<users::GroupService>());
    engine.addService(std::make_unique<pools::PoolManager>(engine));
    engine.addService(std::make_unique<TemplateList>());
    engine.addService(std::make_unique<rooms::RoomService>(engine));
}

} // namespace mervok::engine

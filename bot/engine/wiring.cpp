#include "bot/engine/wiring.h"

#include "bot/commands/commandservice.h"
#include "bot/engine/engine.h"

namespace mervok::engine {

void wireServices(Engine &engine)
{
    // One line per feature: create its service, register it, and let it install its stage
    // handlers and hooks. Keep the list short; the code lives with the feature.
    engine.addService(std::make_unique<commands::CommandService>(engine));
}

} // namespace mervok::engine

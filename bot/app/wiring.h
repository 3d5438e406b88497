#pragma once
// The one place where the feature services are created and registered with the engine.

namespace mervok::engine {

class Engine;

// Called once, before Engine::start.
void wireServices(Engine &engine);

} // namespace mervok::engine

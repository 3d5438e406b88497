#pragma once
// The chat services of this folder, registered with the engine in one call: auto-replies with
// call forwarding and chat scripts, and site parsing.
//
// Depends on: bot/engine, bot/store, bot/users (through the engine), bot/pools (the proxy of the
// connection options), script (the chat-script interpreter), Qt Core and Qt Network.

namespace mervok::engine {
class Engine;
}

namespace mervok::services {

void addChatServices(engine::Engine &engine);

} // namespace mervok::services

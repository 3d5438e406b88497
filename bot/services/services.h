#pragma once
// The chat services of this folder, registered with the engine in one call: auto-replies with
// call forwarding and chat scripts, and site parsing.
//
// Builds on: bot/engine, bot/pools (the proxy of the connection options), script (the chat-script
// interpreter), Qt Network.

namespace mervok::engine {
class Engine;
}
namespace mervok::pools {
struct PoolOptions;
}

namespace mervok::services {

class AutoReplyService;
class SiteParseService;

struct ChatServices
{
    AutoReplyService *autoReplies = nullptr;
    SiteParseService *siteParse = nullptr;
};

// proxyOptions: the connection options whose proxy page fetches go through; null fetches directly.
// They must outlive the services.
ChatServices addChatServices(engine::Engine &engine, const pools::PoolOptions *proxyOptions = nullptr);

} // namespace mervok::services

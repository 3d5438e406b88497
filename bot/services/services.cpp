#include "bot/services/services.h"

#include "bot/engine/engine.h"
#include "bot/services/autoreplyservice.h"
#include "bot/services/siteparseservice.h"

namespace mervok::services {

ChatServices addChatServices(engine::Engine &engine, const pools::PoolOptions *proxyOptions)
{
    ChatServices s;
    s.autoReplies = engine.addService(std::make_unique<AutoReplyService>(engine));
    s.siteParse = engine.addService(std::make_unique<SiteParseService>(engine));
    if (proxyOptions)
        s.siteParse->useProxyOptions(*proxyOptions);
    return s;
}

} // namespace mervok::services

#include "bot/services/services.h"

#include "bot/engine/engine.h"
#include "bot/services/autoreplyservice.h"
#include "bot/services/siteparseservice.h"

namespace mervok::services {

void addChatServices(engine::Engine &engine)
{
    engine.addService(std::make_unique<AutoReplyService>(engine));
    engine.addService(std::make_unique<SiteParseService>(engine));
}

} // namespace mervok::services

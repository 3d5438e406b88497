#pragma once
// The information services of the chat: help, jokes, news, adverts and the periodic
// announcements, created together by the application root.

#include <QString>

namespace mervok::engine {
class Engine;
}
namespace mervok::commands {
class CommandService;
}

namespace mervok::news {

class AdvertService;
class AnnounceService;
class HelpService;
class JokeService;
class NewsService;

struct NewsServices
{
    HelpService *help = nullptr;
    JokeService *jokes = nullptr;
    NewsService *news = nullptr;
    AdvertService *adverts = nullptr;
    AnnounceService *announce = nullptr;
};

// Creates the services, registers them with the engine and their commands with the command
// service (null: no commands).
NewsServices addNewsServices(engine::Engine &engine, commands::CommandService *commands);

// The unstored options a scripted run may change ("#set NAME VALUE"): helpOnlyAvailable,
// jokesService, newsService, newsBroadcastAfterAdd, advertAppendMode (0 or 1) and newsDelay (0 to
// 10). False when the name is none of them; refusal says why a value was not taken.
bool setNewsOption(const NewsServices &services, const QString &name, const QString &value, QString *refusal);

} // namespace mervok::news

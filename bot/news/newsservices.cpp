#include "bot/news/newsservices.h"

#include "bot/engine/engine.h"
#include "bot/news/advertservice.h"
#include "bot/news/announceservice.h"
#include "bot/news/helpservice.h"
#include "bot/news/jokeservice.h"
#include "bot/news/newsservice.h"

namespace mervok::news {

NewsServices addNewsServices(engine::Engine &engine, commands::CommandService *commands)
{
    NewsServices s;
    s.help = engine.addService(std::make_unique<HelpService>(engine, commands));
    s.jokes = engine.addService(std::make_unique<JokeService>(engine, commands));
    s.news = engine.addService(std::make_unique<NewsService>(engine, commands));
    s.adverts = engine.addService(std::make_unique<AdvertService>(engine));
    s.announce = engine.addService(std::make_unique<AnnounceService>(engine));
    return s;
}

bool setNewsOption(const NewsServices &s, const QString &name, const QString &value, QString *refusal)
{
    bool *flag = nullptr;
    if (name == u"helpOnlyAvailable" && s.help)
        flag = &s.help->onlyAvailable;
    else if (name == u"jokesService" && s.jokes)
        flag = &s.jokes->options().serviceOn;
    else if (name == u"newsService" && s.news)
        flag = &s.news->options().serviceOn;
    else if (name == u"newsBroadcastAfterAdd" && s.news)
        flag = &s.news->options().broadcastAfterAdd;
    else if (name == u"advertAppendMode" && s.adverts)
        flag = &s.adverts->appendMode;
    if (flag) {
        if (value != u"0" && value != u"1")
            *refusal = QStringLiteral("#set ") + name + QStringLiteral(" needs 0 or 1");
        else
            *flag = value == u"1";
        return true;
    }
    if (name == u"newsDelay" && s.news) {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok || n < 0 || n > 10)
            *refusal = QStringLiteral("#set newsDelay needs a number from 0 to 10");
        else
            s.news->options().delay = n;
        return true;
    }
    return false;
}

} // namespace mervok::news

#include "newspages.h"

#include "../formpage.h"
#include "../pagecontext.h"
#include "../pageregistry.h"
#include "advertpages.h"
#include "helppage.h"
#include "newspage.h"
#include "jokepages.h"

namespace mervok::console {

void registerNewsPages(PageRegistry &pages)
{
    pages.add({QStringLiteral("services.help"), QStringLiteral("Сервисы"), QStringLiteral("Справка"),
               [](PageContext &c) -> QWidget * {
                   if (news::HelpService *help = c.services.news.help)
                       return new HelpPage(c, *help);
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("services.jokes"), QStringLiteral("Сервисы"), QStringLiteral("Список анекдотов"),
               [](PageContext &c) -> QWidget * {
                   if (news::JokeService *jokes = c.services.news.jokes)
                       return new JokesPage(c, *jokes);
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("services.jokecategories"), QStringLiteral("Сервисы"), QStringLiteral("Категории"),
               [](PageContext &c) -> QWidget * {
                   if (news::JokeService *jokes = c.services.news.jokes)
                       return new JokeCategoriesPage(c, *jokes);
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("services.jokeimport"), QStringLiteral("Сервисы"), QStringLiteral("Импорт"),
               [](PageContext &c) -> QWidget * {
                   if (news::JokeService *jokes = c.services.news.jokes)
                       return new JokeImportPage(c, *jokes);
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("services.news"), QStringLiteral("Сервисы"), QStringLiteral("Новости"),
               [](PageContext &c) -> QWidget * {
                   if (news::NewsService *news = c.services.news.news)
                       return new NewsPage(c, *news);
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("services.adverts"), QStringLiteral("Сервисы"), QStringLiteral("Реклама"),
               [](PageContext &c) -> QWidget * {
                   if (news::AdvertService *adverts = c.services.news.adverts)
                       return new AdvertPage(c, *adverts);
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("services.announce"), QStringLiteral("Сервисы"), QStringLiteral("Упоминания"),
               [](PageContext &c) -> QWidget * {
                   if (news::AnnounceService *announce = c.services.news.announce)
                       return new AnnouncePage(c, *announce);
                   return new FormPage(c);
               }});
}

} // namespace mervok::console

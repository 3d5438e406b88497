#include "economypages.h"


#include "../formpage.h"
#include "../pagecontext.h"
#include "../pageregistry.h"
#include "../screenshotwriter.h"
#include "bot/economy/paidservices.h"
#include "bot/economy/shopservice.h"
#include "bot/engine/engine.h"
#include "bot/quiz/quizservice.h"
#include "paidservicespage.h"
#include "quizquestionspage.h"
#include "quizsettingspage.h"
#include "shopitemeditor.h"
#include "shopspage.h"
#include "birthdayspage.h"
#include "weddingspage.h"

namespace mervok::console {

namespace {

// Sample shops and questions for the screenshot run, added once.
void prepareShots(MainWindow &, PageContext &c)
{
    economy::ShopService *shops = c.services.economy.shops;
    if (!shops || !shops->shops().isEmpty() || !c.engine)
        return;
    economy::ShopItem kick;
    kick.name = QStringLiteral("Пинок");
    kick.price = 100;
    kick.type = QStringLiteral("KICK");
    economy::ShopItem potion = kick;
    potion.name = QStringLiteral("Зелье опыта");
    potion.price = 250;
    potion.count = 5;
    potion.type = QStringLiteral("CHANGEPROFILE");
    potion.action = QStringLiteral("Level=1");
    economy::ShopItem ring = kick;
    ring.name = QStringLiteral("Кольцо");
    ring.price = 40;
    ring.type = QStringLiteral("SIMPLE");
    ring.onSale = false;
    economy::shopfiles::writeCatalogue(c.engine->dataDir(), QStringLiteral("Оружейная"), {kick, potion, ring});
    shops->setShops({{QStringLiteral("Оружейная"), true, QStringLiteral("!оружейная")},
                     {QStringLiteral("Ювелирная"), false, QStringLiteral("!ювелир")}});
    if (quiz::QuizService *q = c.services.quiz; q && q->questions().isEmpty())
        q->setQuestions({QStringLiteral("Столица Китая?//Пекин=5"), QStringLiteral("Самая длинная река Европы?//Волга"),
                         QStringLiteral("Сколько будет 7 * 8?//56")});
}

QStringList shootDialogs(MainWindow &, PageContext &c, const QString &folder)
{
    ShopItemEditor editor(c.prompter);
    economy::ShopItem potion;
    potion.name = QStringLiteral("Зелье опыта");
    potion.price = 250;
    potion.count = 5;
    potion.type = QStringLiteral("CHANGEPROFILE");
    potion.action = QStringLiteral("Level=1");
    editor.setItem(potion, false);
    editor.resize(editor.sizeHint().expandedTo(QSize(420, 0)));
    QStringList written;
    const QString path = folder + QStringLiteral("/shopitemeditor.png");
    if (editor.grab().save(path))
        written << path;
    return written;
}

} // namespace

void registerEconomyPages(PageRegistry &pages)
{
    const QString main = QStringLiteral("Сервисы");
    pages.add({QStringLiteral("services.paid"), main, QStringLiteral("Услуги"), [](PageContext &c) -> QWidget * {
                   if (auto *s = c.services.economy.services)
                       return new PaidServicesPage(c, *s);
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("services.shops"), main, QStringLiteral("Магазины"), [](PageContext &c) -> QWidget * {
                   if (auto *s = c.services.economy.shops)
                       return new ShopsPage(c, *s);
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("services.weddings"), main, QStringLiteral("Свадьбы"), [](PageContext &c) -> QWidget * {
                   if (auto *s = c.services.economy.weddings)
                       return new WeddingsPage(c, *s);
                   return new FormPage(c);
               }});
    pages.add(
        {QStringLiteral("services.birthdays"), main, QStringLiteral("Дни Рождения"), [](PageContext &c) -> QWidget * {
             if (auto *s = c.services.economy.birthdays)
                 return new BirthdaysPage(c, *s);
             return new FormPage(c);
         }});
    // The quiz's two pages.
    pages.add({QStringLiteral("services.quiz"), main, QStringLiteral("Настройка и мониторинг"),
               [](PageContext &c) -> QWidget * {
                   if (quiz::QuizService *q = c.services.quiz)
                       return new QuizSettingsPage(c, *q);
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("services.quizquestions"), main, QStringLiteral("Вопросы"), [](PageContext &c) -> QWidget * {
                   if (quiz::QuizService *q = c.services.quiz)
                       return new QuizQuestionsPage(c, *q);
                   return new FormPage(c);
               }});

    static const bool shotsAdded = [] {
        ScreenshotWriter::addExtra({&prepareShots, &shootDialogs});
        return true;
    }();
    Q_UNUSED(shotsAdded)
}

} // namespace mervok::console

// The information services on a started engine with every feature wired: the pieces the chat
// runs do not show on their own (the broadcast's pace on the clock, the advert pick from every
// start row, the announcement timer, the file forms, the joke import).

#include <QtTest>

#include "bot/app/wiring.h"
#include "bot/engine/onlinelist.h"
#include "bot/news/advertservice.h"
#include "bot/news/announceservice.h"
#include "bot/news/helpservice.h"
#include "bot/news/jokeservice.h"
#include "bot/news/newsservice.h"
#include "newsfolder.h"
#include "tests/support/enginefixturebase.h"

using namespace newstest;
using mervok::news::NewsItem;
using mervok::news::NewsService;
using mervok::news::NewsTarget;

namespace {

struct Fixture : EngineFixtureBase
{
    NewsFolder folder;
    mervok::app::Features features;

    Fixture()
    {
        createEngine(folder.dir.path());
        features = mervok::app::wireFeatures(*engine);
        startEngine();
    }
    ~Fixture() { engine->shutdown(); }
    mervok::news::NewsServices &news() { return features.news; }
};

} // namespace

class TestNewsServices : public QObject
{
    Q_OBJECT
private slots:
    void broadcastKeepsThePause();
    void broadcastTargets();
    void newsListFileForm();
    void advertPickFromEveryStartRow();
    void announcementTimer();
    void helpListShowsOnlyReadableCategories();
    void jokesOfferedByCategoryAndFilter();
    void importSplit_data();
    void importSplit();
};

// Each message waits its turn: with a pause of 2 (8 s) the second goes 8 s after the first, and
// the broadcast ends 8 s after the last.
void TestNewsServices::broadcastKeepsThePause()
{
    Fixture f;
    NewsService &news = *f.news().news;
    news.options().delay = 2;
    QSignalSpy progress(&news, &NewsService::broadcastProgress);
    bool done = false;
    news.broadcast("Внимание", NewsTarget::All, {}, [&done] { done = true; });
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{{kVasya, "Внимание"}}));
    f.clock->advance(7999);
    QVERIFY(f.take().isEmpty());
    f.clock->advance(1);
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{{kMasha, "Внимание"}}));
    // A second broadcast waits for the first.
    news.broadcast("Потом", NewsTarget::City, "Тверь");
    f.clock->advance(8000);
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{{kPetya, "Внимание"}}));
    QVERIFY(!done);
    f.clock->advance(8000);
    QVERIFY(done);
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{{kMasha, "Потом"}}));
    QCOMPARE(progress.first(), (QVariantList{0, 3}));
    QCOMPARE(progress.at(3), (QVariantList{3, 3}));
}

void TestNewsServices::broadcastTargets()
{
    Fixture f;
    NewsService &news = *f.news().news;
    f.engine->onlineList().append(kPetya);
    f.engine->onlineList().append(kMasha);
    QCOMPARE(news.recipients(NewsTarget::All, {}), (QList<quint32>{kVasya, kMasha, kPetya}));
    QCOMPARE(news.recipients(NewsTarget::InChat, {}), (QList<quint32>{kPetya, kMasha}));
    QCOMPARE(news.recipients(NewsTarget::NotInChat, {}), (QList<quint32>{kVasya}));
    QCOMPARE(news.recipients(NewsTarget::City, "Омск"), (QList<quint32>{kVasya, kPetya}));
    // The city is compared as it is written: no character of it changes the comparison.
    QCOMPARE(news.recipients(NewsTarget::City, "Омск' OR '1'='1"), QList<quint32>{});
    QCOMPARE(news.recipients(NewsTarget::City, "%"), QList<quint32>{});
    QCOMPARE(news.cities(), (QStringList{"Омск", "Тверь"}));
}

void TestNewsServices::newsListFileForm()
{
    const QList<NewsItem> items = {{"Две строки", "01.02.2026", "первая\r\nвторая\r\n", 2, "Вася [1]", true},
                                   {"Файл", "02.02.2026", "FILE News/a b.txt", 0, "Админ", false},
                                   {"", "03.02.2026", "file", 0, "", true}};
    const QString text = NewsService::formatList(items);
    QCOMPARE(text.count("\r\n"), 3); // one line per news, whatever its content holds
    QCOMPARE(NewsService::parseList(text), items);
    QCOMPARE(items.at(1).filePath(), std::optional<QString>("News/a b.txt"));
    QCOMPARE(items.at(2).filePath(), std::nullopt); // no blank: a text news
    QCOMPARE(items.at(0).filePath(), std::nullopt);
}

void TestNewsServices::advertPickFromEveryStartRow()
{
    Fixture f; // the clock stands at 01.01.2024 12:00
    mervok::news::AdvertService &ads = *f.news().adverts;
    ads.adverts() = {{"%a%", "Вчерашняя", "30.12.2023 00:00:00", "31.12.2023 23:59:59", true},
                     {"%b%", "Сегодняшняя", "01.01.2024 12:00:00", "01.01.2024 12:00:00", true},
                     {"%c%", "Испорченная", "когда-то", "01.01.2025 00:00:00", true}};
    const QString expected = QString(18, '_') + "\nСегодняшняя";
    QCOMPARE(ads.pickAdvert(0), expected);
    QCOMPARE(ads.pickAdvert(1), expected); // both ends of the period count
    QCOMPARE(ads.pickAdvert(2), QString()); // no wrap-around; an unreadable start shows nothing
    ads.adverts()[1].available = false;
    QCOMPARE(ads.pickAdvert(0), QString());
}

void TestNewsServices::announcementTimer()
{
    Fixture f;
    mervok::news::AnnounceService &a = *f.news().announce;
    a.setText("Турнир");
    for (quint32 uin : {kPetya, kVasya, kMasha})
        f.engine->onlineList().append(uin);
    a.setInterval(2); // off: the period changes, nothing starts
    f.clock->advance(10 * 60 * 1000);
    QVERIFY(f.take().isEmpty());
    a.setEnabled(true);
    f.clock->advance(2 * 60 * 1000 - 1);
    QVERIFY(f.take().isEmpty());
    f.clock->advance(1);
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{{kPetya, "Турнир"}, {kVasya, "Турнир"}, {kMasha, "Турнир"}}));
    a.setSendToAll(false); // no group chosen: nothing
    f.clock->advance(2 * 60 * 1000);
    QVERIFY(f.take().isEmpty());
    a.setGroup("Пользователи");
    f.clock->advance(2 * 60 * 1000);
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{{kMasha, "Турнир"}, {kPetya, "Турнир"}}));
    a.setEnabled(false);
    f.clock->advance(60 * 60 * 1000);
    QVERIFY(f.take().isEmpty());
}

void TestNewsServices::helpListShowsOnlyReadableCategories()
{
    Fixture f;
    mervok::news::HelpService &help = *f.news().help;
    QVERIFY(help.setCategories({{"Первая", "Админы,"}, {"Вторая", "Админы,"}, {"Третья", "Пользователи"}}));
    QVERIFY(help.writeText("ТРЕТЬЯ", "Текст"));
    QVERIFY(QFile::exists(f.folder.path("Resources/Help/третья.txt")));
    help.onlyAvailable = true;
    help.showHelp(kMasha);
    QCOMPARE(f.take().value(0).second, QString("Команды чата:\r\n[3] Третья\r\nВыберите категорию"));
    QCOMPARE(help.categoryText(kMasha, 1), QString("Доступных команд нет."));
    QCOMPARE(help.categoryText(kMasha, 4), QString("Категория не найдена."));
    QCOMPARE(help.categoryText(kMasha, 3), QString("Текст\r\n\r\n"));
    // The names a category may not carry go, so a name never leaves the help folder.
    QCOMPARE(mervok::news::HelpService::cleanName("../Пароли/*"), QString("..Пароли"));
    QCOMPARE(mervok::news::HelpService::cleanName(".."), QString());
}

void TestNewsServices::jokesOfferedByCategoryAndFilter()
{
    Fixture f;
    mervok::store::Rows &rows = f.engine->rows(mervok::store::TableId::Jokes);
    for (const auto &[id, rate] : {std::pair{1, 1}, {2, 7}, {3, 4}})
        QVERIFY(rows.append({{Jokes::ID, id}, {Jokes::JokeText, "Анекдот " + QString::number(id)}, {Jokes::Rate, rate},
                             {Jokes::Category, "Без категории"}, {Jokes::Author, "Admin"}}).isValid());
    mervok::news::JokeService &jokes = *f.news().jokes;
    jokes.setJokeTemplate("%id%");
    QVERIFY(f.engine->users().update(kMasha, {{Users::jokeCategory, "Нет такой"}}));
    jokes.sendRandomJoke(kMasha);
    QCOMPARE(f.take().value(0).second, QString("Анекдотов нет в базе данных."));
    QVERIFY(f.engine->users().update(kMasha, {{Users::jokeCategory, "All"}}));
    jokes.filter() = {true, ">=", 5};
    for (int i = 0; i < 20; ++i)
        jokes.sendRandomJoke(kMasha);
    const auto sent = f.take();
    QCOMPARE(sent.size(), 20);
    QVERIFY(std::all_of(sent.begin(), sent.end(), [](const auto &m) { return m.second == "2\n"; }));
    QCOMPARE(f.engine->users().row(kMasha, {Users::lastJoke}).integer(Users::lastJoke), 2);
    jokes.filter().number = 100;
    jokes.sendRandomJoke(kMasha);
    QCOMPARE(f.take().value(0).second, QString("Анекдотов нет в базе данных."));
}

void TestNewsServices::importSplit_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("jokes");
    QTest::addColumn<bool>("refused");
    using Mode = mervok::news::JokeImport::Mode;
    QTest::newRow("lines") << int(Mode::Lines) << "Один\r\n\r\nДва\r\n" << QStringList{"Один", "", "Два"} << false;
    QTest::newRow("separator") << int(Mode::Separator) << "Раз\r\nи;Два;" << QStringList{"Рази", "Два"} << false;
    QTest::newRow("no final separator") << int(Mode::Separator) << "Раз;Два" << QStringList{} << true;
}

void TestNewsServices::importSplit()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QStringList, jokes);
    QFETCH(bool, refused);
    Fixture f;
    const QString path = f.folder.path("import.txt");
    f.folder.write("import.txt", text);
    mervok::news::JokeImport import;
    import.path = path;
    import.mode = mervok::news::JokeImport::Mode(mode);
    import.category = "Импорт";
    int last = 0;
    const int n = f.news().jokes->importJokes(import, [&last](int done, int total) {
        QCOMPARE(done, last + 1);
        last = done;
        Q_UNUSED(total);
    });
    QCOMPARE(n, refused ? -1 : int(jokes.size()));
    mervok::store::Rows &rows = f.engine->rows(mervok::store::TableId::Jokes);
    QCOMPARE(rows.list(Jokes::JokeText, mervok::store::Condition::equals(Jokes::Category, "Импорт")),
             QVariantList(jokes.cbegin(), jokes.cend()));
    if (!refused)
        QCOMPARE(rows.value({Jokes::JokeText, jokes.first()}, Jokes::Author).toString(), QString("Admin"));
}

QTEST_GUILESS_MAIN(TestNewsServices)
#include "tst_newsservices.moc"

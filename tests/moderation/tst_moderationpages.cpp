// The moderation pages on a running engine, offscreen: the white list text is the list the
// pipeline asks and the file written at saving; the temporary ban list shows the file and deletes
// only the entry the operator chose.

#include <QtTest>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "bot/app/wiring.h"
#include "bot/console/engineview.h"
#include "bot/console/moderation/moderationpages.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pageregistry.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/moderation/moderationservice.h"
#include "bot/store/textfile.h"

using namespace mervok;

namespace {

struct Bot
{
    QTemporaryDir dir;
    engine::Engine engine{dir.path()};
    app::Features features = app::wireFeatures(engine);
    console::EngineView view{engine, features.console()};
    console::PageContext context;
    bool started = false;

    Bot()
    {
        started = engine.start();
        view.attach(context);
    }
    ~Bot() { engine.shutdown(); }
    moderation::BanLists &lists() { return features.moderation->lists(); }
    QWidget *page(const QString &id)
    {
        console::PageRegistry pages;
        console::registerModerationPages(pages);
        return pages.find(id)->create(context);
    }
};

template <class T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qWarning() << "no child" << name;
    return c;
}

QStringList rows(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        out << cells.join('|');
    }
    return out;
}

} // namespace

class TestModerationPages : public QObject
{
    Q_OBJECT
private slots:
    void whiteListIsEditedAsText();
    void tempBanListRefreshAndDelete();
};

void TestModerationPages::whiteListIsEditedAsText()
{
    Bot bot;
    QVERIFY(bot.started);
    std::unique_ptr<QWidget> page(bot.page("settings.whitelist"));
    auto *text = child<QPlainTextEdit>(page.get(), "mWhiteList");
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), QString());
    text->setPlainText("111111\nне номер\n222222");
    QVERIFY(bot.lists().inWhiteList(222222));
    QVERIFY(!bot.lists().inWhiteList(333333));
    QVERIFY(bot.engine.saveAll());
    QCOMPARE(store::readTextLines(bot.dir.filePath("Resources/WhiteList.txt")),
             QStringList({"111111", "не номер", "222222"}));
}

void TestModerationPages::tempBanListRefreshAndDelete()
{
    Bot bot;
    QVERIFY(bot.started);
    const QString file = bot.dir.filePath("Resources/TempBanList.dat");
    QVERIFY(store::writeTextLinesAtomic(file, {"111111|05.01.2030|флуд|222222", "", "333333|-|-|[AntiFlood System]"}));
    std::unique_ptr<QWidget> page(bot.page("settings.tempbanlist"));
    auto *list = child<QTreeWidget>(page.get(), "lvTempBanList");
    QVERIFY(list);
    QCOMPARE(rows(list), QStringList({"111111|05.01.2030|флуд|222222", "333333|-|-|[AntiFlood System]"}));

    // A ban added meanwhile shows after "Обновить"; "Удалить" takes the chosen entry only.
    bot.lists().addTempBan(444444, "-", "-", "-", false);
    child<QPushButton>(page.get(), "btnTempBanRefresh")->click();
    QCOMPARE(list->topLevelItemCount(), 3);
    list->setCurrentItem(list->topLevelItem(1));
    child<QPushButton>(page.get(), "btnTempBanDelete")->click();
    QCOMPARE(store::readTextLines(file), QStringList({"111111|05.01.2030|флуд|222222", "444444|-|-|-"}));
    QCOMPARE(list->topLevelItemCount(), 2);

    // The file changed under the page: the stale row is not deleted in place of another.
    list->setCurrentItem(list->topLevelItem(0));
    bot.lists().removeTempBan(111111);
    child<QPushButton>(page.get(), "btnTempBanDelete")->click();
    QCOMPARE(store::readTextLines(file), QStringList({"444444|-|-|-"}));
    QCOMPARE(rows(list), QStringList({"444444|-|-|-"}));
}

QTEST_MAIN(TestModerationPages)
#include "tst_moderationpages.moc"

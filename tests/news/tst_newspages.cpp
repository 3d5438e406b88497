// The pages of help, jokes and news, drawn offscreen on a started engine with every feature
// wired: what the operator does on them reaches the files, the table and the chat.

#include <QtTest>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QComboBox>
#include <QSpinBox>

#include "bot/app/wiring.h"
#include "bot/console/news/helppage.h"
#include "bot/console/news/jokepages.h"
#include "bot/console/news/newspage.h"
#include "bot/news/helpservice.h"
#include "bot/news/newsservice.h"
#include "newsfolder.h"
#include "tests/support/enginefixturebase.h"
#include "tests/support/windowfixture.h"

using namespace newstest;

namespace {

struct Fixture : EngineFixtureBase
{
    NewsFolder folder;
    mervok::app::Features features;
    RecordingPrompter prompter;
    mervok::console::PageContext context;

    Fixture()
    {
        createEngine(folder.dir.path());
        features = mervok::app::wireFeatures(*engine);
        startEngine();
        context.engine = engine.get();
        context.database = &engine->database();
        context.profiles = &engine->profiles();
        context.services = features.console();
        context.prompter = &prompter;
        context.dataDir = folder.dir.path();
    }
    ~Fixture() { engine->shutdown(); }
};

template<class T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no %s", name);
    return c;
}

void check(QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text)
            list->item(i)->setCheckState(Qt::Checked);
    }
}

} // namespace

class TestNewsPages : public QObject
{
    Q_OBJECT
private slots:
    void helpEditor();
    void jokeImportShowsProgress();
    void newsBroadcastShowsProgress();
    void jokeEditor();
};

void TestNewsPages::helpEditor()
{
    Fixture f;
    mervok::console::HelpPage page(f.context, *f.features.news.help);
    auto *name = child<QLineEdit>(page, "edHelpName");
    auto *text = child<QPlainTextEdit>(page, "memHelpText");
    auto *groups = child<QListWidget>(page, "lvHelpGroups");
    auto *add = child<QPushButton>(page, "btnAddHelp");
    auto *list = child<QListWidget>(page, "lvHelpCategories");

    QTest::keyClicks(name, "Ru/le*s");
    QCOMPARE(name->text(), QString("Rules")); // the characters a name may not hold go as typed
    text->setPlainText("Не ругаться");
    add->click();
    QCOMPARE(f.prompter.shown.value(0), QString("Не выбраны группы пользователей, для которых будет доступна данная категория"));
    check(groups, "Пользователи");
    check(groups, "Администраторы");
    add->click();
    QCOMPARE(f.folder.read("Resources/Help/List.dat"), QString("Rules|Пользователи,Администраторы,\r\n"));
    QCOMPARE(f.folder.read("Resources/Help/rules.txt"), QString("Не ругаться"));
    QCOMPARE(list->count(), 1);
    QVERIFY(name->text().isEmpty());

    list->setCurrentRow(0);
    child<QPushButton>(page, "btnEditHelp")->click();
    QCOMPARE(add->text(), QString("Сохранить"));
    QCOMPARE(text->toPlainText(), QString("Не ругаться"));
    name->setText("Порядок");
    text->setPlainText("Не спорить");
    add->click();
    QCOMPARE(f.folder.read("Resources/Help/List.dat"), QString("Порядок|Пользователи,Администраторы,\r\n"));
    QCOMPARE(f.folder.read("Resources/Help/порядок.txt"), QString("Не спорить"));
    QVERIFY(!QFile::exists(f.folder.path("Resources/Help/rules.txt")));

    list->setCurrentRow(0);
    child<QPushButton>(page, "btnDeleteHelp")->click();
    QCOMPARE(list->count(), 0);
    QVERIFY(!QFile::exists(f.folder.path("Resources/Help/порядок.txt")));
    QCOMPARE(f.folder.read("Resources/Help/List.dat"), QString());

    // One line per command: its words and what it does; a chosen command's words go in at the cursor.
    child<QPushButton>(page, "btnHelpAutofill")->click();
    QVERIFY2(text->toPlainText().startsWith("!помощь - "), qPrintable(text->toPlainText()));
    QVERIFY(text->toPlainText().contains("\n!анекдот - Случайный анекдот\n"));
}

void TestNewsPages::jokeImportShowsProgress()
{
    Fixture f;
    f.folder.write("jokes.txt", "Раз\r\nДва\r\nТри\r\n");
    mervok::console::JokeImportPage page(f.context, *f.features.news.jokes);
    auto *start = child<QPushButton>(page, "btnStartImport");
    QVERIFY(!start->isEnabled()); // no file chosen yet
    page.choose(f.folder.path("jokes.txt"));
    QVERIFY(start->isEnabled());
    start->click();
    auto *bar = child<QProgressBar>(page, "pbImport");
    QCOMPARE(bar->value(), 3);
    QCOMPARE(bar->maximum(), 3);
    QCOMPARE(f.prompter.shown, QStringList{"Импорт анекдотов завершен"});
    QVERIFY(!start->isEnabled());
    QCOMPARE(f.engine->rows(mervok::store::TableId::Jokes).count(), 3);
}

void TestNewsPages::newsBroadcastShowsProgress()
{
    Fixture f;
    mervok::console::NewsPage page(f.context, *f.features.news.news);
    child<QComboBox>(page, "cbNewsTarget")->setCurrentIndex(0);
    child<QSpinBox>(page, "seNewsDelay")->setValue(1);
    child<QPlainTextEdit>(page, "memNewsText")->setPlainText("Собрание в пятницу");
    child<QPushButton>(page, "btnSendNews")->click();
    auto *bar = child<QProgressBar>(page, "pbNews");
    QCOMPARE(bar->maximum(), 3);
    QCOMPARE(bar->value(), 1);
    f.clock->advance(4000);
    QCOMPARE(bar->value(), 2);
    f.clock->advance(4000);
    QCOMPARE(bar->value(), 3);
    QCOMPARE(f.take().size(), 3);
    // The box is the broadcast text kept in News.dat.
    QCOMPARE(f.features.news.news->options().broadcastText, QString("Собрание в пятницу"));
}

void TestNewsPages::jokeEditor()
{
    Fixture f;
    mervok::store::Rows &jokes = f.engine->rows(mervok::store::TableId::Jokes);
    QVERIFY(jokes.append({{Jokes::ID, 5}, {Jokes::JokeText, "Старый"}, {Jokes::Rate, 2}, {Jokes::Author, "Admin"},
                          {Jokes::Category, "Без категории"}}).isValid());
    mervok::console::JokeEditor editor(f.context, 5);
    QVERIFY(editor.isValid());
    child<QSpinBox>(editor, "seJokeRateStep")->setValue(3);
    child<QPushButton>(editor, "btnJokeRateUp")->click();
    child<QPushButton>(editor, "btnJokeRateUp")->click();
    child<QPushButton>(editor, "btnJokeRateDown")->click();
    child<QPlainTextEdit>(editor, "memJokeText")->setPlainText("Новый");
    QVERIFY(editor.save());
    QCOMPARE(jokes.value({Jokes::ID, 5}, Jokes::Rate).toInt(), 5);
    QCOMPARE(jokes.value({Jokes::ID, 5}, Jokes::JokeText).toString(), QString("Новый"));
    QVERIFY(!mervok::console::JokeEditor(f.context, 6).isValid());
}

QTEST_MAIN(TestNewsPages)
#include "tst_newspages.moc"

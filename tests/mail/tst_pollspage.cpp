// The console tab "Опросы" on a running bot: what its buttons do to Polls.dat and the poll files.

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "bot/console/pagecontext.h"
#include "bot/console/polls/pollspage.h"
#include "bot/polls/pollservice.h"
#include "bot/store/textfile.h"
#include "rooms/roomsfixture.h"
#include "support/windowfixture.h"

class NamingPrompter : public RecordingPrompter
{
public:
    std::optional<QString> askText(QWidget *, const QString &title, const QString &label) override
    {
        askedTitles << title;
        asked << label;
        return name;
    }
    std::optional<QString> name;
};

class TestPollsPage : public QObject
{
    Q_OBJECT
private slots:
    void editAPoll();
    void openConvertsAndMissingFile();
};

void TestPollsPage::editAPoll()
{
    RoomsFixture f;
    NamingPrompter prompter;
    mervok::console::PageContext context;
    context.engine = f.engine.get();
    context.prompter = &prompter;
    mervok::polls::PollService &polls = *f.features.polls;
    mervok::console::PollsPage page(context, polls);
    auto *question = page.findChild<QLineEdit *>("ePollQuestion");
    auto *option = page.findChild<QLineEdit *>("ePollOption");
    auto *name = page.findChild<QLineEdit *>("ePollName");
    auto *options = page.findChild<QTreeWidget *>("lvPollOptions");
    QVERIFY(question && option && name && options);

    question->setText("Чай или кофе?");
    prompter.name = "Напитки";
    page.addPoll();
    QCOMPARE(prompter.asked, QStringList({"Введите имя файла опроса (без расширения):"}));
    QCOMPARE(prompter.askedTitles, QStringList({"Новый опрос"}));
    QCOMPARE(mervok::store::readTextLines(polls.listPath()), QStringList({"Напитки.vt=68"}));
    QCOMPARE(mervok::store::readTextLines(polls.pollPath("Напитки.vt")), QStringList({"Чай или кофе?", "[VOTES]"}));

    page.openPoll();
    for (const char *text : {"чай", "кофе", "компот"}) {
        option->setText(text);
        page.addOption();
    }
    options->setCurrentItem(options->topLevelItem(2));
    page.removeOption();
    options->setCurrentItem(options->topLevelItem(1));
    page.changeVotes(1);
    page.changeVotes(1);
    options->setCurrentItem(options->topLevelItem(0));
    page.changeVotes(-1); // never below 0
    page.savePoll();
    QCOMPARE(mervok::store::readTextLines(polls.pollPath("Напитки.vt")),
             QStringList({"Чай или кофе?", "чай=0", "кофе=2", "[VOTES]"}));

    // A vote from the chat meanwhile stays when the editor saves again.
    QVERIFY(polls.castVote(700001, 0, "1").startsWith("Ваш голос зачтен."));
    question->setText("Чай или кофе утром?");
    page.savePoll();
    QCOMPARE(mervok::store::readTextLines(polls.pollPath("Напитки.vt")),
             QStringList({"Чай или кофе утром?", "чай=0", "кофе=2", "[VOTES]", "700001=1"}));

    name->setText("Утро");
    QMetaObject::invokeMethod(name, "returnPressed");
    page.setActive(false);
    QCOMPARE(mervok::store::readTextLines(polls.listPath()), QStringList({"Утро.vt=69"}));
    QVERIFY(QFile::exists(polls.pollPath("Утро.vt")));
    QVERIFY(!QFile::exists(polls.pollPath("Напитки.vt")));

    page.removePoll();
    QVERIFY(polls.polls().isEmpty());
    QVERIFY(!QFile::exists(polls.pollPath("Утро.vt")));
}

void TestPollsPage::openConvertsAndMissingFile()
{
    RoomsFixture f;
    mervok::polls::PollService &polls = *f.features.polls;
    QVERIFY(polls.addPoll("Старый", "Вопрос?"));
    QVERIFY(polls.addPoll("Пропавший", "Где я?"));
    QVERIFY(mervok::store::writeTextLinesAtomic(polls.pollPath("Старый.vt"), {"Вопрос?", "да|3", "нет|1", "[VOTES]"}));
    QVERIFY(QFile::remove(polls.pollPath("Пропавший.vt")));

    NamingPrompter prompter;
    mervok::console::PageContext context;
    context.engine = f.engine.get();
    context.prompter = &prompter;
    mervok::console::PollsPage page(context, polls);
    page.selectPoll(0);
    page.openPoll();
    auto *options = page.findChild<QTreeWidget *>("lvPollOptions");
    QCOMPARE(options->topLevelItemCount(), 2);
    QCOMPARE(options->topLevelItem(0)->text(1), "3");
    QCOMPARE(mervok::store::readTextLines(polls.pollPath("Старый.vt")), QStringList({"Вопрос?", "да=3", "нет=1", "[VOTES]"}));

    page.selectPoll(1);
    page.openPoll();
    QCOMPARE(prompter.shown, QStringList({"Данного опроса не существует!"}));
    QCOMPARE(options->topLevelItemCount(), 2); // the editor still holds the poll it had
}

QTEST_MAIN(TestPollsPage)
#include "tst_pollspage.moc"

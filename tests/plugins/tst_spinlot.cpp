// The bottle game through its exports, as the bot plays it: START when a player picks the game,
// then every message of the player through RunGame, the answer delivered to the recipients it
// names.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "testpluginhost.h"

using mervok::tests::deliveryOf;
using mervok::tests::GameDelivery;
using mervok::tests::TestPluginHost;

namespace {

const QString kA = QStringLiteral("111");
const QString kB = QStringLiteral("222");
const QString kC = QStringLiteral("333");
const QString kInfoA = QStringLiteral("Антон|10|м");
const QString kInfoB = QStringLiteral("Бэлла|20|ж");
const QString kInfoC = QStringLiteral("Цезарь|30|м");
const QString kSpin = QStringLiteral("!крутить");
const QString kSpinAgain = QStringLiteral("Крутим дальше...");

// One game library in a fresh data folder, started with InitPlugin as the host does.
struct Game
{
    QTemporaryDir data;
    TestPluginHost host{QStringLiteral("spinlot"), data.path(), QStringLiteral("Games")};

    bool start()
    {
        if (!host.load())
            return false;
        host.initPlugin();
        return true;
    }
    QString run(const QString &message, const QString &uin, const QString &info)
    {
        return host.runGame(message, uin.toUInt(), info);
    }
    // Spins until the bottle stops at a player of the other sex; the spinner may be picked too.
    GameDelivery spinUntilKiss(const QString &uin, const QString &info)
    {
        for (int i = 0; i < 200; ++i) {
            const GameDelivery delivery = deliveryOf(run(kSpin, uin, info));
            if (delivery.text != kSpinAgain)
                return delivery;
        }
        return {};
    }
};

} // namespace

class SpinlotTest : public QObject
{
    Q_OBJECT

private slots:
    void startAnswersThePlayerAlone();
    void kissesGoRoundTheTable();
    void answersToOnePlayer_data();
    void answersToOnePlayer();
    void sameSexSpinsAgain();
    void bottlePicksEveryPlayer();
    void leavingAndJoiningAgain();
    void turnPositionPastTheEnd();
    void repeatedInitKeepsTheGame();
    void movesAreLogged();
    void unwritableLogDoesNotStopTheGame();
    void settingsWindowEditsWordList();
};

void SpinlotTest::startAnswersThePlayerAlone()
{
    Game game;
    QVERIFY(game.start());
    QCOMPARE(game.run("START", kA, kInfoA), QStringLiteral("Начало игры. Игроков: 1. Отправьте !крутить"));
    QCOMPARE(game.run("START", kB, kInfoB), QStringLiteral("Начало игры. Игроков: 2. Отправьте !крутить"));
    // START again moves the player to the end with the fresh info.
    QCOMPARE(game.run("START", kA, QStringLiteral("Антоша|11|м")),
             QStringLiteral("Начало игры. Игроков: 2. Отправьте !крутить"));
    const GameDelivery delivery = game.spinUntilKiss(kB, kInfoB);
    QCOMPARE(delivery.recipients, (QStringList{kB, kA}));
    QCOMPARE(delivery.text, QStringLiteral("Бэлла должна поцеловать Антоша. Следующим крутит Антоша"));
}

// A (м), B (ж), C (м) joined in this order, turn position 0.
void SpinlotTest::kissesGoRoundTheTable()
{
    Game game;
    QVERIFY(game.start());
    game.run("START", kA, kInfoA);
    game.run("START", kB, kInfoB);
    game.run("START", kC, kInfoC);
    const QStringList everybody{kA, kB, kC};

    GameDelivery delivery = game.spinUntilKiss(kA, kInfoA);
    QCOMPARE(delivery.recipients, everybody);
    QCOMPARE(delivery.text, QStringLiteral("Антон должен поцеловать Бэлла. Следующим крутит Бэлла"));

    delivery = game.spinUntilKiss(kA, kInfoA);
    QCOMPARE(delivery.text, QStringLiteral("Антон должен поцеловать Бэлла. Следующим крутит Цезарь"));

    delivery = game.spinUntilKiss(kB, kInfoB);
    QCOMPARE(delivery.recipients, everybody);
    QVERIFY2(delivery.text == QStringLiteral("Бэлла должна поцеловать Антон. Следующим крутит Антон") ||
                 delivery.text == QStringLiteral("Бэлла должна поцеловать Цезарь. Следующим крутит Антон"),
             qPrintable(delivery.text));

    delivery = game.spinUntilKiss(kC, kInfoC);
    QCOMPARE(delivery.text, QStringLiteral("Цезарь должен поцеловать Бэлла. Следующим крутит Бэлла"));
}

void SpinlotTest::answersToOnePlayer_data()
{
    QTest::addColumn<QStringList>("joined");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    const QString help = QStringLiteral("111;|Правила игры:\n!крутить - крутануть Spinlot\n!выйти - выйти из игры");
    QTest::newRow("alone spins") << QStringList{kA} << kSpin
                                 << QStringLiteral("111;|Для игры в Spinlot необходимо наличие игроков разных полов.");
    QTest::newRow("help") << QStringList{kA, kB} << QStringLiteral("!помощь") << help;
    QTest::newRow("help in capitals") << QStringList{kA} << QStringLiteral("!ПОМОЩЬ") << help;
    QTest::newRow("leave") << QStringList{kA, kB} << QStringLiteral("!Выйти") << QStringLiteral("111;|Вы вышли из игры.");
    QTest::newRow("capital spin does not spin") << QStringList{kA, kB} << QStringLiteral("!Крутить") << QString();
    QTest::newRow("chat line") << QStringList{kA, kB} << QStringLiteral("привет всем") << QString();
    QTest::newRow("spin with a trailing space") << QStringList{kA, kB} << QStringLiteral("!крутить ") << QString();
}

void SpinlotTest::answersToOnePlayer()
{
    QFETCH(QStringList, joined);
    QFETCH(QString, message);
    QFETCH(QString, expected);

    Game game;
    QVERIFY(game.start());
    const QHash<QString, QString> infos{{kA, kInfoA}, {kB, kInfoB}};
    for (const QString &uin : joined)
        game.run("START", uin, infos.value(uin));
    QCOMPARE(game.run(message, kA, kInfoA), expected);
}

void SpinlotTest::sameSexSpinsAgain()
{
    Game game;
    QVERIFY(game.start());
    game.run("START", kA, kInfoA);
    game.run("START", kC, kInfoC);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(game.run(kSpin, kA, kInfoA), QStringLiteral("111;333;|Крутим дальше..."));
}

// Every player can be picked, the spinner included.
void SpinlotTest::bottlePicksEveryPlayer()
{
    Game game;
    QVERIFY(game.start());
    game.run("START", kA, kInfoA);
    game.run("START", kB, kInfoB);
    game.run("START", kC, kInfoC);
    QSet<QString> seen;
    for (int i = 0; i < 120 && seen.size() < 3; ++i) {
        const QString text = deliveryOf(game.run(kSpin, kB, kInfoB)).text;
        if (text == kSpinAgain)
            seen.insert(kB);
        else if (text.startsWith(QStringLiteral("Бэлла должна поцеловать Антон.")))
            seen.insert(kA);
        else if (text.startsWith(QStringLiteral("Бэлла должна поцеловать Цезарь.")))
            seen.insert(kC);
        else
            QFAIL(qPrintable(text));
    }
    QCOMPARE(seen.size(), 3);
}

void SpinlotTest::leavingAndJoiningAgain()
{
    Game game;
    QVERIFY(game.start());
    game.run("START", kA, kInfoA);
    game.run("START", kB, kInfoB);
    QCOMPARE(game.run(QStringLiteral("!выйти"), kB, kInfoB), QStringLiteral("222;|Вы вышли из игры."));
    QCOMPARE(game.run(QStringLiteral("!выйти"), kB, kInfoB), QString());
    QCOMPARE(game.run(kSpin, kA, kInfoA),
             QStringLiteral("111;|Для игры в Spinlot необходимо наличие игроков разных полов."));
    // Any message of a player who left joins the game again, at the end of the list.
    QCOMPARE(game.run(QStringLiteral("я снова тут"), kB, kInfoB), QString());
    QCOMPARE(game.spinUntilKiss(kA, kInfoA).recipients, (QStringList{kA, kB}));
}

// The turn position keeps its value when players leave; it must never name a missing player.
void SpinlotTest::turnPositionPastTheEnd()
{
    Game game;
    QVERIFY(game.start());
    game.run("START", kA, kInfoA);
    game.run("START", kB, kInfoB);
    game.run("START", kC, kInfoC);
    game.spinUntilKiss(kA, kInfoA);
    game.spinUntilKiss(kA, kInfoA); // turn position 2: the last player
    game.run(QStringLiteral("!выйти"), kC, kInfoC);
    const GameDelivery delivery = game.spinUntilKiss(kA, kInfoA);
    QCOMPARE(delivery.recipients, (QStringList{kA, kB}));
    QCOMPARE(delivery.text, QStringLiteral("Антон должен поцеловать Бэлла. Следующим крутит Антон"));
    QCOMPARE(game.spinUntilKiss(kA, kInfoA).text,
             QStringLiteral("Антон должен поцеловать Бэлла. Следующим крутит Бэлла"));
}

// The host loads the library again for each call site and calls InitPlugin each time.
void SpinlotTest::repeatedInitKeepsTheGame()
{
    Game game;
    QVERIFY(game.start());
    game.run("START", kA, kInfoA);
    TestPluginHost again(QStringLiteral("spinlot"), game.data.path(), QStringLiteral("Games"));
    QVERIFY(again.load());
    again.initPlugin();
    QCOMPARE(again.runGame("START", kB.toUInt(), kInfoB), QStringLiteral("Начало игры. Игроков: 2. Отправьте !крутить"));
}

void SpinlotTest::movesAreLogged()
{
    Game game;
    QVERIFY(game.start());
    const QString logPath = game.data.path() + QStringLiteral("/Logs/spinlot.txt");
    QVERIFY(!QFile::exists(game.data.path() + QStringLiteral("/Logs")));
    game.run("START", kA, kInfoA);
    game.run(kSpin, kA, kInfoA);
    game.run(QStringLiteral("!помощь"), kA, kInfoA);
    game.run(QStringLiteral("!выйти"), kA, kInfoA);

    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(log.readAll()),
             QStringLiteral("111: !крутить\r\n111: !помощь\r\n111: !выйти\r\n"));
}

void SpinlotTest::unwritableLogDoesNotStopTheGame()
{
    Game game;
    QVERIFY(game.start());
    QFile blocker(game.data.path() + QStringLiteral("/Logs"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    game.run("START", kA, kInfoA);
    game.run("START", kB, kInfoB);
    QCOMPARE(game.spinUntilKiss(kA, kInfoA).text,
             QStringLiteral("Антон должен поцеловать Бэлла. Следующим крутит Бэлла"));
}

void SpinlotTest::settingsWindowEditsWordList()
{
    Game game;
    QVERIFY(game.start());
    const QString wordsPath = game.data.path() + QStringLiteral("/matwords.txt");
    {
        // A word list brought from a Windows installation is Windows-1251.
        QFile words(wordsPath);
        QVERIFY(words.open(QIODevice::WriteOnly));
        QStringEncoder cp1251("windows-1251");
        words.write(cp1251.encode(QStringLiteral("[цензура]\r\nбаран\r\nкозёл\r\n")));
    }

    QVERIFY(game.host.showSettingsForm() != nullptr);
    QWidget *window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Настройки плагина"))
            window = widget;
    }
    QVERIFY(window != nullptr);
    auto *replacement = window->findChild<QLineEdit *>();
    auto *words = window->findChild<QPlainTextEdit *>();
    QVERIFY(replacement && words);
    QCOMPARE(replacement->text(), QStringLiteral("[цензура]"));
    QCOMPARE(words->toPlainText(), QStringLiteral("баран\nкозёл"));

    if (const QString dir = qEnvironmentVariable("MERVOK_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(dir + QStringLiteral("/spinlot-settings.png"));

    replacement->setText(QStringLiteral("***"));
    words->setPlainText(QStringLiteral("баран\n\nкозёл\nосёл"));
    QPushButton *save = nullptr;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Сохранить"))
            save = button;
    }
    QVERIFY(save != nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    QFile saved(wordsPath);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(saved.readAll()), QStringLiteral("***\r\nбаран\r\nкозёл\r\nосёл\r\n"));
    QVERIFY(!window->isVisible());

    // Opening the window again reads the file again; FinishPlugin frees the window.
    QPointer<QWidget> guard(window);
    QVERIFY(game.host.showSettingsForm() != nullptr);
    QCOMPARE(replacement->text(), QStringLiteral("***"));
    game.host.finishPlugin();
    QVERIFY(guard.isNull());
}

QTEST_MAIN(SpinlotTest)
#include "tst_spinlot.moc"

// The pages of the users' commands on a running engine, offscreen: each control changes its
// option at once, the search mode enables its criteria, the complaints book shows and removes
// complaints; and the two options kept in Settings.ini come back after a restart.

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include "bot/app/wiring.h"
#include "bot/console/menuregistry.h"
#include "bot/console/consolepages.h"
#include "bot/console/engineview.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pageregistry.h"
#include "bot/console/usercommands/botinfopage.h"
#include "bot/console/usercommands/usercommandpages.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/textfile.h"
#include "bot/usercommands/usercommandservice.h"

using namespace mervok;
using usercommands::UserCommandOptions;

namespace {

struct Bot
{
    explicit Bot(const QString &dir) : engine(dir)
    {
        started = engine.start();
        view.attach(context);
    }
    ~Bot() { engine.shutdown(); }

    engine::Engine engine;
    app::Features features = app::wireFeatures(engine);
    console::EngineView view{engine, features.console()};
    console::PageContext context;
    bool started = false;

    usercommands::UserCommandService &service() { return *features.userCommands; }
    std::unique_ptr<QWidget> page(const QString &id)
    {
        console::PageRegistry pages;
        console::MenuRegistry menu;
        console::registerConsolePages(pages, menu);
        return std::unique_ptr<QWidget>(pages.find(id)->create(context));
    }
};

} // namespace

class TestUserCommandPages : public QObject
{
    Q_OBJECT
private slots:
    void checkBoxesSetTheirOption_data();
    void checkBoxesSetTheirOption();
    void searchModeAndResults();
    void complaintsBook();
    void botInformationTextIsWritten();
    void keptOptionsSurviveARestart();
};

using Flag = bool UserCommandOptions::*;
Q_DECLARE_METATYPE(Flag)

void TestUserCommandPages::checkBoxesSetTheirOption_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<Flag>("option");
    QTest::newRow("card actions") << "settings.quickactions" << "chUserCardActions" << &UserCommandOptions::userCardActions;
    QTest::newRow("step editing") << "commands.usercards" << "chUseStepEditUserInfo" << &UserCommandOptions::stepEditing;
    QTest::newRow("capitals") << "commands.usercards" << "chNoCapitals" << &UserCommandOptions::noCapitalsInNicks;
    QTest::newRow("white list") << "commands.usercards" << "chInviteToWhiteList" << &UserCommandOptions::inviteToWhiteList;
    QTest::newRow("online list") << "commands.usercards" << "chOnlineUsers" << &UserCommandOptions::onlineUsers;
    QTest::newRow("search") << "settings.usersearch" << "chSearch" << &UserCommandOptions::search;
    QTest::newRow("by age") << "settings.usersearch" << "chSearchAge" << &UserCommandOptions::searchByAge;
    QTest::newRow("case") << "settings.usersearch" << "chCaseSensitive" << &UserCommandOptions::searchCaseSensitive;
}

void TestUserCommandPages::checkBoxesSetTheirOption()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(Flag, option);
    QTemporaryDir dir;
    Bot bot(dir.path());
    QVERIFY(bot.started);
    auto widget = bot.page(page);
    auto *box = widget->findChild<QCheckBox *>(control);
    QVERIFY(box);
    const bool before = bot.service().options().*option;
    QCOMPARE(box->isChecked(), before);
    box->click();
    QCOMPARE(bot.service().options().*option, !before);
}

void TestUserCommandPages::searchModeAndResults()
{
    QTemporaryDir dir;
    Bot bot(dir.path());
    auto widget = bot.page("settings.usersearch");
    auto *byNick = widget->findChild<QRadioButton *>("rbSearchNick");
    auto *age = widget->findChild<QCheckBox *>("chSearchAge");
    QVERIFY(byNick && age);
    QVERIFY(age->isEnabled());
    byNick->click();
    QVERIFY(!bot.service().options().searchWithCriterion);
    QVERIFY(!age->isEnabled());
    widget->findChild<QSpinBox *>("eSearchResults")->setValue(12);
    QCOMPARE(bot.service().options().searchResults, 12);

    auto cards = bot.page("settings.botinfo");
    auto *group = cards->findChild<QComboBox *>("cbAdminGroup");
    QVERIFY(group);
    QVERIFY(group->findText("Администраторы") > 0);
    group->setCurrentIndex(group->findText("Администраторы"));
    QCOMPARE(bot.service().options().adminGroup, QString("Администраторы"));
}

void TestUserCommandPages::complaintsBook()
{
    QTemporaryDir dir;
    Bot bot(dir.path());
    bot.service().setComplaints({{"25.12.2026 10:00:00", 500001, "флуд"}, {"25.12.2026 10:05:00", 500002, "спам"}});
    auto widget = bot.page("services.complaints");
    auto *table = widget->findChild<QTableWidget *>("lvCompliants");
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 2)->text(), QString("спам"));
    table->setCurrentCell(0, 0);
    for (QPushButton *button : widget->findChildren<QPushButton *>()) {
        if (button->text() == "Удалить")
            button->click();
    }
    QCOMPARE(bot.service().complaints().size(), 1);
    QCOMPARE(bot.service().complaints().first().text, QString("спам"));
    QCOMPARE(table->rowCount(), 1);
}

void TestUserCommandPages::keptOptionsSurviveARestart()
{
    QTemporaryDir dir;
    {
        Bot bot(dir.path());
        QVERIFY(bot.started);
        QVERIFY(bot.service().options().stepEditing);
        QVERIFY(bot.service().options().nickHistory);
        bot.service().options().stepEditing = false;
        bot.service().options().nickHistory = false;
    }
    Bot bot(dir.path());
    QVERIFY(bot.started);
    QVERIFY(!bot.service().options().stepEditing);
    QVERIFY(!bot.service().options().nickHistory);
}

// The page shows the text the command answers with and writes the operator's edit to its file, the
// last keystrokes too when the page goes before the pause is over.
void TestUserCommandPages::botInformationTextIsWritten()
{
    QTemporaryDir dir;
    Bot bot(dir.path());
    QVERIFY(bot.started);
    const QString file = dir.filePath("Resources/BotInfo.txt");
    {
        auto widget = bot.page("settings.botinfo");
        auto *text = widget->findChild<QPlainTextEdit *>("mBotInfo");
        QVERIFY(text);
        QCOMPARE(text->toPlainText(), bot.service().botInfoTemplate()); // the built-in text while there is no file
        text->setPlainText("%chatname%: %users% пользователей");
        QVERIFY(!QFileInfo::exists(file)); // written after a pause, or when the page goes
    }
    QCOMPARE(mervok::store::readTextFile(file).value_or(QString()), QString("%chatname%: %users% пользователей"));
    QCOMPARE(bot.service().botInfoTemplate(), QString("%chatname%: %users% пользователей"));
    auto widget = bot.page("settings.botinfo");
    auto *text = widget->findChild<QPlainTextEdit *>("mBotInfo");
    text->setPlainText("второй вариант");
    QTRY_COMPARE(mervok::store::readTextFile(file).value_or(QString()), QString("второй вариант"));
}

QTEST_MAIN(TestUserCommandPages)
#include "tst_usercommandpages.moc"

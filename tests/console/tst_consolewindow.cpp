// The administration window driven offscreen on a real database in a temporary folder.

#include <QCheckBox>
#include <QComboBox>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include "bot/store/database.h"
#include "bot/console/markup.h"
#include "bot/console/listeditor.h"
#include "bot/console/pages/autogroupchangepage.h"
#include "bot/console/pages/fieldcommandeditor.h"
#include "bot/console/pages/usereditor.h"
#include "bot/console/pages/userspage.h"
#include "bot/console/splashwindow.h"
#include "bot/console/tablemodel.h"
#include "bot/console/titlestrip.h"
#include "bot/commands/commandservice.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/configfile.h"
#include "bot/engine/testtransport.h"
#include "bot/app/wiring.h"
#include "bot/store/settingsini.h"
#include "bot/pools/autostatuschanger.h"
#include "bot/pools/poolmanager.h"
#include "bot/pools/statustable.h"
#include "bot/store/table.h"
#include "bot/groups/groupservice.h"
#include "pools/fakeicqclient.h"
#include "support/filledrow.h"
#include "support/windowfixture.h"

using namespace mervok;
using namespace mervok::console;

namespace {

// One running bot with its window, as runWindow builds them.
struct Session : WindowParts
{
    using Wiring = std::function<app::Features(engine::Engine &)>;

    explicit Session(const QString &dir, SplashWindow *splash = nullptr, std::unique_ptr<engine::Clock> clock = nullptr,
                     const Wiring &wire = [](engine::Engine &e) { return app::wireFeatures(e); })
        : engine(dir, std::move(clock))
        , features(wire(engine))
        , view(engine, features.console())
    {
        if (splash)
            view.showProgressOn(*splash);
        QString why;
        started = engine.start(&why);
        if (!started)
            QTest::qFail(qPrintable(QStringLiteral("the engine did not start: ") + why), __FILE__, __LINE__);
        build(view);
        view.keepPlacementOf(*window);
    }
    ~Session()
    {
        window.reset();
        engine.shutdown();
    }
    UsersPage *users() const { return qobject_cast<UsersPage *>(window->page(QStringLiteral("users"))); }
    store::Table &table(const QString &name) { return *engine.database().table(name); }
    void addUsers(const QList<int> &rooms)
    {
        store::Table &t = table(QStringLiteral("Users"));
        int id = t.recordCount();
        for (int room : rooms)
            t.append({{QStringLiteral("ID"), ++id}, {QStringLiteral("UIN"), 1000 + id}, {QStringLiteral("Room"), room},
                      {QStringLiteral("Ban"), false}, {QStringLiteral("step"), QStringLiteral("x")}});
        users()->model()->refresh();
    }
    void clearUsers()
    {
        store::Table &t = table(QStringLiteral("Users"));
        while (t.recordCount() > 0 && t.first())
            t.remove();
        users()->model()->refresh();
    }

    QAction *menuEntry(const QString &name) const { return window->mainMenu()->findChild<QAction *>(name); }
    store::SettingsIni &settings() { return engine.configFile().settings(); }

    engine::Engine engine;
    app::Features features;
    EngineView view;
    bool started = false;
};

// The services of the bot as the program wires them, but the account pools get clients that
// log in at once without a network, and time moves only when the test says so.
struct FakePools
{
    static constexpr quint32 kPool = 700100;

    std::unique_ptr<engine::Clock> takeClock()
    {
        auto c = std::make_unique<engine::FakeClock>();
        clock = c.get();
        return c;
    }
    Session::Wiring wiring()
    {
        return [this](engine::Engine &e) {
            app::WiringOptions options;
            options.clientFactory = [this](QObject *parent) -> icq::IcqClient * {
                auto *c = new FakeIcqClient(parent);
                c->onLogin = [](FakeIcqClient &self) { self.goOnline(); };
                made.append(c);
                return c;
            };
            return app::wireFeatures(e, options);
        };
    }
    // One pool, so the self-check has an account to connect.
    static void addPool(Session &s)
    {
        auto *p = s.features.pools;
        if (!p->hasPool(kPool))
            QCOMPARE(p->addPool(kPool, QStringLiteral("secret"), 25), pools::PoolManager::AddResult::Added);
    }
    FakeIcqClient *client(Session &s) const
    {
        return qobject_cast<FakeIcqClient *>(s.features.pools->client(kPool));
    }

    engine::FakeClock *clock = nullptr;
    QList<QPointer<FakeIcqClient>> made;
};

// A Users row with every column filled, so the self-check has nothing to say about it.
bool addCompleteUser(store::Table &users, int id)
{
    QVariantHash row = filledRow(QStringLiteral("Users"));
    row.insert(QStringLiteral("ID"), id);
    row.insert(QStringLiteral("UIN"), 5000 + id);
    row.insert(QStringLiteral("Nick"), QStringLiteral("Вася"));
    row.insert(QStringLiteral("Group"), QStringLiteral("Пользователи"));
    return users.append(row);
}

int loggedLines(engine::Engine &engine, const QString &start)
{
    int n = 0;
    for (const QString &line : engine.eventLog().lines())
        n += line.contains(start) ? 1 : 0;
    return n;
}

} // namespace

class TestConsoleWindow : public QObject
{
    Q_OBJECT
private slots:
    void pagesInDesignedOrder();
    void profileEditSurvivesRestart();
    void gridEditReachesTable();
    void deletingUsers_data();
    void deletingUsers();
    void massActions_data();
    void massActions();
    void filter_data();
    void filter();
    void markup_data();
    void markup();
    void splashFollowsStartup();
    void optionEditReachesEngine();
    void saveAll_data();
    void saveAll();
    void fieldCommandEditor();
    void placement_data();
    void placement();
    void groupChangeMessage_data();
    void groupChangeMessage();
    void autoGroupChangeRules_data();
    void autoGroupChangeRules();
    void autoGroupChangeSwitch_data();
    void autoGroupChangeSwitch();
    void connectionOptions();
    void icqStatusOptions_data();
    void icqStatusOptions();
    void connectAtStart_data();
    void connectAtStart();
    void fileOptionPages_data();
    void fileOptionPages();
    void tabOrder_data();
    void tabOrder();
};

void TestConsoleWindow::pagesInDesignedOrder()
{
    QTemporaryDir dir;
    Session s(dir.path());
    QVERIFY(s.started);
    QCOMPARE(s.window->pageControl()->tabText(0), QStringLiteral("Меню"));
    QCOMPARE(s.window->mainPageCaptions(),
             QStringList({"Чат", "Пользователи", "Комнаты", "Настройки", "Команды", "Сервисы", "Статистика", "Отчет"}));
    const QStringList settings = s.window->subPageIds(QStringLiteral("Настройки"));
    QVERIFY(settings.indexOf("settings.icq") < settings.indexOf("settings.profiles"));
    QVERIFY(settings.indexOf("settings.profiles") < settings.indexOf("settings.wordfilter"));
    // Choosing "Меню" opens the menu and leaves the shown page as it was.
    s.window->showMainPage(QStringLiteral("Комнаты"));
    s.window->pageControl()->setCurrentIndex(0);
    QCOMPARE(s.window->currentMainPage(), QStringLiteral("Комнаты"));
    // A skin hides the page tabs and shows the strip that switches the pages instead.
    s.window->show();
    s.window->setSkinned(true);
    QVERIFY(!s.window->pageControl()->tabBar()->isVisible());
    QVERIFY(s.window->titleStrip()->isVisible());
    s.window->titleStrip()->tabBar()->setCurrentIndex(0);
    QCOMPARE(s.window->currentMainPage(), QStringLiteral("Чат"));
    s.window->setSkinned(false);
    QVERIFY(s.window->pageControl()->tabBar()->isVisible());
}

void TestConsoleWindow::profileEditSurvivesRestart()
{
    QTemporaryDir dir;
    {
        Session s(dir.path());
        s.window->show();
        s.window->showSubPage(QStringLiteral("settings.messages"));
        auto *edit = s.window->findChild<QLineEdit *>(QStringLiteral("dbsEnter"));
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("Hi, %user%!"));
        // A change goes into the row at once.
        QCOMPARE(s.engine.profileText(store::Settings::sEnter), QStringLiteral("Hi, %user%!"));
    }
    Session again(dir.path());
    QCOMPARE(again.engine.profileText(store::Settings::sEnter), QStringLiteral("Hi, %user%!"));
    auto *edit = again.window->findChild<QLineEdit *>(QStringLiteral("dbsEnter"));
    QCOMPARE(edit->text(), QStringLiteral("Hi, %user%!"));
}

void TestConsoleWindow::gridEditReachesTable()
{
    QTemporaryDir dir;
    Session s(dir.path());
    s.clearUsers();
    s.addUsers({-1, -1});
    TableModel *model = s.users()->model();
    const int nick = model->columnOf(QStringLiteral("Nick"));
    QVERIFY(model->setData(model->index(1, nick), QStringLiteral("Ёжик"), Qt::EditRole));
    const int ban = model->columnOf(QStringLiteral("Ban"));
    QVERIFY(model->setData(model->index(1, ban), Qt::Checked, Qt::CheckStateRole));
    store::Table &t = s.table(QStringLiteral("Users"));
    QVERIFY(t.locate(QStringLiteral("Nick"), QStringLiteral("Ёжик")));
    QCOMPARE(t.integer(QStringLiteral("ID")), 2);
    QVERIFY(t.boolean(QStringLiteral("Ban")));
}

void TestConsoleWindow::deletingUsers_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("shown");
    QTest::newRow("only row is refused") << 1 << true << 1 << "Удаление единственной записи невозможно!";
    QTest::newRow("consent deletes") << 2 << true << 1 << "";
    QTest::newRow("refusal keeps") << 2 << false << 2 << "";
}

void TestConsoleWindow::deletingUsers()
{
    QFETCH(int, rows);
    QFETCH(bool, answer);
    QFETCH(int, left);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    Session s(dir.path());
    s.clearUsers();
    s.addUsers(QList<int>(rows, -1));
    s.prompter.answer = answer;
    UsersPage *page = s.users();
    page->grid()->setCurrentIndex(page->model()->index(0, 0));
    page->deleteSelected();
    QCOMPARE(s.table(QStringLiteral("Users")).recordCount(), left);
    QCOMPARE(s.prompter.shown.value(0), shown);
    if (rows > 1)
        QCOMPARE(s.prompter.asked, QStringList{QStringLiteral("Вы действительно хотите удалить пользователя?")});
}

void TestConsoleWindow::massActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("kick all") << "miKickAll" << "Room" << QVariant(-1);
    QTest::newRow("ban all") << "miBanAll" << "Ban" << QVariant(1);
    QTest::newRow("mute all") << "miMuteAll" << "Mute" << QVariant(1);
    QTest::newRow("reset steps") << "miResetSteps" << "step" << QVariant(QStringLiteral("nil"));
}

void TestConsoleWindow::massActions()
{
    QFETCH(QString, action);
    QFETCH(QString, column);
    QFETCH(QVariant, expected);
    QTemporaryDir dir;
    Session s(dir.path());
    s.clearUsers();
    QAction *a = s.users()->massActions()->findChild<QAction *>(action);
    QVERIFY(a);
    a->trigger(); // an empty table: nothing happens, nothing is shown
    QVERIFY(s.prompter.shown.isEmpty());
    s.addUsers({3, 0, -1});
    a->trigger();
    store::Table &t = s.table(QStringLiteral("Users"));
    int seen = 0;
    for (bool more = t.first(); more && !t.eof(); more = t.next(), ++seen)
        QCOMPARE(t.value(column).toString(), expected.toString());
    QCOMPARE(seen, 3);
}

void TestConsoleWindow::filter_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("visible");
    QTest::addColumn<QString>("shown");
    // Rooms of the users: 2 online, one kicked (0), two outside the chat.
    QTest::newRow("online") << false << 3 << 2 << "";
    QTest::newRow("offline leaves out the kicked") << false << 4 << 2 << "";
    QTest::newRow("dash removes the filter") << false << 0 << 5 << "";
    QTest::newRow("refused while logged in") << true << 3 << 5 << "Фильтр недоступен во включенном чате";
}

void TestConsoleWindow::filter()
{
    QFETCH(bool, loggedIn);
    QFETCH(int, preset);
    QFETCH(int, visible);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    Session s(dir.path());
    s.clearUsers();
    s.addUsers({1, 2, 0, -1, -1});
    s.context.loggedIn = [loggedIn] { return loggedIn; };
    s.users()->applyPreset(preset);
    QCOMPARE(s.users()->model()->rowCount(), visible);
    QCOMPARE(s.prompter.shown.value(0), shown);
    // The engine's own view of the table is untouched by the grid's filter.
    QCOMPARE(s.table(QStringLiteral("Users")).recordCount(), 5);
}

void TestConsoleWindow::markup_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("richText");
    QTest::newRow("delphi colour") << "<font color=\"clRed\">x</font>" << "<font color=\"#ff0000\">x</font>";
    QTest::newRow("point size") << "<font color=\"clGreen\" size=\"10\">x</font>"
                                << "<font color=\"#008000\" style=\"font-size:10pt\">x</font>";
    QTest::newRow("bgr hex") << "<font color=\"$000080FF\">x</font>" << "<font color=\"#ff8000\">x</font>";
    QTest::newRow("date in angle brackets stays text") << "текст <01.02.2024 10:00:00>"
                                                        << "текст &lt;01.02.2024 10:00:00&gt;";
    QTest::newRow("line breaks") << "a\r\nb\nc" << "a<br>b<br>c";
    QTest::newRow("pictures and links pass") << "<img src=\"idx:44\"><a href=\"u5\">Иван</a>"
                                             << "<img src=\"idx:44\"><a href=\"u5\">Иван</a>";
}

void TestConsoleWindow::markup()
{
    QFETCH(QString, markup);
    QFETCH(QString, richText);
    QCOMPARE(Markup::toRichText(markup), richText);
}

void TestConsoleWindow::splashFollowsStartup()
{
    QTemporaryDir dir;
    SplashWindow splash;
    Session s(dir.path(), &splash);
    QVERIFY(s.started);
    // The engine's last loading stage, and never the final one before the window's forms exist.
    QCOMPARE(splash.stageText(), QStringLiteral("Загрузка игр..."));
    QCOMPARE(splash.progress(), 80);
}

void TestConsoleWindow::optionEditReachesEngine()
{
    QTemporaryDir dir;
    Session s(dir.path());
    s.window->show();
    s.window->showSubPage(QStringLiteral("settings.main"));
    auto *chat = s.window->findChild<QCheckBox *>(QStringLiteral("chChatEnabled"));
    auto *whiteList = s.window->findChild<QRadioButton *>(QStringLiteral("rbPROCESSFromWhiteList"));
    QVERIFY(chat && whiteList);
    QVERIFY(chat->isChecked());
    chat->click();
    whiteList->click();
    // The window keeps no copy: the engine's Settings.ini and its options change at once.
    QVERIFY(!s.engine.fileOptions().chatEnabled);
    QVERIFY(!s.engine.fileOptions().processFromAll);
    QCOMPARE(s.settings().value(QStringLiteral("Settings"), QStringLiteral("PROCESSFromAll")), QStringLiteral("0"));
    QCOMPARE(s.settings().value(QStringLiteral("Settings"), QStringLiteral("PROCESSFromWhiteList")), QStringLiteral("1"));
    // An option the engine keeps only while it runs.
    auto *caseCheck = s.window->findChild<QCheckBox *>(QStringLiteral("chCmdCaseSensitive"));
    QVERIFY(caseCheck);
    caseCheck->click();
    QVERIFY(s.engine.consoleOptions().commandCaseSensitive);
}

void TestConsoleWindow::saveAll_data()
{
    // A folder in the way of the file makes it impossible to write; the text names the file.
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("shown");
    QTest::newRow("written") << "" << "Настройки успешно сохранены!";
    QTest::newRow("settings file cannot be written")
        << "Settings.ini" << "Не удалось сохранить настройки!\r\n\r\nПричина:\r\n[EFCreateError] Не удалось записать файл ";
    QTest::newRow("list file cannot be written")
        << "Resources/VarList.txt"
        << "Не удалось сохранить настройки!\r\n\r\nПричина:\r\n[EFCreateError] Не удалось записать файл ";
}

void TestConsoleWindow::saveAll()
{
    QFETCH(QString, blocked);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    Session s(dir.path());
    const QString ini = QDir(dir.path()).filePath(QStringLiteral("Settings.ini"));
    QFile::remove(ini);
    if (!blocked.isEmpty()) {
        QFile::remove(QDir(dir.path()).filePath(blocked));
        QVERIFY(QDir(dir.path()).mkpath(blocked));
    }
    s.window->show();
    s.window->showSubPage(QStringLiteral("settings.setup"));
    auto *autoSave = s.window->findChild<QCheckBox *>(QStringLiteral("chAutoSaveSettings"));
    QVERIFY(autoSave);
    autoSave->click();
    QAction *save = s.menuEntry(QStringLiteral("miSaveAll"));
    QVERIFY(save);
    save->trigger();
    QVERIFY2(s.prompter.shown.value(0).startsWith(shown), qPrintable(s.prompter.shown.value(0)));
    if (!blocked.isEmpty()) {
        QVERIFY2(s.prompter.shown.value(0).endsWith(QFileInfo(blocked).fileName()),
                 qPrintable(s.prompter.shown.value(0)));
        return;
    }
    store::SettingsIni written;
    QVERIFY(written.load(ini));
    QVERIFY(!written.boolValue(QStringLiteral("Settings"), QStringLiteral("AutoSaveSettings")));
    // The list files go with it, not only at shutdown.
    QVERIFY(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("Resources/VarList.txt"))));
}

void TestConsoleWindow::fieldCommandEditor()
{
    QTemporaryDir dir;
    Session s(dir.path());
    s.window->show();
    s.window->showSubPage(QStringLiteral("commands.profileedit"));
    auto *editor = s.window->findChild<FieldCommandEditor *>();
    QVERIFY(editor);
    // A column chosen for the first time: the initial line, not available.
    editor->columns()->setCurrentText(QStringLiteral("Nick"));
    QCOMPARE(editor->word()->text(), QStringLiteral("!Nick"));
    QVERIFY(!editor->available()->isChecked());
    editor->columns()->setCurrentText(QStringLiteral("City"));
    editor->word()->setText(QStringLiteral("!город"));
    editor->available()->setChecked(true);
    QVERIFY(editor->save());
    QFile file(QDir(dir.path()).filePath(QStringLiteral("Resources/CustomCommands.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QStringLiteral("City=1=!город")), qPrintable(text));
    // Shown again, the page reads the file anew.
    editor->hide();
    editor->show();
    editor->columns()->setCurrentText(QStringLiteral("Nick"));
    editor->columns()->setCurrentText(QStringLiteral("City"));
    QCOMPARE(editor->word()->text(), QStringLiteral("!город"));
    QVERIFY(editor->available()->isChecked());
}

void TestConsoleWindow::placement_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("kept");
    QTest::newRow("on screen") << QRect(10, 20, 780, 560) << true;
    QTest::newRow("screen gone: centred") << QRect(-5000, -5000, 780, 560) << false;
}

void TestConsoleWindow::placement()
{
    QFETCH(QRect, stored);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    Session s(dir.path());
    const QString M = QStringLiteral("MainForm");
    s.settings().setValue(M, QStringLiteral("Left"), QString::number(stored.x()));
    s.settings().setValue(M, QStringLiteral("Top"), QString::number(stored.y()));
    s.settings().setValue(M, QStringLiteral("Width"), QString::number(stored.width()));
    s.settings().setValue(M, QStringLiteral("Height"), QString::number(stored.height()));
    s.window->restorePlacement();
    QCOMPARE(s.window->size(), stored.size());
    QCOMPARE(s.window->pos() == stored.topLeft(), kept);
    // The engine's save of Settings.ini takes the window's place with it.
    s.window->move(60, 50);
    QVERIFY(s.engine.configFile().save());
    QCOMPARE(s.settings().intValue(M, QStringLiteral("Left")), 60);
}

void TestConsoleWindow::groupChangeMessage_data()
{
    QTest::addColumn<bool>("notify");
    QTest::addColumn<bool>("sameGroup");
    QTest::addColumn<QString>("sent");
    QTest::newRow("switch on") << true << false << "Администратор изменил Вашу группу на \"Модераторы\"";
    QTest::newRow("switch off") << false << false << "";
    QTest::newRow("group unchanged") << true << true << "";
}

void TestConsoleWindow::groupChangeMessage()
{
    QFETCH(bool, notify);
    QFETCH(bool, sameGroup);
    QFETCH(QString, sent);
    QTemporaryDir dir;
    Session s(dir.path());
    engine::TestTransport transport;
    transport.setLoggedIn(true);
    s.engine.setDefaultClient(&transport);
    store::Table &groups = s.table(QStringLiteral("Groups"));
    QVERIFY(groups.append({{QStringLiteral("GName"), QStringLiteral("Модераторы")}, {QStringLiteral("canBan"), true}}));
    QVERIFY(s.table(QStringLiteral("Settings")).setValue(QStringLiteral("SendMsgChangeGroup"), notify));
    s.clearUsers();
    s.addUsers({1});
    store::Table &users = s.table(QStringLiteral("Users"));
    QVERIFY(users.first());
    QVERIFY(users.setValue(QStringLiteral("Group"), sameGroup ? QStringLiteral("Модераторы") : QStringLiteral("Пользователи")));
    const quint32 uin = quint32(users.integer(QStringLiteral("UIN")));
    UserEditor editor(s.context, users.currentRowId(), QStringLiteral("Редактирование данных пользователя"));
    QVERIFY(editor.applyGroupRights(QStringLiteral("Модераторы")));
    QVERIFY(users.first());
    QVERIFY(users.boolean(QStringLiteral("canBan")));
    const auto messages = transport.takeSent();
    if (sent.isEmpty()) {
        QVERIFY(messages.isEmpty());
    } else {
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first, uin);
        QCOMPARE(messages.first().second, sent);
    }
    s.engine.setDefaultClient(nullptr);
}

namespace {

const QString kRuleA = QStringLiteral("1=2¦Отправить необходимое количество сообщений¦200¦A¦1");
const QString kRuleB = QStringLiteral("2=3¦Набрать необходимое количество поинтов¦50¦B¦1");

QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\\r?\\n")));
    lines.removeAll(QString());
    return lines;
}

} // namespace

void TestConsoleWindow::autoGroupChangeRules_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("add from the fields") << "add"
                                         << QStringList{kRuleA, kRuleB,
                                                        "3=1¦Набрать необходимое количество рейтинга¦10¦C¦1"};
    QTest::newRow("change the selected") << "save"
                                         << QStringList{kRuleA, "2=3¦Набрать необходимое количество поинтов¦75¦B¦1"};
    QTest::newRow("delete the selected") << "delete" << QStringList{kRuleB};
    QTest::newRow("move down: order decides") << "down" << QStringList{kRuleB, kRuleA};
    QTest::newRow("switch a rule off in the list")
        << "uncheck" << QStringList{"1=2¦Отправить необходимое количество сообщений¦200¦A¦0", kRuleB};
    QTest::newRow("clear") << "clear" << QStringList{};
}

void TestConsoleWindow::autoGroupChangeRules()
{
    QFETCH(QString, action);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Services/AutoChangeGroupRules.dat"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Services")));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((kRuleA + QStringLiteral("\r\n") + kRuleB + QStringLiteral("\r\n")).toUtf8());
    }
    Session s(dir.path());
    s.window->show();
    QVERIFY(s.window->showSubPage(QStringLiteral("settings.autogroups")));
    auto *page = s.window->findChild<AutoGroupChangePage *>();
    QVERIFY(page);
    ListEditor *editor = page->rules();
    QCOMPARE(editor->list()->topLevelItemCount(), 2);
    // The list shows the groups by ID and name.
    QCOMPARE(editor->list()->topLevelItem(0)->text(1), QStringLiteral("2 (Администраторы)"));
    const auto field = [page](const char *name) { return page->findChild<QWidget *>(QLatin1String(name)); };
    auto *count = qobject_cast<QSpinBox *>(field("seCount"));
    QVERIFY(count);
    // Choosing a row fills the fields.
    editor->setCurrentRow(1);
    QCOMPARE(count->value(), 50);
    QCOMPARE(qobject_cast<QLineEdit *>(field("eMessage"))->text(), QStringLiteral("B"));

    if (action == QLatin1String("add")) {
        qobject_cast<QSpinBox *>(field("seOldGroup"))->setValue(3);
        qobject_cast<QSpinBox *>(field("seNewGroup"))->setValue(1);
        qobject_cast<QComboBox *>(field("cbCondition"))->setCurrentIndex(2);
        count->setValue(10);
        qobject_cast<QLineEdit *>(field("eMessage"))->setText(QStringLiteral("C"));
        editor->button(ListEditor::Add)->click();
    } else if (action == QLatin1String("save")) {
        count->setValue(75);
        editor->button(ListEditor::Save)->click();
    } else if (action == QLatin1String("delete")) {
        editor->setCurrentRow(0);
        editor->button(ListEditor::Delete)->click();
    } else if (action == QLatin1String("down")) {
        editor->setCurrentRow(0);
        editor->downButton()->click();
    } else if (action == QLatin1String("uncheck")) {
        editor->list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    } else if (action == QLatin1String("clear")) {
        editor->button(ListEditor::Clear)->click();
    }
    // The rules file is written after every change, and the engine's rules are the list shown.
    QCOMPARE(fileLines(path), lines);
    QCOMPARE(editor->list()->topLevelItemCount(), lines.size());
    auto *groups = s.features.groups;
    QCOMPARE(groups->rules().rules().size(), lines.size());
    QVERIFY(s.prompter.shown.isEmpty());
}

void TestConsoleWindow::autoGroupChangeSwitch_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("group");
    QTest::newRow("on: the rule moves the user") << true << "Администраторы";
    QTest::newRow("off: nothing moves") << false << "Пользователи";
}

void TestConsoleWindow::autoGroupChangeSwitch()
{
    QFETCH(bool, on);
    QFETCH(QString, group);
    QTemporaryDir dir;
    Session s(dir.path());
    s.clearUsers();
    s.addUsers({1});
    store::Table &users = s.table(QStringLiteral("Users"));
    QVERIFY(users.first());
    QVERIFY(users.setValue(QStringLiteral("Group"), QStringLiteral("Пользователи")));
    QVERIFY(users.setValue(QStringLiteral("MsgCount"), 300));
    const quint32 uin = quint32(users.integer(QStringLiteral("UIN")));
    s.window->show();
    s.window->showSubPage(QStringLiteral("settings.autogroups"));
    auto *page = s.window->findChild<AutoGroupChangePage *>();
    QVERIFY(page);
    // A fresh rule with the designed defaults: group 1 to group 2 at 200 messages.
    page->rules()->button(ListEditor::Add)->click();
    auto *use = page->findChild<QCheckBox *>(QStringLiteral("chUseAutoChangeGroup"));
    QVERIFY(use && use->isChecked());
    if (!on)
        use->click();
    auto *groups = s.features.groups;
    QCOMPARE(groups->applyAutoGroupRules(uin), on);
    QVERIFY(users.locate(QStringLiteral("UIN"), uin));
    QCOMPARE(users.text(QStringLiteral("Group")), group);
}

void TestConsoleWindow::connectionOptions()
{
    QTemporaryDir dir;
    Session s(dir.path());
    auto *pools = s.features.pools;
    QVERIFY(pools);
    s.window->show();
    QVERIFY(s.window->showSubPage(QStringLiteral("settings.connection")));
    auto *password = s.window->findChild<QLineEdit *>(QStringLiteral("eProxyPassword"));
    auto *type = s.window->findChild<QComboBox *>(QStringLiteral("ComboBox5"));
    auto *server = s.window->findChild<QLineEdit *>(QStringLiteral("Edit8"));
    QVERIFY(password && type && server);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // Without a proxy its fields wait; with one the login waits for "Аутентификация".
    QVERIFY(!password->isEnabled());
    type->setCurrentText(QStringLiteral("SOCKS5"));
    QCOMPARE(pools->options().proxyType, QStringLiteral("SOCKS5"));
    QVERIFY(!password->isEnabled());
    s.window->findChild<QCheckBox *>(QStringLiteral("chProxyAuth"))->click();
    QVERIFY(pools->options().proxyAuth);
    QVERIFY(password->isEnabled());
    QTest::keyClicks(password, QStringLiteral("s3cret"));
    QCOMPARE(pools->options().proxyPassword, QStringLiteral("s3cret"));
    server->clear();
    QTest::keyClicks(server, QStringLiteral("icq.example.net"));
    QCOMPARE(pools->options().server, QStringLiteral("icq.example.net"));
}

void TestConsoleWindow::icqStatusOptions_data()
{
    // Edits in order, "objectName=value" (a check box is clicked when its state differs), and the
    // pools' options they leave.
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("webAware");
    QTest::addColumn<bool>("autoChange");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("defStatus");
    QTest::addColumn<bool>("xStatus");
    QTest::newRow("designed values") << QStringList() << true << false << 30 << false << true;
    QTest::newRow("WebAware off") << QStringList{"chWebAware=0"} << false << false << 30 << false << true;
    QTest::newRow("switch on") << QStringList{"chUseAutoChangeStatus=1"} << true << true << 30 << false << true;
    QTest::newRow("interval changed while running")
        << QStringList{"chUseAutoChangeStatus=1", "seAutoChangeStatus=1"} << true << true << 1 << false << true;
    QTest::newRow("interval before the switch")
        << QStringList{"seAutoChangeStatus=120", "chUseAutoChangeStatus=1"} << true << true << 120 << false << true;
    QTest::newRow("switch off again")
        << QStringList{"chUseAutoChangeStatus=1", "seAutoChangeStatus=2", "chUseAutoChangeStatus=0"} << true << false
        << 2 << false << true;
    QTest::newRow("status only")
        << QStringList{"chChangeDefStatus=1", "chChangeXStatus=0", "chUseAutoChangeStatus=1", "seAutoChangeStatus=3"}
        << true << true << 3 << true << false;
    QTest::newRow("both") << QStringList{"chUseAutoChangeStatus=1", "seAutoChangeStatus=5", "chChangeDefStatus=1"}
                          << true << true << 5 << true << true;
}

void TestConsoleWindow::icqStatusOptions()
{
    QFETCH(QStringList, edits);
    QFETCH(bool, webAware);
    QFETCH(bool, autoChange);
    QFETCH(int, minutes);
    QFETCH(bool, defStatus);
    QFETCH(bool, xStatus);
    QTemporaryDir dir;
    FakePools fakes;
    Session s(dir.path(), nullptr, fakes.takeClock(), fakes.wiring());
    QVERIFY(s.started);
    FakePools::addPool(s);
    auto *pools = s.features.pools;
    s.window->show();
    QVERIFY(s.window->showSubPage(QStringLiteral("settings.icq")));
    for (const QString &edit : std::as_const(edits)) {
        const QString name = edit.section(u'=', 0, 0);
        const int value = edit.section(u'=', 1).toInt();
        QWidget *control = s.window->page(QStringLiteral("settings.icq"))->findChild<QWidget *>(name);
        QVERIFY2(control && control->isEnabled(), qPrintable(name));
        if (auto *check = qobject_cast<QCheckBox *>(control)) {
            if (check->isChecked() != bool(value))
                check->click();
        } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
            spin->selectAll();
            QTest::keyClicks(spin, QString::number(value));
            QTest::keyClick(spin, Qt::Key_Enter);
        } else {
            QFAIL(qPrintable(name));
        }
    }
    auto *interval = s.window->findChild<QSpinBox *>(QStringLiteral("seAutoChangeStatus"));
    QVERIFY(interval);
    QCOMPARE(interval->minimum(), 1);
    QCOMPARE(interval->maximum(), 120);
    const pools::PoolOptions &o = pools->options();
    QCOMPARE(o.webAware, webAware);
    QCOMPARE(o.autoChangeStatus, autoChange);
    QCOMPARE(o.autoChangeMinutes, minutes);
    QCOMPARE(o.changeDefStatus, defStatus);
    QCOMPARE(o.changeXStatus, xStatus);

    // WebAware goes with the next login.
    QVERIFY(pools->connectAction());
    FakeIcqClient *client = fakes.client(s);
    QVERIFY(client && client->loggedIn());
    QCOMPARE(client->logins.size(), 1);
    QCOMPARE(client->logins.first().statusCode & (pools::StatusTable::kWebAwareOn | pools::StatusTable::kWebAwareOff),
             webAware ? pools::StatusTable::kWebAwareOn : pools::StatusTable::kWebAwareOff);

    // The timer runs with the interval last set, counted from the edits.
    QCOMPARE(pools->autoStatus().isRunning(), autoChange);
    const QString statusLine = QStringLiteral("Автосмена статуса на \"");
    const QString xStatusLine = QStringLiteral("Автосмена X-статуса на \"");
    fakes.clock->advance(qint64(minutes) * 60 * 1000 - 1);
    QCOMPARE(loggedLines(s.engine, statusLine) + loggedLines(s.engine, xStatusLine), 0);
    fakes.clock->advance(1);
    QCOMPARE(loggedLines(s.engine, statusLine), autoChange && defStatus ? 1 : 0);
    QCOMPARE(loggedLines(s.engine, xStatusLine), autoChange && xStatus ? 1 : 0);
    fakes.clock->advance(121 * 60 * 1000);
    if (!autoChange)
        QCOMPARE(loggedLines(s.engine, statusLine) + loggedLines(s.engine, xStatusLine), 0);
}

void TestConsoleWindow::connectAtStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("fault"); // what keeps the self-check from passing, empty for nothing
    QTest::addColumn<bool>("connects");
    QTest::newRow("1, check passes") << QStringList{"mervok", "1"} << "" << true;
    QTest::newRow("no argument") << QStringList{"mervok"} << "" << false;
    QTest::newRow("another argument") << QStringList{"mervok", "2"} << "" << false;
    QTest::newRow("1, command words start alike") << QStringList{"mervok", "1"} << "commands" << false;
    QTest::newRow("1, no rooms") << QStringList{"mervok", "1"} << "rooms" << false;
    QTest::newRow("1, no pool") << QStringList{"mervok", "1"} << "pools" << false;
}

void TestConsoleWindow::connectAtStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, fault);
    QFETCH(bool, connects);
    QTemporaryDir dir;
    FakePools fakes;
    Session s(dir.path(), nullptr, fakes.takeClock(), fakes.wiring());
    QVERIFY(s.started);
    FakePools::addPool(s);
    QVERIFY(addCompleteUser(s.table(QStringLiteral("Users")), s.table(QStringLiteral("Users")).recordCount() + 1));
    s.users()->model()->refresh();
    auto *pools = s.features.pools;
    auto *diagnostics = s.features.diagnostics;
    QVERIFY(pools && diagnostics);
    QVERIFY2(diagnostics->runSelfCheck() == 0, qPrintable(diagnostics->errorList().lines().join(u'\n')));

    if (fault == u"commands") {
        QVERIFY(s.table(QStringLiteral("Commands")).setValue(QStringLiteral("help"), QStringLiteral("!a")));
        QVERIFY(s.table(QStringLiteral("Commands")).setValue(QStringLiteral("registration"), QStringLiteral("!ab")));
    } else if (fault == u"rooms") {
        store::Table &rooms = s.table(QStringLiteral("Rooms"));
        while (rooms.recordCount() > 0 && rooms.first())
            rooms.remove();
    } else if (fault == u"pools") {
        while (pools->poolCount() > 0)
            QVERIFY(pools->deletePool(pools->row(0).uin));
    }

    QSignalSpy requested(diagnostics, &diagnostics::DiagnosticsService::connectRequested);
    s.view.connectAtStartWhenShown(*s.window, arguments);
    // Nothing happens before the window is there.
    QCOMPARE(requested.count(), 0);
    s.window->show();
    QCOMPARE(requested.count(), connects ? 1 : 0);
    FakeIcqClient *client = fakes.client(s);
    QCOMPARE(client ? int(client->logins.size()) : 0, connects ? 1 : 0);
    QCOMPARE(pools->anyOnline(), connects);
    QCOMPARE(loggedLines(s.engine, QString::number(FakePools::kPool) + QStringLiteral(": Подключение...")),
             connects ? 1 : 0);

    // Shown again (after the tray or minimising): no second start.
    s.window->hide();
    if (connects)
        pools->disconnectAction();
    s.window->show();
    QCOMPARE(requested.count(), connects ? 1 : 0);
    QCOMPARE(client ? int(client->logins.size()) : 0, connects ? 1 : 0);
}

void TestConsoleWindow::fileOptionPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("partnerKey"); // the other button of a radio pair, empty for none
    QTest::newRow("black list: ignore") << "settings.blacklist" << "rbBLIgnore" << "BlackList" << "BLIgnore"
                                        << "BLSendMsg";
    QTest::newRow("logs: pack by time") << "settings.logs" << "rbLogCustomTime" << "Settings" << "LogCustomTime"
                                        << "LogCustomEvents";
    QTest::newRow("delivery: interval mode") << "settings.delivery" << "rbMsgIntervalMode" << "Settings"
                                             << "MsgIntervalMode" << "MsgCountMode";
    QTest::newRow("delivery: blocks") << "settings.delivery" << "chCutMsgToBlocks" << "Settings" << "CutMsgToBlocks"
                                      << "";
    QTest::newRow("main: incoming queue") << "settings.main" << "chUseInboxMsgList" << "Settings"
                                          << "UseInboxMsgList" << "";
    QTest::newRow("setup: keep rooms") << "settings.setup" << "chSaveLastUserRoom" << "Settings"
                                       << "SaveLastUserRoom" << "";
}

void TestConsoleWindow::fileOptionPages()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, partnerKey);
    QTemporaryDir dir;
    Session s(dir.path());
    s.window->show();
    QVERIFY(s.window->showSubPage(page));
    auto *button = s.window->findChild<QAbstractButton *>(control);
    QVERIFY(button);
    // Every one of these starts off.
    QVERIFY(!button->isChecked());
    button->click();
    QCOMPARE(s.settings().value(section, key), QStringLiteral("1"));
    if (!partnerKey.isEmpty())
        QCOMPARE(s.settings().value(section, partnerKey), QStringLiteral("0"));
    // Stored by the explicit save like every option of the file.
    s.menuEntry(QStringLiteral("miSaveAll"))->trigger();
    store::SettingsIni written;
    QVERIFY(written.load(QDir(dir.path()).filePath(QStringLiteral("Settings.ini"))));
    QVERIFY(written.boolValue(section, key));
}

void TestConsoleWindow::tabOrder_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("group rules: switches, list, fields, buttons")
        << "settings.autogroups"
        << QStringList{"chUseAutoChangeGroup", "chSendMsgChangeGroup", "lvAutoChangeGroup", "seOldGroup",
                       "seNewGroup",           "cbCondition",          "seCount",           "eMessage",
                       "chRuleEnabled",        "lvAutoChangeGroupbtnAdd"};
    QTest::newRow("connection: top to bottom, disabled proxy fields skipped")
        << "settings.connection"
        << QStringList{"Edit8", "SpinEdit4", "SpinEdit3", "chReconnect", "chReconnectOnError", "eReconnectCount",
                       "CheckBox16", "ComboBox5"};
}

void TestConsoleWindow::tabOrder()
{
    QFETCH(QString, page);
    QFETCH(QStringList, order);
    QTemporaryDir dir;
    Session s(dir.path());
    s.window->show();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QVERIFY(s.window->showSubPage(page));
    auto *first = s.window->findChild<QWidget *>(order.first());
    QVERIFY(first);
    first->setFocus(Qt::TabFocusReason);
    QStringList seen{QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()};
    while (seen.size() < order.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *w = QApplication::focusWidget();
        seen << (w ? w->objectName() : QString());
    }
    QCOMPARE(seen, order);
}

QTEST_MAIN(TestConsoleWindow)
#include "tst_consolewindow.moc"

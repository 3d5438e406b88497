// The pool views of the window and its tray, driven offscreen on a real database: pools made in
// the list reach the pool manager and the pool file, the status window talks to fake clients, the
// error list's repair dialog stores what it fixes, and the check tells its result in a balloon.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "bot/store/database.h"
#include "bot/commands/commandservice.h"
#include "bot/console/views/miniwindow.h"
#include "bot/console/views/owndetailspage.h"
#include "bot/console/views/pooleditor.h"
#include "bot/console/views/poollistpage.h"
#include "bot/console/views/pooltoolbar.h"
#include "bot/console/views/repairwindow.h"
#include "bot/console/views/statuswindow.h"
#include "bot/console/views/trayicon.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/statistics.h"
#include "bot/pools/owndetails.h"
#include "bot/pools/poollistmodel.h"
#include "bot/pools/poolmanager.h"
#include "bot/pools/statustable.h"
#include "bot/store/table.h"
#include "bot/groups/groupservice.h"
#include "pools/fakeicqclient.h"
#include "support/datafolders.h"
#include "support/windowfixture.h"

using namespace mervok;
using namespace mervok::console;

namespace {

// A running bot with its window whose pools have fake clients that go online when they log in.
struct Session : WindowParts
{
    explicit Session(const QString &dir)
        : engine(dir, std::make_unique<engine::FakeClock>(QDateTime(QDate(2024, 3, 8), QTime(9, 30))))
    {
        ConsoleServices services;
        services.commands = engine.addService(std::make_unique<commands::CommandService>(engine));
        diagnostics = engine.addService(std::make_unique<diagnostics::DiagnosticsService>(engine));
        services.groups = engine.addService(std::make_unique<groups::GroupService>());
        pools = engine.addService(std::make_unique<pools::PoolManager>(engine, [this](QObject *parent) {
            auto *c = new FakeIcqClient(parent);
            c->onLogin = [](FakeIcqClient &client) { client.goOnline(); };
            return static_cast<icq::IcqClient *>(c);
        }));
        pools->useDiagnostics(*diagnostics);
        services.diagnostics = diagnostics;
        services.pools = pools;
        QString why;
        started = engine.start(&why);
        if (!started)
            QTest::qFail(qPrintable(QStringLiteral("the engine did not start: ") + why), __FILE__, __LINE__);
        pools->setSelfCheck([] { return true; });
        view = std::make_unique<EngineView>(engine, services);
        build(*view);
        context.dataDir = dir;
        show();
    }
    ~Session()
    {
        window.reset();
        engine.shutdown();
    }
    FakeIcqClient *fake(quint32 uin) { return qobject_cast<FakeIcqClient *>(pools->client(uin)); }
    QAction *menuEntry(const QString &id) { return window->findChild<QAction *>(id); }

    engine::Engine engine;
    diagnostics::DiagnosticsService *diagnostics = nullptr;
    pools::PoolManager *pools = nullptr;
    std::unique_ptr<EngineView> view;
    bool started = false;
};

// Runs work on the next modal dialog of type T once it is shown.
template<class T>
void onDialog(std::function<void(T &)> work)
{
    QTimer::singleShot(0, [work] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget()))
            work(*d);
    });
}

QByteArray fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPoolViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_folders.isValid()); }

    void poolEditorInTheList_data();
    void poolEditorInTheList();
    void passwordIsNeverShown();
    void connectAndDisconnectOnePool();
    void statusWindowOk_data();
    void statusWindowOk();
    void statusWindowOfflineConnects();
    void ownDetailsFillOnlyFromTheOwnUin();
    void ownDetailsWithoutPools();
    void repairDialogStoresTheCommand();
    void checkActionTellsItsBalloon();
    void miniWindowAndTray();

private:
    DataFolders m_folders;
};

void TestPoolViews::poolEditorInTheList_data()
{
    QTest::addColumn<QString>("uin");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("message");

    QTest::newRow("new pool") << "700100200" << "se=cret" << 30 << true << QString();
    QTest::newRow("UIN already a pool") << "1234567" << "x" << 25 << false << "Пул с таким UIN-ом уже создан.";
    QTest::newRow("empty password") << "700100300" << "" << 25 << false << "Необходимо заполнить все поля";
}

void TestPoolViews::poolEditorInTheList()
{
    QFETCH(QString, uin);
    QFETCH(QString, password);
    QFETCH(int, limit);
    QFETCH(bool, added);
    QFETCH(QString, message);

    Session s(m_folders.fresh());
    QVERIFY(s.started);
    auto *page = s.page<PoolListPage>(QStringLiteral("settings.pools"));
    QVERIFY(page);
    const int before = s.pools->poolCount();
    QString problem;
    onDialog<PoolEditor>([&](PoolEditor &editor) {
        QCOMPARE(editor.passwordEdit()->echoMode(), QLineEdit::Password);
        editor.uinEdit()->setText(uin);
        editor.passwordEdit()->setText(password);
        editor.limitEdit()->setValue(limit);
        QTest::mouseClick(editor.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        if (editor.isVisible()) {
            problem = editor.findChild<QLabel *>(QStringLiteral("lPoolProblem"))->text();
            editor.reject();
        }
    });
    page->actions()->findChild<QAction *>(QStringLiteral("aPoolAdd"))->trigger();

    QCOMPARE(s.pools->poolCount(), before + (added ? 1 : 0));
    const QByteArray file = fileText(s.pools->poolFilePath());
    if (added) {
        QVERIFY(s.pools->hasPool(uin.toUInt()));
        QCOMPARE(s.pools->row(s.pools->indexOf(uin.toUInt())).limit, limit);
        QVERIFY2(file.contains((uin + u'=' + password + QChar(0xA6) + QString::number(limit)).toUtf8()), file);
        QCOMPARE(page->list()->model()->rowCount(), before + 1);
        QCOMPARE(page->selectedUin(), uin.toUInt());
        QVERIFY(page->poolToolBar()->action(uin.toUInt()));
    } else {
        QVERIFY(!file.contains(uin.toUtf8() + "=" + password.toUtf8() + "\xC2\xA6"));
        QVERIFY2(s.prompter.shown.contains(message) || problem == message,
                 qPrintable(s.prompter.shown.join(u'|') + u'|' + problem));
    }
}

void TestPoolViews::passwordIsNeverShown()
{
    Session s(m_folders.fresh());
    s.pools->addPool(700100200, QStringLiteral("TopSecret42"), 25);
    auto *page = s.page<PoolListPage>(QStringLiteral("settings.pools"));
    const QAbstractItemModel *m = page->list()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::EditRole), int(Qt::StatusTipRole)})
                QVERIFY(!m->index(r, c).data(role).toString().contains(QStringLiteral("TopSecret42")));
    for (QAction *a : page->poolToolBar()->actions())
        QVERIFY(!a->text().contains(QStringLiteral("TopSecret42")) && !a->toolTip().contains(QStringLiteral("TopSecret42")));
}

void TestPoolViews::connectAndDisconnectOnePool()
{
    Session s(m_folders.fresh());
    s.pools->addPool(700100200, QStringLiteral("pw"), 25);
    auto *page = s.page<PoolListPage>(QStringLiteral("settings.pools"));
    const int row = s.pools->indexOf(700100200);
    page->list()->selectRow(row);
    const QModelIndex uinCell = page->list()->model()->index(row, pools::PoolListModel::UinColumn);
    QCOMPARE(uinCell.data(pools::PoolListModel::PictureRole).toInt(), pools::PoolManager::kPictureCreated);

    QAction *toggle = page->actions()->findChild<QAction *>(QStringLiteral("aPoolToggle"));
    QCOMPARE(toggle->text(), QStringLiteral("Подключить"));
    toggle->trigger();
    QCOMPARE(s.fake(700100200)->logins.size(), 1);
    QCOMPARE(uinCell.data(pools::PoolListModel::PictureRole).toInt(), pools::PoolManager::kPictureOnline);
    QCOMPARE(toggle->text(), QStringLiteral("Отключить"));
    QCOMPARE(s.fake(1234567)->logins.size(), 0); // only the chosen pool

    // The pool toolbar's button of the online pool disconnects it.
    page->poolToolBar()->action(700100200)->trigger();
    QCOMPARE(s.fake(700100200)->disconnects, 1);
    QCOMPARE(uinCell.data(pools::PoolListModel::PictureRole).toInt(), pools::PoolManager::kPictureOffline);
    QCOMPARE(toggle->text(), QStringLiteral("Подключить"));
}

void TestPoolViews::statusWindowOk_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("xStatus");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("textEnabled");

    QTest::newRow("busy without X-status") << 9 << 0 << "" << false;
    QTest::newRow("at home with coffee") << 4 << 10 << "Варю кофе" << true;
    QTest::newRow("free for chat, music") << 1 << 11 << "" << true;
}

void TestPoolViews::statusWindowOk()
{
    QFETCH(int, status);
    QFETCH(int, xStatus);
    QFETCH(QString, text);
    QFETCH(bool, textEnabled);

    const QString dir = m_folders.fresh();
    {
    Session s(dir);
    // The default pool has no password, and a pool without one is not connected.
    QVERIFY(s.pools->editPool(1234567, 1234567, QStringLiteral("secret"), 25));
    s.pools->connectOne(1234567, 0, false);
    QVERIFY(s.pools->anyOnline());
    StatusWindow w(*s.pools, s.window.get());
    QVERIFY(w.disconnectButton()->isVisibleTo(&w));
    w.statusBox()->setCurrentIndex(status);
    w.xStatusBox()->setCurrentIndex(xStatus);
    QCOMPARE(w.xStatusText()->isEnabled(), textEnabled);
    w.xStatusText()->setText(text);
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("bOK")), Qt::LeftButton);

    FakeIcqClient *c = s.fake(1234567);
    QCOMPARE(c->status(), pools::StatusTable::statusCodeOf(status));
    QCOMPARE(c->xStatus(), xStatus);
    QCOMPARE(c->moods.last(), qMakePair(xStatus, text));
    QVERIFY(s.window->windowTitle().endsWith(u'[' + pools::StatusTable::statusCaption(status) + u']')
            || s.pools->title().endsWith(u'[' + pools::StatusTable::statusCaption(status) + u']'));

    }
    // The choice is kept for the next run in Options.ini.
    pools::StatusChoice stored;
    stored.load(QDir(dir).filePath(pools::StatusChoice::relativePath()));
    QCOMPARE(stored.status, status);
    QCOMPARE(stored.xStatus, xStatus);
}

void TestPoolViews::statusWindowOfflineConnects()
{
    Session s(m_folders.fresh());
    QVERIFY(s.pools->editPool(1234567, 1234567, QStringLiteral("secret"), 25));
    StatusWindow w(*s.pools, s.window.get());
    QVERIFY(!w.disconnectButton()->isVisibleTo(&w));
    w.statusBox()->setCurrentIndex(7);
    w.birthday()->setChecked(true);
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("bOK")), Qt::LeftButton);
    FakeIcqClient *c = s.fake(1234567);
    QCOMPARE(c->logins.size(), 1);
    QVERIFY(c->logins.first().birthday);
    QCOMPARE(c->logins.first().statusCode & 0xFFFF, pools::StatusTable::statusCodeOf(7) & 0xFFFF);
    QVERIFY(w.disconnectButton()->isVisibleTo(&w));
}

void TestPoolViews::ownDetailsFillOnlyFromTheOwnUin()
{
    Session s(m_folders.fresh());
    QVERIFY(s.pools->editPool(1234567, 1234567, QStringLiteral("secret"), 25));
    s.pools->connectOne(1234567, 0, false);
    auto *page = s.page<OwnDetailsPage>(QStringLiteral("settings.owndetails"));
    QVERIFY(page);
    QCOMPARE(page->poolBox()->currentText(), QStringLiteral("1234567"));
    page->request();
    FakeIcqClient *c = s.fake(1234567);
    QCOMPARE(c->infoRequests, QList<quint32>{1234567});
    icq::GeneralInfo other;
    other.nickName = QStringLiteral("Чужой");
    emit c->userGeneralInfo(555, other);
    QCOMPARE(page->field(QStringLiteral("eNickName"))->text(), QString());
    icq::GeneralInfo own;
    own.nickName = QStringLiteral("Бот Вася");
    own.city = QStringLiteral("Самара");
    emit c->userGeneralInfo(1234567, own);
    QCOMPARE(page->field(QStringLiteral("eNickName"))->text(), QStringLiteral("Бот Вася"));

    page->field(QStringLiteral("eCity"))->setText(QStringLiteral("Тольятти"));
    page->save();
    QCOMPARE(c->general.city, QStringLiteral("Тольятти"));
    QCOMPARE(c->general.nickName, QStringLiteral("Бот Вася"));
    QCOMPARE(page->statusLabel()->text(), QStringLiteral("Информация сохранена"));
}

void TestPoolViews::ownDetailsWithoutPools()
{
    Session s(m_folders.fresh());
    auto *page = s.page<OwnDetailsPage>(QStringLiteral("settings.owndetails"));
    s.pools->deletePool(1234567);
    auto *noPool = page->findChild<QLabel *>(QStringLiteral("lNoPool"));
    QVERIFY(noPool->isVisible());
    QCOMPARE(noPool->text(), pools::OwnDetails::noPoolText());

    // Its link opens the pool editor; the new pool takes the page back.
    onDialog<PoolEditor>([](PoolEditor &editor) {
        editor.uinEdit()->setText(QStringLiteral("700100500"));
        editor.passwordEdit()->setText(QStringLiteral("pw"));
        QVERIFY(editor.apply());
        editor.accept();
    });
    emit noPool->linkActivated(QStringLiteral("CreatePool"));
    QVERIFY(s.pools->hasPool(700100500));
    QVERIFY(!noPool->isVisible());
    QCOMPARE(page->poolBox()->currentText(), QStringLiteral("700100500"));
}

void TestPoolViews::repairDialogStoresTheCommand()
{
    Session s(m_folders.fresh());
    store::Table *commands = s.engine.database().table(QStringLiteral("Commands"));
    QVERIFY(commands && !commands->columns().isEmpty());
    const QString field = commands->columns().last().name;
    const QString href = QStringLiteral("ec") + field;
    s.diagnostics->errorList().addError(2, QStringLiteral("Пустая команда <b>") + field + QStringLiteral("</b>   <a href=\"")
                                               + href + QStringLiteral("\">[Исправить]</a>"));
    const int lines = s.diagnostics->errorList().lineCount();
    onDialog<RepairWindow>([&](RepairWindow &w) {
        QCOMPARE(w.fields().size(), 1);
        w.fields().first()->setText(QStringLiteral("!починено"));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("bRepair")), Qt::LeftButton);
    });
    QVERIFY(s.diagnostics->repair(href));
    QCOMPARE(commands->text(field), QStringLiteral("!починено"));
    QCOMPARE(s.diagnostics->errorList().lineCount(), lines - 1);
    QCOMPARE(s.diagnostics->errorList().rowOfLink(href), -1);
}

void TestPoolViews::checkActionTellsItsBalloon()
{
    Session s(m_folders.fresh());
    s.menuEntry(QStringLiteral("miCheckErrors"))->trigger();
    TrayIcon *tray = TrayIcon::of(s.context);
    QCOMPARE(tray->lastBalloonTitle(), QStringLiteral("Проверка"));
    const int lines = s.diagnostics->errorList().lineCount();
    const QString text = tray->lastBalloonText();
    if (lines == 0)
        QCOMPARE(text, QStringLiteral("Ошибок и конфликтов не обнаружено. Бот готов для запуска."));
    else
        QVERIFY2(text.startsWith(QStringLiteral("Запуск бота невозможен. Обнаружено")) && text.endsWith(QString::number(lines)),
                 qPrintable(text));
}

void TestPoolViews::miniWindowAndTray()
{
    Session s(m_folders.fresh());
    QAction *mini = s.menuEntry(QStringLiteral("miMiniWindow"));
    QVERIFY(mini && mini->isCheckable());
    mini->trigger();
    TrayIcon *tray = TrayIcon::of(s.context);
    MiniWindow *w = tray->miniWindow();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Статистика"));
    s.engine.statistics().addChatLineIn();
    s.engine.statistics().addNewUser();
    s.engine.statistics().redraw();
    QCOMPARE(w->valueText(QStringLiteral("lbMiniChat")), QStringLiteral("1"));
    QCOMPARE(w->valueText(QStringLiteral("lbMiniNewUsers")), QStringLiteral("1"));

    s.menuEntry(QStringLiteral("miTray"))->trigger();
    QVERIFY(!s.window->isVisible());
    QVERIFY(w->isVisible());
    tray->restoreWindow();
    QVERIFY(s.window->isVisible());

    // Its close button unchecks the entry.
    w->close();
    QVERIFY(!mini->isChecked());
}

QTEST_MAIN(TestPoolViews)
#include "tst_poolviews.moc"

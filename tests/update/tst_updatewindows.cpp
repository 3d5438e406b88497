// The update check in the real administration window, rendered offscreen, against a loopback
// HTTP server: the settings page and the menu entry, the manual check's answers, the corner
// notice and its links, the update window's pages, progress, cancel and outcomes, the news line
// in the header with its 30-minute refresh on the engine clock, and the greeting after "-upd".

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "bot/app/wiring.h"
#include "bot/console/markupview.h"
#include "bot/console/optionstore.h"
#include "bot/console/update/updatecontroller.h"
#include "bot/console/update/updatenotice.h"
#include "bot/console/update/updatepage.h"
#include "bot/console/update/updatewindow.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/update/updatechecker.h"
#include "bot/update/updateinstaller.h"
#include "http/httptestserver.h"
#include "support/windowfixture.h"
#include "testkeys.h"

using namespace mervok;
using namespace mervok::console;
using mervok::tests::HttpTestServer;

namespace {

QByteArray versionFile(int build, const QString &programUrl)
{
    return "Mervok Update\r\n" + QByteArray::number(build) + "\r\n1.4 Сборка " + QByteArray::number(build) +
           "\r\nhttps://example.org/download\r\n" + programUrl.toUtf8() + "\r\n";
}

// A running bot on a fake clock with its window, Settings.ini pointing at the test server.
struct Session : WindowParts
{
    Session(const QString &dir, HttpTestServer &server, bool withAddresses = true)
        : engine(dir, takeClock()), features(app::wireFeatures(engine)), view(engine, features.console())
    {
        engine.start();
        view.attach(context);
        context.prompter = &prompter;
        if (withAddresses) {
            setOption(QStringLiteral("VersionURL"), server.url(QStringLiteral("/version.txt")));
            setOption(QStringLiteral("BetaVersionURL"), server.url(QStringLiteral("/beta.txt")));
            setOption(QStringLiteral("HistoryURL"), server.url(QStringLiteral("/history.txt")));
            setOption(QStringLiteral("NewsURL"), server.url(QStringLiteral("/news.txt")));
        }
        registerConsolePages(pages, menu);
        window = std::make_unique<MainWindow>(context, pages, menu);
        context.window = window.get();
        controller = UpdateController::of(context);
        controller->installer().setLauncher([this](const QString &script) {
            launched << script;
            return true;
        });
        controller->openWebLink = [this](const QUrl &url) { opened << url; };
    }
    ~Session()
    {
        window.reset();
        engine.shutdown();
    }
    std::unique_ptr<engine::Clock> takeClock()
    {
        auto c = std::make_unique<engine::FakeClock>();
        clock = c.get();
        return c;
    }
    void setOption(const QString &key, const QString &value)
    {
        context.options->setOption(QStringLiteral("Update"), key, value);
    }
    QAction *menuEntry(const QString &name) const { return window->mainMenu()->findChild<QAction *>(name); }
    void checkFromMenu()
    {
        QSignalSpy finished(&controller->checker(), &update::UpdateChecker::checkFinished);
        menuEntry(QStringLiteral("miCheckUpdates"))->trigger();
        QVERIFY(finished.count() > 0 || finished.wait(5000));
    }

    engine::FakeClock *clock = nullptr;
    engine::Engine engine;
    app::Features features;
    EngineView view;
    UpdateController *controller = nullptr;
    QStringList launched;
    QList<QUrl> opened;
};

} // namespace

class TestUpdateWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void settingsPageAndMenu();
    void manualCheckAnswers_data();
    void manualCheckAnswers();
    void nothingFetchedWithoutAddresses();
    void noticeAndItsLinks();
    void updateWindowPagesAndHistory();
    void cancelHalfWayClosesTheWindow();
    void downloadOutcomes_data();
    void downloadOutcomes();
    void newsLineInTheHeader();
    void greetingAfterAnUpdate_data();
    void greetingAfterAnUpdate();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<HttpTestServer> m_server;
    int m_n = 0;
    QString freshDir() { return m_dir.filePath(QString::number(++m_n)); }
};

void TestUpdateWindows::init()
{
    m_server = std::make_unique<HttpTestServer>();
    QVERIFY(m_server->listen());
}

void TestUpdateWindows::settingsPageAndMenu()
{
    Session s(freshDir(), *m_server, false);
    QVERIFY(s.menuEntry(QStringLiteral("miCheckUpdates")));
    QCOMPARE(s.menuEntry(QStringLiteral("miCheckUpdates"))->text(), QStringLiteral("Проверить обновления"));
    auto *page = s.page<UpdatePage>(QStringLiteral("settings.updates"));
    QVERIFY(page);
    // Designed starting values, for this run only.
    QVERIFY(page->checkAtStart()->isChecked());
    QVERIFY(!page->beta()->isChecked());
    QVERIFY(page->sound()->isChecked());
    page->beta()->setChecked(true);
    QVERIFY(s.controller->beta());
    page->checkAtStart()->setChecked(false);
    QVERIFY(!s.controller->checkAtStart);

    // The addresses are Settings.ini keys, empty by default.
    auto *version = page->findChild<QLineEdit *>(QStringLiteral("eVersionURL"));
    QVERIFY(version);
    QVERIFY(version->text().isEmpty());
    version->setText(QStringLiteral("https://updates.example.org/version.txt"));
    emit version->textEdited(version->text());
    QCOMPARE(s.context.options->option(QStringLiteral("Update"), QStringLiteral("VersionURL")).toString(),
             QStringLiteral("https://updates.example.org/version.txt"));
    QVERIFY(page->findChild<QLineEdit *>(QStringLiteral("ePublicKey")));
}

void TestUpdateWindows::manualCheckAnswers_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no newer build") << versionFile(752, QString()) << "Обновления не доступны. Вы используете последнюю версию.";
    QTest::newRow("wrong first line") << QByteArray("Mervok\r\n999\r\n") << "Ошибка обновления";
}

void TestUpdateWindows::manualCheckAnswers()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    m_server->setBody(QStringLiteral("/version.txt"), file);
    Session s(freshDir(), *m_server);
    s.checkFromMenu();
    QCOMPARE(s.prompter.shown, QStringList{shown});
    QVERIFY(!s.controller->notice()->isVisible());
}

void TestUpdateWindows::nothingFetchedWithoutAddresses()
{
    Session s(freshDir(), *m_server, false);
    s.show();
    s.checkFromMenu();
    QVERIFY(s.prompter.shown.isEmpty());
    QVERIFY(!s.controller->header()->isVisible());
    QCOMPARE(m_server->requests(QStringLiteral("/version.txt")) + m_server->requests(QStringLiteral("/news.txt")), 0);
}

void TestUpdateWindows::noticeAndItsLinks()
{
    m_server->setBody(QStringLiteral("/version.txt"), versionFile(753, m_server->url(QStringLiteral("/Update.exe"))));
    Session s(freshDir(), *m_server);
    s.controller->checkAtStart = true;
    s.show(); // the first showing runs the silent check
    UpdateNotice *notice = s.controller->notice();
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 5000);
    QVERIFY(notice->markup().contains(QStringLiteral("Доступно обновление!")));
    QVERIFY(notice->view()->toPlainText().contains(QStringLiteral("Новая версия: 1.4 Сборка 753")));
    // In the bottom right corner of the screen.
    const QRect area = s.window->screen()->availableGeometry();
    QVERIFY(notice->frameGeometry().right() <= area.right());
    QVERIFY(notice->frameGeometry().bottom() <= area.bottom());
    QVERIFY(notice->frameGeometry().left() > area.center().x());
    QVERIFY(notice->frameGeometry().top() > area.center().y());

    notice->activateLink(QStringLiteral("https://example.org/download"));
    notice->activateLink(QStringLiteral("javascript:alert(1)"));
    notice->activateLink(QStringLiteral("ec"));
    QCOMPARE(s.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/download"))});
    QVERIFY(!s.controller->updateWindow());
    notice->activateLink(QStringLiteral("showwindow"));
    QVERIFY(s.controller->updateWindow());
    QVERIFY(s.controller->updateWindow()->isModal());
    QVERIFY(!notice->isVisible());
}

void TestUpdateWindows::updateWindowPagesAndHistory()
{
    m_server->setBody(QStringLiteral("/version.txt"), versionFile(753, m_server->url(QStringLiteral("/Update.exe"))));
    m_server->setBody(QStringLiteral("/history.txt"), QStringLiteral("Сборка 753\r\n- быстрее").toUtf8());
    Session s(freshDir(), *m_server);
    s.show();
    s.checkFromMenu();
    UpdateWindow *w = s.controller->openUpdateWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Обновление программы"));
    QCOMPARE(w->caption()->text(), QStringLiteral("  Доступна новая версия"));
    QCOMPARE(w->availableVersion()->text(), QStringLiteral("1.4 Сборка 753"));
    QVERIFY(w->findChild<QLabel *>(QStringLiteral("lbCurrentVersion"))->text() == u"1.3 Beta 6 Сборка 752");
    QTRY_COMPARE_WITH_TIMEOUT(w->history()->toPlainText(), QStringLiteral("Сборка 753\n- быстрее"), 5000);
    QVERIFY(w->history()->isReadOnly());
    QCOMPARE(w->pages()->currentIndex(), 0);
    w->findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
    QTRY_VERIFY(!s.controller->updateWindow());

    // A history that cannot be fetched says so; the update can still be downloaded.
    m_server->remove(QStringLiteral("/history.txt"));
    w = s.controller->openUpdateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(w->history()->toPlainText(), QStringLiteral("Список изменений недоступен."), 5000);
    QVERIFY(w->findChild<QPushButton *>(QStringLiteral("btDownload"))->isEnabled());
}

void TestUpdateWindows::cancelHalfWayClosesTheWindow()
{
    m_server->setBody(QStringLiteral("/version.txt"), versionFile(753, m_server->url(QStringLiteral("/Update.exe"))));
    m_server->setResponse(QStringLiteral("/Update.exe"),
                          HttpTestServer::Response{200, QByteArray(400 * 1024, 'u'), true, -1, 200 * 1024});
    Session s(freshDir(), *m_server);
    s.show();
    s.checkFromMenu();
    UpdateWindow *w = s.controller->openUpdateWindow();
    w->findChild<QPushButton *>(QStringLiteral("btDownload"))->click();
    QCOMPARE(w->pages()->currentIndex(), 1);
    QCOMPARE(w->caption()->text(), QStringLiteral("  Процесс обновления"));
    QCOMPARE(w->status()->text(), QStringLiteral("Загрузка последней версии..."));
    // The window keeps answering while the bytes come: the bar follows them.
    QTRY_VERIFY_WITH_TIMEOUT(w->progress()->value() > 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(w->progress()->value() * 2, w->progress()->maximum() - 1, 5000);
    QVERIFY(s.controller->installer().isRunning());
    w->findChild<QPushButton *>(QStringLiteral("btCancelDownload"))->click();
    QTRY_VERIFY(!s.controller->updateWindow());
    QVERIFY(!s.controller->installer().isRunning());
    QVERIFY(!QFile::exists(s.controller->installer().programPath()));
    QVERIFY(s.launched.isEmpty());
    QVERIFY(s.window->isVisible());
    QVERIFY(s.prompter.shown.isEmpty());
}

void TestUpdateWindows::downloadOutcomes_data()
{
    QTest::addColumn<int>("kind"); // 0 missing, 1 no key, 2 bad signature, 3 verified
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("caption");
    QTest::newRow("download error") << 0 << "Не удалось загрузить обновление" << "  Ошибка";
    QTest::newRow("no key set") << 1 << "Обновление загружено, но не запущено" << "  Ошибка";
    QTest::newRow("bad signature") << 2 << "Обновление загружено, но не запущено" << "  Ошибка";
    QTest::newRow("verified") << 3 << QString() << QString();
}

void TestUpdateWindows::downloadOutcomes()
{
    QFETCH(int, kind);
    QFETCH(QString, status);
    QFETCH(QString, caption);
    TestKeys keys, other;
    const QByteArray program("#!/bin/sh\necho new\n");
    m_server->setBody(QStringLiteral("/version.txt"), versionFile(753, m_server->url(QStringLiteral("/Update.exe"))));
    if (kind > 0)
        m_server->setBody(QStringLiteral("/Update.exe"), program);
    m_server->setBody(QStringLiteral("/Update.exe.sig"), keys.sign(program));
    Session s(freshDir(), *m_server);
    if (kind >= 2)
        s.setOption(QStringLiteral("PublicKey"), kind == 3 ? keys.publicKeyBase64() : other.publicKeyBase64());
    s.show();
    s.checkFromMenu();
    QPointer<UpdateWindow> w = s.controller->openUpdateWindow();
    QSignalSpy closing(s.window.get(), &MainWindow::closing);
    w->startDownload();
    if (kind == 3) {
        // Verified: the script is started, the window closes itself and the program ends.
        QTRY_COMPARE_WITH_TIMEOUT(closing.size(), 1, 5000);
        QVERIFY(!w);
        QCOMPARE(s.prompter.shown, QStringList{"Загрузка обновления завершена, программа будет закрыта."});
        QCOMPARE(s.launched.size(), 1);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(w->status()->text(), status, 5000);
    QCOMPARE(w->caption()->text(), caption);
    switch (kind) {
    case 0:
        QCOMPARE(w->progress()->value(), 0);
        QVERIFY(s.prompter.shown.isEmpty());
        break;
    case 1:
    case 2:
        QCOMPARE(s.prompter.shown.size(), 1);
        QVERIFY(s.prompter.shown.first().contains(kind == 1 ? QStringLiteral("не задан открытый ключ")
                                                            : QStringLiteral("подпись обновления не прошла проверку")));
        break;
    }
    QVERIFY(s.launched.isEmpty());
    QCOMPARE(closing.size(), 0);
    QVERIFY(s.window->isVisible());
}

void TestUpdateWindows::newsLineInTheHeader()
{
    m_server->setBody(QStringLiteral("/news.txt"), QStringLiteral("Mervok News\r\n<b>Вышла</b> сборка 760").toUtf8());
    Session s(freshDir(), *m_server);
    s.show();
    QToolBar *header = s.controller->header();
    QTRY_VERIFY_WITH_TIMEOUT(header->isVisible(), 5000);
    QLabel *news = s.controller->newsLabel();
    QVERIFY(news->text().contains(QStringLiteral("<b>Вышла</b>")));
    QCOMPARE(news->toolTip(), QStringLiteral("Вышла сборка 760"));
    QCOMPARE(m_server->requests(QStringLiteral("/news.txt")), 1);

    // A file with only its first line leaves the header as it was.
    m_server->setBody(QStringLiteral("/news.txt"), "Mervok News\r\n");
    s.clock->advance(update::UpdateChecker::kNewsIntervalMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(QStringLiteral("/news.txt")), 2, 5000);
    QTRY_VERIFY(s.controller->checker().findChildren<update::BoundedDownload *>().isEmpty());
    QCOMPARE(news->toolTip(), QStringLiteral("Вышла сборка 760"));

    // A news file that cannot be fetched gives the fixed line.
    m_server->remove(QStringLiteral("/news.txt"));
    s.clock->advance(update::UpdateChecker::kNewsIntervalMs);
    QTRY_COMPARE_WITH_TIMEOUT(news->toolTip(), update::UpdateChecker::newsFallbackText(), 5000);
}

void TestUpdateWindows::greetingAfterAnUpdate_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("greeted");
    QTest::newRow("-upd 1") << QStringList{"mervok", "-upd", "1"} << true;
    QTest::newRow("plain start") << QStringList{"mervok"} << false;
}

void TestUpdateWindows::greetingAfterAnUpdate()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, greeted);
    Session s(freshDir(), *m_server, false);
    s.controller->onFirstShown(arguments);
    QCOMPARE(s.prompter.shown, greeted ? QStringList{"Программа успешно обновлена!"} : QStringList());
}

QTEST_MAIN(TestUpdateWindows)
#include "tst_updatewindows.moc"

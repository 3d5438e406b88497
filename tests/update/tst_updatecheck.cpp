// The update check against a real HTTP server on the loopback: the version file and its answers
// (manual and silent), the version history, the news line and its timer, and the update
// program's download with its signature check, cancel, time-out and size bound.

#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "bot/engine/fakeclock.h"
#include "bot/update/boundeddownload.h"
#include "bot/update/programversion.h"
#include "bot/update/signatureverifier.h"
#include "bot/update/updatechecker.h"
#include "bot/update/updatedstart.h"
#include "bot/update/updateinstaller.h"
#include "bot/update/versionfile.h"
#include "http/httptestserver.h"
#include "testkeys.h"

using namespace mervok::update;
using mervok::tests::HttpTestServer;
Q_DECLARE_METATYPE(mervok::tests::HttpTestServer::Response)

namespace {

QByteArray versionFile(const QByteArray &firstLine, int build, const QByteArray &programUrl = "http://127.0.0.1:1/u")
{
    return firstLine + "\r\n" + QByteArray::number(build) + "\r\nMervok 1.4 Сборка " + QByteArray::number(build)
           + "\r\nhttp://127.0.0.1:1/download\r\n" + programUrl + "\r\n";
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void versionFileParses_data();
    void versionFileParses();
    void checkAnswers_data();
    void checkAnswers();
    void noticeShowsServerTextAsText();
    void nothingIsFetchedWithoutAddresses();
    void history();
    void newsLine_data();
    void newsLine();
    void newsEveryThirtyMinutesOnTheEngineClock();
    void signatures_data();
    void signatures();
    void verifiedUpdateIsStarted();
    void unverifiedUpdateIsNeverRun_data();
    void unverifiedUpdateIsNeverRun();
    void downloadFailures_data();
    void downloadFailures();
    void cancelledHalfWay();
    void updatedStart_data();
    void updatedStart();

private:
    UpdateAddresses m_addresses;
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

void TestUpdateCheck::init()
{
    m_server = std::make_unique<HttpTestServer>();
    QVERIFY(m_server->listen());
    m_network = std::make_unique<QNetworkAccessManager>();
    m_addresses = UpdateAddresses();
    m_addresses.version = QUrl(m_server->url(QStringLiteral("/version.txt")));
    m_addresses.betaVersion = QUrl(m_server->url(QStringLiteral("/beta.txt")));
    m_addresses.history = QUrl(m_server->url(QStringLiteral("/history.txt")));
    m_addresses.news = QUrl(m_server->url(QStringLiteral("/news.txt")));
}

void TestUpdateCheck::versionFileParses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("build");
    QTest::addColumn<bool>("hasProgram");
    QTest::newRow("exact") << versionFile("Mervok Update", 753) << true << 753 << true;
    QTest::newRow("LF lines and a BOM") << QByteArray("\xEF\xBB\xBFMervok Update\n900\nX\nhttp://a.b/\nhttps://a.b/u\n")
                                        << true << 900 << true;
    QTest::newRow("letter case differs") << versionFile("mervok update", 753) << false << 0 << false;
    QTest::newRow("blank before") << versionFile(" Mervok Update", 753) << false << 0 << false;
    QTest::newRow("an HTML error page") << QByteArray("<html><body>502</body></html>") << false << 0 << false;
    QTest::newRow("build not a number") << QByteArray("Mervok Update\r\nnew\r\n") << false << 0 << false;
    QTest::newRow("program not a web address") << versionFile("Mervok Update", 753, "file:///bin/sh") << true << 753
                                               << false;
    QTest::newRow("empty") << QByteArray() << false << 0 << false;
}

void TestUpdateCheck::versionFileParses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(int, build);
    QFETCH(bool, hasProgram);
    const auto file = VersionFile::parse(bytes);
    QCOMPARE(bool(file), valid);
    if (file) {
        QCOMPARE(file->build, build);
        QCOMPARE(file->programUrl.isValid(), hasProgram);
    }
}

void TestUpdateCheck::checkAnswers_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("beta");
    QTest::addColumn<QString>("answer"); // notice, none, noUpdate, wrongFile

    QTest::newRow("same build, manual") << versionFile("Mervok Update", 752) << 200 << true << false << "noUpdate";
    QTest::newRow("same build, silent") << versionFile("Mervok Update", 752) << 200 << false << false << "none";
    QTest::newRow("older build, manual") << versionFile("Mervok Update", 700) << 200 << true << false << "noUpdate";
    QTest::newRow("newer build, manual") << versionFile("Mervok Update", 753) << 200 << true << false << "notice";
    QTest::newRow("newer build, silent") << versionFile("Mervok Update", 753) << 200 << false << false << "notice";
    QTest::newRow("newer beta") << versionFile("Mervok Update", 760) << 200 << false << true << "notice";
    QTest::newRow("wrong first line, manual") << versionFile("Mervok News", 753) << 200 << true << false
                                              << "wrongFile";
    QTest::newRow("wrong first line, silent") << versionFile("Mervok News", 753) << 200 << false << false << "none";
    QTest::newRow("server error, manual") << versionFile("Mervok Update", 753) << 500 << true << false << "none";
    QTest::newRow("missing file, manual") << QByteArray() << 404 << true << false << "none";
}

void TestUpdateCheck::checkAnswers()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(bool, manual);
    QFETCH(bool, beta);
    QFETCH(QString, answer);
    // Each channel has its own file; only the chosen one is served.
    m_server->setResponse(beta ? QStringLiteral("/beta.txt") : QStringLiteral("/version.txt"),
                          HttpTestServer::Response{status, file});

    UpdateChecker checker(m_network.get());
    checker.setAddressSource([this] { return m_addresses; });
    checker.setBeta(beta);
    QSignalSpy notice(&checker, &UpdateChecker::updateAvailable);
    QSignalSpy noUpdate(&checker, &UpdateChecker::noUpdate);
    QSignalSpy wrong(&checker, &UpdateChecker::wrongVersionFile);
    QSignalSpy finished(&checker, &UpdateChecker::checkFinished);
    checker.checkForUpdates(manual);
    QVERIFY(checker.isChecking());
    QVERIFY(finished.wait(5000));

    QCOMPARE(notice.size(), int(answer == u"notice"));
    QCOMPARE(noUpdate.size(), int(answer == u"noUpdate"));
    QCOMPARE(wrong.size(), int(answer == u"wrongFile"));
    QCOMPARE(m_server->requests(beta ? QStringLiteral("/beta.txt") : QStringLiteral("/version.txt")), 1);
    QCOMPARE(m_server->requests(beta ? QStringLiteral("/version.txt") : QStringLiteral("/beta.txt")), 0);
    if (answer == u"notice") {
        const QString markup = notice.first().first().toString();
        QVERIFY(markup.startsWith(beta ? QStringLiteral("<img src=\"idx:64\"> <font size=\"9\"><b>Доступна Beta версия!</b>")
                                       : QStringLiteral("<img src=\"idx:64\"> <font size=\"9\"><b>Доступно обновление!</b>")));
        QVERIFY(markup.contains(QStringLiteral("Текущая версия: <font color=\"clWindowFrame\"><b>1.3 Beta 6 Сборка 752</b>")));
        QVERIFY(markup.contains(QStringLiteral("Новая версия: <font color=\"clTeal\"><b>Mervok 1.4 Сборка")));
        QVERIFY(markup.contains(QStringLiteral("<a href=\"showwindow\">Обновить сейчас</a>  <a href=\"http://127.0.0.1:1/download\">Перейти на страницу скачивания</a>")));
        QVERIFY(checker.newVersionName().startsWith(QStringLiteral("Mervok 1.4")));
        QCOMPARE(checker.updateProgramUrl(), QUrl(QStringLiteral("http://127.0.0.1:1/u")));
    }
}

void TestUpdateCheck::noticeShowsServerTextAsText()
{
    const QString markup = UpdateChecker::noticeMarkup(
        false, QStringLiteral("1.4 <a href=\"ec\">x</a>"), QUrl(QStringLiteral("http://h.example/a\"onclick=\"b")));
    QVERIFY(markup.contains(QStringLiteral("1.4 &lt;a href=&quot;ec&quot;&gt;x&lt;/a&gt;")));
    QVERIFY(!markup.contains(QStringLiteral("a\"onclick")));
    QCOMPARE(markup.count(QStringLiteral("<a href=")), 2);
}

void TestUpdateCheck::nothingIsFetchedWithoutAddresses()
{
    UpdateChecker checker(m_network.get());
    QSignalSpy finished(&checker, &UpdateChecker::checkFinished);
    QSignalSpy history(&checker, &UpdateChecker::historyFailed);
    QSignalSpy news(&checker, &UpdateChecker::newsLine);
    checker.checkForUpdates(true);
    checker.fetchHistory();
    checker.fetchNews();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(history.size(), 1);
    QCOMPARE(news.size(), 0);
    QVERIFY(!checker.isChecking());

    // Addresses that are not web addresses count as unset.
    UpdateAddresses odd = UpdateAddresses::from([](const QString &key) {
        return key == u"VersionURL" ? QStringLiteral("file:///etc/passwd") : QStringLiteral("  ");
    });
    QVERIFY(odd.version.isEmpty());
    QVERIFY(odd.publicKey.isEmpty());
}

void TestUpdateCheck::history()
{
    m_server->setBody(QStringLiteral("/history.txt"), QStringLiteral("Сборка 753:\r\n- исправлено").toUtf8());
    UpdateChecker checker(m_network.get());
    checker.setAddressSource([this] { return m_addresses; });
    QSignalSpy ready(&checker, &UpdateChecker::historyReady);
    QSignalSpy failed(&checker, &UpdateChecker::historyFailed);
    checker.fetchHistory();
    QVERIFY(ready.wait(5000));
    QCOMPARE(ready.first().first().toString(), QStringLiteral("Сборка 753:\r\n- исправлено"));

    m_server->remove(QStringLiteral("/history.txt"));
    checker.fetchHistory();
    QVERIFY(failed.wait(5000));
    QCOMPARE(ready.size(), 1);
    QCOMPARE(UpdateChecker::historyFailedText(), QStringLiteral("Список изменений недоступен."));
}

void TestUpdateCheck::newsLine_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("oneOf"); // empty: no line at all
    QTest::newRow("two lines") << 200 << QStringLiteral("Mervok News\r\n<b>Первая</b>\r\nВторая\r\n").toUtf8()
                               << QStringList{"<b>Первая</b>", "Вторая"};
    QTest::newRow("only the first line") << 200 << QByteArray("Mervok News\r\n") << QStringList();
    QTest::newRow("wrong first line") << 200 << QByteArray("Mervok Update\r\nx\r\n") << QStringList();
    QTest::newRow("failed") << 503 << QByteArray() << QStringList{UpdateChecker::newsFallbackText()};
}

void TestUpdateCheck::newsLine()
{
    QFETCH(int, status);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, oneOf);
    m_server->setResponse(QStringLiteral("/news.txt"), HttpTestServer::Response{status, file});
    UpdateChecker checker(m_network.get());
    checker.setAddressSource([this] { return m_addresses; });
    QSignalSpy line(&checker, &UpdateChecker::newsLine);
    // The fetch is over when the reply object it made is gone.
    checker.fetchNews();
    QTRY_COMPARE_WITH_TIMEOUT(checker.findChildren<BoundedDownload *>().size(), 0, 5000);
    QCOMPARE(line.size(), oneOf.isEmpty() ? 0 : 1);
    if (!oneOf.isEmpty())
        QVERIFY(oneOf.contains(line.first().first().toString()));
}

void TestUpdateCheck::newsEveryThirtyMinutesOnTheEngineClock()
{
    m_server->setBody(QStringLiteral("/news.txt"), "Mervok News\r\nx\r\n");
    mervok::engine::FakeClock clock;
    UpdateChecker checker(m_network.get());
    checker.setAddressSource([this] { return m_addresses; });
    QSignalSpy line(&checker, &UpdateChecker::newsLine);
    checker.startNewsTimer(clock);
    clock.advance(UpdateChecker::kNewsIntervalMs - 1000);
    QCOMPARE(m_server->requests(QStringLiteral("/news.txt")), 0);
    clock.advance(1000);
    QVERIFY(line.wait(5000));
    clock.advance(UpdateChecker::kNewsIntervalMs);
    QVERIFY(line.wait(5000));
    QCOMPARE(m_server->requests(QStringLiteral("/news.txt")), 2);
    checker.stopNewsTimer();
    QCOMPARE(clock.pendingTimers(), 0);
}

void TestUpdateCheck::signatures_data()
{
    QTest::addColumn<int>("keyForm"); // 0 none, 1 base64, 2 PEM, 3 garbage, 4 another pair's key
    QTest::addColumn<int>("signatureForm"); // 0 raw, 1 base64, 2 of other data, 3 truncated
    QTest::addColumn<int>("result");
    using R = SignatureVerifier::Result;
    QTest::newRow("raw signature, base64 key") << 1 << 0 << int(R::Valid);
    QTest::newRow("base64 signature, PEM key") << 2 << 1 << int(R::Valid);
    QTest::newRow("no key") << 0 << 0 << int(R::NoKey);
    QTest::newRow("garbage key") << 3 << 0 << int(R::BadKey);
    QTest::newRow("another publisher's key") << 4 << 0 << int(R::BadSignature);
    QTest::newRow("signature of other data") << 1 << 2 << int(R::BadSignature);
    QTest::newRow("truncated signature") << 1 << 3 << int(R::BadSignature);
}

void TestUpdateCheck::signatures()
{
    QFETCH(int, keyForm);
    QFETCH(int, signatureForm);
    QFETCH(int, result);
    TestKeys keys, other;
    QVERIFY(keys.isValid() && other.isValid());
    const QByteArray program = QByteArray("#!/bin/sh\necho updated\n").repeated(100);
    const QString key = QStringList{QString(), keys.publicKeyBase64(), keys.publicKeyPem(),
                                    QStringLiteral("not a key"), other.publicKeyBase64()}
                            .at(keyForm);
    const QByteArray signature = QList<QByteArray>{keys.sign(program), keys.sign(program).toBase64(),
                                                   keys.sign(program + "!"), keys.sign(program).left(63)}
                                     .at(signatureForm);
    QCOMPARE(int(SignatureVerifier::verify(program, signature, key)), result);
}

void TestUpdateCheck::verifiedUpdateIsStarted()
{
    TestKeys keys;
    const QByteArray program = QByteArray(300 * 1024, 'P');
    m_server->setBody(QStringLiteral("/Update.exe"), program);
    m_server->setBody(QStringLiteral("/Update.exe.sig"), keys.sign(program).toBase64());
    QTemporaryDir folder;
    UpdateInstaller installer(m_network.get(), folder.path());
    installer.setPublicKey(keys.publicKeyBase64());
    QStringList launched;
    installer.setLauncher([&launched](const QString &script) {
        launched << script;
        return true;
    });
    QSignalSpy progress(&installer, &UpdateInstaller::progress);
    QSignalSpy ready(&installer, &UpdateInstaller::readyToClose);
    installer.start(QUrl(m_server->url(QStringLiteral("/Update.exe"))));
    QVERIFY(ready.wait(5000));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toLongLong(), program.size());

    QCOMPARE(launched, QStringList{folder.filePath(QStringLiteral("update.sh"))});
    QFile script(launched.first());
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    QVERIFY(text.contains(QStringLiteral("kill -0 %1").arg(QCoreApplication::applicationPid())));
    QVERIFY(text.endsWith(QStringLiteral("exec ./Update.exe\n")));
    QVERIFY(QFileInfo(installer.programPath()).isExecutable());
    QFile downloaded(installer.programPath());
    QVERIFY(downloaded.open(QIODevice::ReadOnly));
    QCOMPARE(downloaded.readAll(), program);
}

void TestUpdateCheck::unverifiedUpdateIsNeverRun_data()
{
    QTest::addColumn<int>("keyForm"); // 0 none, 1 the signer's, 2 another pair's
    QTest::addColumn<bool>("serveSignature");
    QTest::addColumn<QString>("says");
    QTest::newRow("no key set") << 0 << true << "не задан открытый ключ";
    QTest::newRow("bad signature") << 2 << true << "подпись обновления не прошла проверку";
    QTest::newRow("no signature published") << 1 << false << "не удалось загрузить подпись";
}

void TestUpdateCheck::unverifiedUpdateIsNeverRun()
{
    QFETCH(int, keyForm);
    QFETCH(bool, serveSignature);
    QFETCH(QString, says);
    TestKeys keys, other;
    const QByteArray program("#!/bin/sh\ntouch hacked\n");
    m_server->setBody(QStringLiteral("/Update.exe"), program);
    if (serveSignature)
        m_server->setBody(QStringLiteral("/Update.exe.sig"), keys.sign(program));
    QTemporaryDir folder;
    UpdateInstaller installer(m_network.get(), folder.path());
    installer.setPublicKey(QStringList{QString(), keys.publicKeyBase64(), other.publicKeyBase64()}.at(keyForm));
    bool launched = false;
    installer.setLauncher([&launched](const QString &) { return launched = true; });
    QSignalSpy notRun(&installer, &UpdateInstaller::notRun);
    QSignalSpy ready(&installer, &UpdateInstaller::readyToClose);
    installer.start(QUrl(m_server->url(QStringLiteral("/Update.exe"))));
    QVERIFY(notRun.wait(5000));
    const QString message = notRun.first().first().toString();
    QVERIFY2(message.startsWith(QStringLiteral("Обновление загружено в файл ")), qPrintable(message));
    QVERIFY2(message.contains(says), qPrintable(message));
    QVERIFY(!launched);
    QCOMPARE(ready.size(), 0);
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("update.sh"))));
    // The file is there to look at, but not executable.
    QVERIFY(QFile::exists(installer.programPath()));
    QVERIFY(!QFileInfo(installer.programPath()).isExecutable());
    QCOMPARE(m_server->requests(QStringLiteral("/Update.exe.sig")), keyForm == 0 ? 0 : 1);
}

void TestUpdateCheck::downloadFailures_data()
{
    QTest::addColumn<HttpTestServer::Response>("response");
    QTest::addColumn<QString>("says");
    const QByteArray big(5000, 'x');
    QTest::newRow("announced beyond the bound") << HttpTestServer::Response{200, big} << "больше допустимых 1000";
    QTest::newRow("grows beyond the bound unannounced")
        << HttpTestServer::Response{200, big, false} << "больше допустимых 1000";
    QTest::newRow("claims a small length, sends more")
        << HttpTestServer::Response{200, big, true, 500} << "";
    QTest::newRow("missing") << HttpTestServer::Response{404, "no"} << "";
    QTest::newRow("server goes quiet") << HttpTestServer::Response{200, QByteArray(800, 'x'), true, -1, 100} << "сервер не отвечает";
}

void TestUpdateCheck::downloadFailures()
{
    QFETCH(HttpTestServer::Response, response);
    QFETCH(QString, says);
    m_server->setResponse(QStringLiteral("/Update.exe"), response);
    QTemporaryDir folder;
    UpdateInstaller installer(m_network.get(), folder.path());
    installer.setMaxBytes(1000);
    installer.setIdleTimeoutMs(300);
    QSignalSpy failed(&installer, &UpdateInstaller::failed);
    QSignalSpy notRun(&installer, &UpdateInstaller::notRun);
    installer.start(QUrl(m_server->url(QStringLiteral("/Update.exe"))));
    // A server that sends a short body under a short claimed length is a complete (small) file.
    if (response.announcedLength == 500) {
        QVERIFY(notRun.wait(5000));
        QCOMPARE(QFileInfo(installer.programPath()).size(), 500);
        return;
    }
    QVERIFY(failed.wait(5000));
    QVERIFY2(failed.first().first().toString().contains(says), qPrintable(failed.first().first().toString()));
    QVERIFY(!QFile::exists(installer.programPath()));
    QCOMPARE(notRun.size(), 0);
    m_server->releaseStalled();
}

void TestUpdateCheck::cancelledHalfWay()
{
    const QByteArray program(200 * 1024, 'P');
    m_server->setResponse(QStringLiteral("/Update.exe"), HttpTestServer::Response{200, program, true, -1, 100 * 1024});
    QTemporaryDir folder;
    UpdateInstaller installer(m_network.get(), folder.path());
    QSignalSpy progress(&installer, &UpdateInstaller::progress);
    QSignalSpy failed(&installer, &UpdateInstaller::failed);
    installer.start(QUrl(m_server->url(QStringLiteral("/Update.exe"))));
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(0).toLongLong() == 100 * 1024, 5000);

    QCOMPARE(progress.last().at(1).toLongLong(), program.size());
    QVERIFY(installer.isRunning());
    installer.cancel();
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.first().first().toString().contains(QStringLiteral("отменена")));
    QVERIFY(!installer.isRunning());
    QVERIFY(!QFile::exists(installer.programPath()));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->stalledConnections(), 0, 5000); // the connection was closed
}

void TestUpdateCheck::updatedStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("updated");
    QTest::newRow("-upd 1") << QStringList{"mervok", "-upd", "1"} << true;
    QTest::newRow("-upd alone") << QStringList{"mervok", "-upd"} << false;
    QTest::newRow("1 -upd x") << QStringList{"mervok", "1", "-upd", "x"} << false;
    QTest::newRow("none") << QStringList{"mervok"} << false;
}

void TestUpdateCheck::updatedStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, updated);
    QCOMPARE(UpdatedStart::isUpdatedStart(arguments), updated);
    QCOMPARE(UpdatedStart::message(), QStringLiteral("Программа успешно обновлена!"));
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"

// The window's first run: on a new data folder no account has a password, so the first-run dialog
// asks for the account and the server; its answer goes into the pool list and the server option,
// survives a restart, and the bot connects with it (to the loopback OSCAR server).

#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "bot/app/firstrun.h"
#include "bot/app/wiring.h"
#include "bot/console/firstrundialog.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/pools/poolmanager.h"
#include "tests/support/oscar/oscarserver.h"

using namespace mervok;
using console::FirstRunDialog;

class TestFirstRun : public QObject
{
    Q_OBJECT
private slots:
    void connectNeedsEverything_data();
    void connectNeedsEverything();
    void dialogOnScreen();
    void answerConnectsAndStays();
};

void TestFirstRun::connectNeedsEverything_data()
{
    QTest::addColumn<QString>("uin");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("all there") << "123456" << "secret" << "icq.example.org" << true;
    QTest::newRow("no number") << "" << "secret" << "icq.example.org" << false;
    QTest::newRow("no password") << "123456" << "" << "icq.example.org" << false;
    QTest::newRow("no server") << "123456" << "secret" << "  " << false;
    QTest::newRow("not a host") << "123456" << "secret" << "icq example" << false;
    // The number field takes digits only, so a letter never reaches the account.
    QTest::newRow("letters in the number") << "12ab" << "secret" << "icq.example.org" << true;
}

void TestFirstRun::connectNeedsEverything()
{
    QFETCH(QString, uin);
    QFETCH(QString, password);
    QFETCH(QString, host);
    QFETCH(bool, enabled);
    FirstRunDialog dialog(FirstRunDialog::Answer{});
    QTest::keyClicks(dialog.uinEdit(), uin);
    dialog.passwordEdit()->setText(password);
    dialog.hostEdit()->setText(host);
    QCOMPARE(dialog.connectButton()->isEnabled(), enabled);
    if (enabled)
        QVERIFY(QString::number(dialog.answer().uin).startsWith(uin.left(2)));
}

void TestFirstRun::dialogOnScreen()
{
    FirstRunDialog dialog(FirstRunDialog::Answer{0, {}, QStringLiteral("login.icq.com"), 5190});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.hostEdit()->text(), QStringLiteral("login.icq.com"));
    QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    QVERIFY(!dialog.connectButton()->isEnabled());
    // For looking over: the dialog as the operator first sees it.
    QVERIFY(dialog.grab().save(QDir::current().filePath("firstrun-dialog.png")));
}

void TestFirstRun::answerConnectsAndStays()
{
    QTemporaryDir data;
    icq::testing::OscarServer server;
    server.addAccount(424242, QStringLiteral("pa55word"));
    QVERIFY(server.listen());
    {
        engine::Engine engine(data.path());
        const app::Features features = app::wireFeatures(engine);
        QVERIFY(engine.start());
        QVERIFY(app::FirstRun::needed(*features.pools));
        FirstRunDialog::Answer answer = app::FirstRun::startValues(*features.pools);
        answer.uin = 424242;
        answer.password = QStringLiteral("pa55word");
        answer.host = QStringLiteral("127.0.0.1");
        answer.port = server.port();
        QString why;
        QVERIFY2(app::FirstRun::apply(engine, *features.pools, answer, &why), qPrintable(why));
        QVERIFY(!app::FirstRun::needed(*features.pools));
        QCOMPARE(features.pools->poolCount(), 1); // the password-less default pool was replaced
        QVERIFY(features.pools->connectAction());
        QTRY_VERIFY_WITH_TIMEOUT(server.isOnline(424242), 15000);
        engine.shutdown();
    }
    // The next start has the account and the server.
    engine::Engine engine(data.path());
    const app::Features features = app::wireFeatures(engine);
    QVERIFY(engine.start());
    QVERIFY(!app::FirstRun::needed(*features.pools));
    QCOMPARE(features.pools->rows().value(0).uin, 424242u);
    QCOMPARE(features.pools->options().server, QStringLiteral("127.0.0.1"));
    QCOMPARE(features.pools->options().port, server.port());
    engine.shutdown();
}

QTEST_MAIN(TestFirstRun)
#include "tst_firstrun.moc"

// The address look-up plug-in with the real resolver: "localhost" and a name in the reserved
// .invalid domain, which never resolves. The host writes the parameter file before each call.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "testpluginhost.h"

using mervok::tests::TestPluginHost;

class HostlookTest : public QObject
{
    Q_OBJECT

private slots:
    void lookUp_data();
    void lookUp();
    void withoutParameterFile();
    void commandAnswersItsWord();
};

void HostlookTest::lookUp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<QString>>("initial");
    QTest::addColumn<std::optional<QString>>("expected");

    const std::optional<QString> none;
    QTest::newRow("localhost") << "localhost" << none << std::optional<QString>("127.0.0.1");
    QTest::newRow("spaces around the name") << "  localhost " << none << std::optional<QString>("127.0.0.1");
    // The slot keeps what the host passed in.
    QTest::newRow("name that does not resolve") << "no-such-host.invalid" << none << none;
    QTest::newRow("does not resolve, slot kept")
        << "no-such-host.invalid" << std::optional<QString>(QStringLiteral("прежний")) << std::optional<QString>("прежний");
    QTest::newRow("name longer than 255 characters")
        << QString(252, u'a') + QStringLiteral(".invalid") << none
        << std::optional<QString>(QStringLiteral("Не удалось обработать информацию."));
}

void HostlookTest::lookUp()
{
    QFETCH(QString, name);
    QFETCH(std::optional<QString>, initial);
    QFETCH(std::optional<QString>, expected);

    QTemporaryDir data;
    TestPluginHost host(QStringLiteral("hostlook"), data.path(), QStringLiteral("Plugins"));
    QVERIFY(host.load());
    host.writeParameterFile(name);
    QCOMPARE(host.parameterFilePath(), data.path() + QStringLiteral("/Plugins/hostlook.dat"));
    QVERIFY(QFile::exists(host.parameterFilePath()));
    QCOMPARE(host.pluginText(initial), expected);
    QVERIFY(!QFile::exists(host.parameterFilePath()));
}

void HostlookTest::withoutParameterFile()
{
    QTemporaryDir data;
    TestPluginHost host(QStringLiteral("hostlook"), data.path(), QStringLiteral("Plugins"));
    QVERIFY(host.load());
    QCOMPARE(host.pluginText(), std::optional<QString>(QStringLiteral("Не удалось получить информацию.")));
}

void HostlookTest::commandAnswersItsWord()
{
    QTemporaryDir data;
    TestPluginHost host(QStringLiteral("hostlook"), data.path(), QStringLiteral("Plugins"));
    QVERIFY(host.load());
    QCOMPARE(host.command(QStringLiteral("localhost")), std::optional<QString>(QStringLiteral("!домен")));
}

QTEST_GUILESS_MAIN(HostlookTest)
#include "tst_hostlook.moc"

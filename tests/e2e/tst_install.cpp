// The install rules: `cmake --install` into a scratch prefix lays out the programs, the plug-ins
// and the skins where the installed program looks for them, and the installed bot runs from there
// with nothing of the build or the source tree.

#include <QtTest>

#include <QDir>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>

#include "bot/app/installlayout.h"

using mervok::app::InstallLayout;

class TestInstall : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void filesWhereTheProgramLooks_data();
    void filesWhereTheProgramLooks();
    void installedPluginsLoad();
    void installedBotAnswers();

private:
    QTemporaryDir m_prefix;
    QString m_bin;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(qEnvironmentVariable("MERVOK_CMAKE"),
                  {"--install", qEnvironmentVariable("MERVOK_BUILD_DIR"), "--prefix", m_prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    m_bin = m_prefix.filePath("bin");
}

void TestInstall::filesWhereTheProgramLooks_data()
{
    QTest::addColumn<QString>("file");
    const InstallLayout layout = InstallLayout::forProgramFolder(m_prefix.filePath("bin"));
    QTest::newRow("the bot") << m_prefix.filePath("bin/mervok");
    if (QFile::exists(qEnvironmentVariable("MERVOK_BIN_DIR") + "/quillon"))
        QTest::newRow("the script editor") << m_prefix.filePath("bin/quillon");
    for (const char *name : {"hostlook", "valuta", "rebooter"})
        QTest::newRow(name) << layout.plugins + "/" + name + ".so";
    QTest::newRow("spinlot") << layout.games + "/spinlot.so";
    for (const char *skin : {"Graphite.qss", "Lagoon.qss"})
        QTest::newRow(skin) << layout.skins + "/" + skin;
}

void TestInstall::filesWhereTheProgramLooks()
{
    QFETCH(QString, file);
    QVERIFY2(file.startsWith(m_prefix.path() + "/"), qPrintable(file));
    QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
}

// The installed plug-ins find the shared string allocator of the installed tree.
void TestInstall::installedPluginsLoad()
{
    const InstallLayout layout = InstallLayout::forProgramFolder(m_bin);
    QLibrary plugin(layout.plugins + "/hostlook.so");
    QVERIFY2(plugin.load(), qPrintable(plugin.errorString()));
    plugin.unload();
}

void TestInstall::installedBotAnswers()
{
    QTemporaryDir data;
    QProcess bot;
    // Nothing points back at the build or the source tree.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("MERVOK_SOURCE_DIR");
    env.remove("MERVOK_BIN_DIR");
    bot.setProcessEnvironment(env);
    bot.setWorkingDirectory(data.path());
    bot.start(m_bin + "/mervok", {"--test-chat", "--fake-clock", "--data-dir", data.path()});
    QVERIFY(bot.waitForStarted(10000));
    bot.write("5000\tпривет\n");
    bot.closeWriteChannel();
    QVERIFY(bot.waitForFinished(60000));
    QCOMPARE(bot.exitCode(), 0);
    const QStringList out = QString::fromUtf8(bot.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(out.size(), 2);
    QVERIFY2(out.at(0).startsWith("5000\tВы не зарегистрированы"), qPrintable(out.join('\n')));
    QCOMPARE(out.at(1), QString("."));
    QVERIFY(QFile::exists(data.filePath("DB1.sqlite")));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"

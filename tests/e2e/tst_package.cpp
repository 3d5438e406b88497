// The Debian package: cpack packs the build, dpkg -x unpacks it into a scratch root, and the bot
// installed there answers; lintian finds no errors in it. Installed, the bot keeps its data in
// the user's data folder, never among the installed programs.

#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

class TestPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void packageHolds_data();
    void packageHolds();
    void installedVersion();
    void installedBotAnswers();
    void dataFolderDefault_data();
    void dataFolderDefault();
    void lintianFindsNoErrors();

private:
    // Runs the installed bot's --test-chat on one greeting; its standard output.
    QStringList testChat(const QStringList &args, const QProcessEnvironment &env);

    QTemporaryDir m_work;
    QString m_deb;
    QString m_root;
    QString m_bin;
};

void TestPackage::initTestCase()
{
    QVERIFY(m_work.isValid());
    QProcess cpack;
    cpack.setProcessChannelMode(QProcess::MergedChannels);
    const QString build = qEnvironmentVariable("MERVOK_BUILD_DIR");
    cpack.start(qEnvironmentVariable("MERVOK_CPACK"),
                {"-G", "DEB", "--config", build + "/CPackConfig.cmake", "-B", m_work.filePath("out")});
    QVERIFY(cpack.waitForFinished(300000));
    QVERIFY2(cpack.exitCode() == 0, cpack.readAll().constData());
    const QStringList debs = QDir(m_work.filePath("out")).entryList({"mervok_*.deb"}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_deb = m_work.filePath("out/" + debs.first());
    m_root = m_work.filePath("root");
    QProcess unpack;
    unpack.setProcessChannelMode(QProcess::MergedChannels);
    unpack.start("dpkg", {"-x", m_deb, m_root});
    QVERIFY(unpack.waitForFinished(60000));
    QVERIFY2(unpack.exitCode() == 0, unpack.readAll().constData());
    m_bin = m_root + "/usr/bin";
}

void TestPackage::packageHolds_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file :
         {"usr/bin/mervok", "usr/bin/quillon", "usr/bin/mervok-oscar-server", "usr/lib/mervok/libmervok_plugin_api.so",
          "usr/lib/mervok/Plugins/hostlook.so", "usr/lib/mervok/Plugins/valuta.so", "usr/lib/mervok/Plugins/rebooter.so",
          "usr/lib/mervok/Games/spinlot.so", "usr/share/mervok/Skins/Graphite.qss",
          "usr/share/applications/mervok.desktop", "usr/share/applications/quillon.desktop",
          "usr/share/icons/hicolor/scalable/apps/mervok.svg", "usr/share/icons/hicolor/scalable/apps/quillon.svg",
          "usr/lib/systemd/user/mervok.service", "usr/lib/systemd/system/mervok.service",
          "usr/lib/sysusers.d/mervok.conf", "usr/share/man/man1/mervok.1.gz", "usr/share/man/man1/quillon.1.gz",
          "usr/share/man/man1/mervok-oscar-server.1.gz", "usr/share/doc/mervok/copyright",
          "usr/share/doc/mervok/changelog.gz"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void TestPackage::packageHolds()
{
    QFETCH(QString, file);
    QVERIFY2(QFileInfo(m_root + u'/' + file).isFile(), qPrintable(file));
}

void TestPackage::installedVersion()
{
    QProcess bot;
    bot.start(m_bin + "/mervok", {"--version"});
    QVERIFY(bot.waitForFinished(10000));
    QCOMPARE(bot.exitCode(), 0);
    QVERIFY2(bot.readAllStandardOutput().startsWith("Mervok " MERVOK_VERSION), MERVOK_VERSION);
}

QStringList TestPackage::testChat(const QStringList &args, const QProcessEnvironment &env)
{
    QProcess bot;
    bot.setProcessEnvironment(env);
    bot.setWorkingDirectory(m_work.path());
    bot.start(m_bin + "/mervok", QStringList{"--test-chat", "--fake-clock"} + args);
    if (!bot.waitForStarted(10000))
        return {"not started"};
    bot.write("5000\tпривет\n");
    bot.closeWriteChannel();
    if (!bot.waitForFinished(60000) || bot.exitCode() != 0)
        return {"failed: " + QString::fromUtf8(bot.readAllStandardError())};
    return QString::fromUtf8(bot.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

namespace {

// Nothing of the build or the source tree to lean on.
QProcessEnvironment installedEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("MERVOK_SOURCE_DIR");
    env.remove("MERVOK_BIN_DIR");
    return env;
}

} // namespace

void TestPackage::installedBotAnswers()
{
    QTemporaryDir data;
    const QStringList out = testChat({"--data-dir", data.path()}, installedEnvironment());
    QCOMPARE(out.size(), 2);
    QVERIFY2(out.at(0).startsWith("5000\tВы не зарегистрированы"), qPrintable(out.join('\n')));
    QVERIFY(QFile::exists(data.filePath("DB1.sqlite")));
}

void TestPackage::dataFolderDefault_data()
{
    QTest::addColumn<bool>("xdgDataHome");
    QTest::newRow("XDG_DATA_HOME") << true;
    QTest::newRow("only HOME") << false;
}

void TestPackage::dataFolderDefault()
{
    QFETCH(bool, xdgDataHome);
    QTemporaryDir home;
    QProcessEnvironment env = installedEnvironment();
    env.insert("HOME", home.path());
    env.remove("XDG_DATA_HOME");
    if (xdgDataHome)
        env.insert("XDG_DATA_HOME", home.filePath("xdg-data"));
    const QStringList out = testChat({}, env);
    QVERIFY2(out.size() == 2 && out.at(0).startsWith("5000\t"), qPrintable(out.join('\n')));
    const QString expected = xdgDataHome ? home.filePath("xdg-data/Mervok") : home.filePath(".local/share/Mervok");
    QVERIFY2(QFile::exists(expected + "/DB1.sqlite"), qPrintable(expected));
    // The installed tree got nothing, even though this scratch copy of it is writable.
    QVERIFY(!QFile::exists(m_bin + "/DB1.sqlite"));
    QVERIFY(!QFile::exists(m_bin + "/Settings.ini"));
}

void TestPackage::lintianFindsNoErrors()
{
    const QString lintian = QStandardPaths::findExecutable("lintian");
    if (lintian.isEmpty())
        QSKIP("lintian is not installed");
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(lintian, {"--no-tag-display-limit", m_deb});
    QVERIFY(check.waitForFinished(300000));
    const QString report = QString::fromUtf8(check.readAll());
    qInfo().noquote() << report;
    QStringList errors;
    for (const QString &line : report.split('\n'))
        if (line.startsWith("E: "))
            errors << line;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"

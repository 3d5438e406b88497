// Command words end to end: the real program in test chat mode on a database prepared on disk,
// with a registered user who is not in the chat (every start takes users out of the chat).

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "bot/store/database.h"
#include "bot/store/textfile.h"

namespace {

constexpr auto kUser = "5001";

struct Run
{
    int exitCode = -1;
    QStringList out;
    QString err;
};

Run runBot(const QString &dataDir, const QString &input)
{
    QProcess p;
    p.setProgram(qEnvironmentVariable("MERVOK_BIN_DIR") + QStringLiteral("/mervok"));
    p.setArguments({QStringLiteral("--test-chat"), QStringLiteral("--data-dir"), dataDir, QStringLiteral("--fake-clock")});
    p.start();
    Run r;
    if (!p.waitForStarted(10000)) {
        QTest::qFail(qPrintable("the program did not start: " + p.errorString()), __FILE__, __LINE__);
        return r;
    }
    p.write(input.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        QTest::qFail("the program did not end within 60 s", __FILE__, __LINE__);
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class TestCommandsChat : public QObject
{
    Q_OBJECT

private slots:
    void commandWords_data();
    void commandWords();
};

void TestCommandsChat::commandWords_data()
{
    QTest::addColumn<QString>("settings"); // Settings columns, "column=value;..."
    QTest::addColumn<QString>("input");    // lines after "UIN<TAB>" of the user, "|" between lines
    QTest::addColumn<QStringList>("out");  // "warn" and "enter" stand for sCmdNA and sNeedEnter

    const QString warnOn = QStringLiteral("eBotInfo=0;SendWarnCmdNA=1");
    QTest::newRow("switched off, with the warning") << warnOn << "!бот" << QStringList{"warn", "."};
    QTest::newRow("switched off, without the warning") << "eBotInfo=0;SendWarnCmdNA=0" << "!бот"
                                                      << QStringList{"."};
    QTest::newRow("word with a parameter") << warnOn << "!бот подробно, пожалуйста" << QStringList{"warn", "."};
    QTest::newRow("other letter case, case option off") << warnOn << "!БОТ|!Бот 2" << QStringList{"warn", ".", "warn", "."};
    QTest::newRow("other letter case, case option on")
        << warnOn << "#set commandCaseSensitive 1|!БОТ|!бот" << QStringList{".", "enter", ".", "warn", "."};
    QTest::newRow("chat command outside the chat is silent, a chat line is not")
        << warnOn << "!бан 2 флуд|!кик 2|привет" << QStringList{".", ".", "enter", "."};
    QTest::newRow("repeat word runs the previous command again")
        << warnOn << "!бот|!повтор|привет|!повтор" << QStringList{"warn", ".", "warn", ".", "enter", ".", "enter", "."};
    QTest::newRow("field edit command") << warnOn << "#город Москва|#город" << QStringList{"Данные сохранены.", ".", "enter", "."};
}

void TestCommandsChat::commandWords()
{
    QFETCH(QString, settings);
    QFETCH(QString, input);
    QFETCH(QStringList, out);

    QTemporaryDir dir;
    QString needEnter;
    {
        mervok::store::Database db;
        QVERIFY(db.open(dir.filePath(mervok::store::Database::fileName())));
        QVERIFY(db.openTables([](const QString &, const QString &) {}) > 0);
        mervok::store::Table *users = db.table(QStringLiteral("Users"));
        QVERIFY(users->append({{"ID", 1}, {"UIN", 5001}, {"Nick", QStringLiteral("Вася")}, {"Room", 1},
                               {"step", QStringLiteral("nil")}, {"lastmsg", QStringLiteral("-")}}));
        mervok::store::Table *profile = db.table(QStringLiteral("Settings"));
        QVERIFY(profile->first());
        QVERIFY(profile->setValue(QStringLiteral("sCmdNA"), QStringLiteral("Команда отключена")));
        for (const QString &item : settings.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QVERIFY(profile->setValue(item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1)));
        needEnter = profile->text(QStringLiteral("sNeedEnter"));
        QVERIFY(!needEnter.isEmpty());
    }
    QVERIFY(mervok::store::writeTextLinesAtomic(dir.filePath(QStringLiteral("Resources/CustomCommands.ini")),
                                                {QStringLiteral("City=1=#город")}));

    QString lines;
    for (const QString &line : input.split(QLatin1Char('|')))
        lines += (line.startsWith(u'#') && !line.startsWith(u"#город") ? line : QString::fromLatin1(kUser) + u'\t' + line)
                 + u'\n';
    const Run r = runBot(dir.path(), lines);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(!r.err.contains(QStringLiteral("#set")) && !r.err.contains(QStringLiteral("console option")),
             qPrintable(r.err));

    QStringList expected;
    for (const QString &line : out) {
        if (line == u".")
            expected.append(line);
        else
            expected.append(QString::fromLatin1(kUser) + u'\t'
                            + (line == u"warn" ? QStringLiteral("Команда отключена") : line == u"enter" ? needEnter : line));
    }
    QCOMPARE(r.out, expected);
}

QTEST_GUILESS_MAIN(TestCommandsChat)
#include "tst_commandschat.moc"

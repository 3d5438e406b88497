// Command words end to end: the real program in test chat mode on a database prepared on disk,
// with a registered user who is not in the chat (every start takes users out of the chat).

#include <QTemporaryDir>
#include <QtTest>

#include "bot/store/database.h"
#include "bot/store/textfile.h"
#include "support/testchat.h"

namespace {

constexpr auto kUser = "5001";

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
    const auto r = mervok::tests::runTestChat(dir.path(), lines.toUtf8());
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

// Recognition of command words: the matching rule of one cell, the first matching column of a
// profile, and the index agreeing with trying every column in order.

#include <QRandomGenerator>
#include <QtTest>

#include "bot/commands/commandindex.h"
#include "bot/commands/commandmatcher.h"
#include "bot/commands/commandtable.h"

using namespace mervok::commands;

class TestCommandRecognition : public QObject
{
    Q_OBJECT

private slots:
    void matchCommandWord_data();
    void matchCommandWord();
    void recognize_data();
    void recognize();
    void indexAgreesWithScan_data();
    void indexAgreesWithScan();
};

void TestCommandRecognition::matchCommandWord_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("expected");

    const QString help = QStringLiteral("!помощь,!help");
    QTest::newRow("latin upper case, case off") << help << "!HELP" << "," << false << "!help ";
    QTest::newRow("cyrillic capital, case off") << help << "!Помощь" << "," << false << "!помощь ";
    QTest::newRow("latin upper case, case on") << help << "!HELP" << "," << true << "";
    QTest::newRow("cyrillic capital, case on") << help << "!Помощь" << "," << true << "";
    QTest::newRow("word with parameter") << "!ник" << "!ник Вася" << "," << false << "!ник ";
    QTest::newRow("word alone is the whole cell") << "!ник" << "!ник" << "," << false << "!ник";
    QTest::newRow("character after the word is not examined") << "!ник" << "!никВася" << "," << false << "!ник ";
    QTest::newRow("word longer than the text") << "!никнейм" << "!ник" << "," << false << "";
    QTest::newRow("whole cell with separator in another case")
        << "!a,!b" << "!A,!B" << "," << false << "!A,!B";
    QTest::newRow("second word") << "!a,!b" << "!b x" << "," << false << "!b ";
    QTest::newRow("other separator makes one word") << "!a,!b" << "!b" << ";" << false << "";
    QTest::newRow("other separator, the whole cell as prefix") << "!a,!b" << "!a,!b x" << ";" << false << "!a,!b ";
    QTest::newRow("empty word stops the split") << "!a,,!b" << "!b" << "," << false << "";
    QTest::newRow("after an empty word the rest is one word") << "!a,,!b" << ",!b 1" << "," << false << ",!b ";
    QTest::newRow("cell opening with the separator") << ",!a" << "!a" << "," << false << "";
    QTest::newRow("trailing separator adds no empty word") << "!a," << "x" << "," << false << "";
    QTest::newRow("word with a blank inside") << "кто здесь" << "кто здесь сейчас" << "," << false << "кто здесь ";
    QTest::newRow("empty cell") << "" << "!a" << "," << false << "";
    QTest::newRow("empty cell, empty text") << "" << "" << "," << false << "";
}

void TestCommandRecognition::matchCommandWord()
{
    QFETCH(QString, cell);
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, expected);
    const CommandMatcher matcher(separator.at(0), caseSensitive);
    QCOMPARE(matcher.matchCommandWord(cell, text), expected);
}

void TestCommandRecognition::recognize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("parameter");

    QTest::newRow("help in another case") << "!HELP" << 0 << "";
    QTest::newRow("word alone gives an empty parameter") << "!ник" << 9 << "";
    QTest::newRow("parameter after the blank") << "!ник Вася" << 9 << "Вася";
    QTest::newRow("parameter kept untrimmed") << "!ник  Вася " << 9 << " Вася ";
    QTest::newRow("line breaks are removed first") << "!ник\r\nВася" << 9 << "ася";
    QTest::newRow("shorter word of an earlier column wins") << "!инфо2 5" << 8 << " 5";
    QTest::newRow("number of the key column is no command") << "81 привет" << -1 << "";
    QTest::newRow("chat line") << "привет всем" << -1 << "";
    QTest::newRow("empty text") << "" << -1 << "";
}

void TestCommandRecognition::recognize()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(QString, parameter);

    QStringList cells(CommandTable::kColumnCount);
    cells[int(Command::Help)] = QStringLiteral("!помощь,!help");
    cells[int(Command::UserProfile)] = QStringLiteral("!инфо");
    cells[int(Command::RenameNick)] = QStringLiteral("!ник");
    cells[int(Command::BrowseRooms)] = QStringLiteral("!инфо2");
    cells[CommandTable::kIdColumn] = QStringLiteral("81");
    // botinfo stays empty: it must not capture anything.
    const CommandIndex index(cells, CommandMatcher());

    const auto found = index.recognize(CommandMatcher::withoutLineBreaks(text));
    QCOMPARE(found ? found->number : -1, number);
    if (found)
        QCOMPARE(found->parameter, parameter);
}

void TestCommandRecognition::indexAgreesWithScan_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("caseSensitive");
    QTest::newRow("comma, case off") << "," << false;
    QTest::newRow("comma, case on") << "," << true;
    QTest::newRow("bar, case off") << "|" << false;
}

void TestCommandRecognition::indexAgreesWithScan()
{
    QFETCH(QString, separator);
    QFETCH(bool, caseSensitive);
    const CommandMatcher matcher(separator.at(0), caseSensitive);

    // A small alphabet makes overlaps, prefixes and separators common. "İ" lower-cases to two
    // characters and the musical symbol is a surrogate pair: both defeat shortcuts in the index.
    const QStringList pieces = {"!", "a", "A", "ж", "Ж", " ", ",", "|", "İ", "i", QString::fromUcs4(U"\U0001D11E"), "ab"};
    QRandomGenerator random(20240607);
    auto randomText = [&](int maxPieces) {
        QString text;
        const int count = random.bounded(maxPieces + 1);
        for (int i = 0; i < count; ++i)
            text += pieces[random.bounded(int(pieces.size()))];
        return text;
    };

    for (int round = 0; round < 40; ++round) {
        QStringList cells(CommandTable::kColumnCount);
        for (QString &cell : cells)
            cell = random.bounded(3) == 0 ? QString() : randomText(5);
        const CommandIndex index(cells, matcher);
        for (int i = 0; i < 200; ++i) {
            // Texts are built from the cells' own words too, so that matches happen often.
            QString text = randomText(3);
            if (random.bounded(2) == 0) {
                const QStringList words = matcher.commandWords(cells[random.bounded(int(cells.size()))]);
                if (!words.isEmpty())
                    text = words[random.bounded(int(words.size()))] + text;
            }
            const auto byIndex = index.recognize(text);
            const auto byScan = CommandIndex::recognizeByScan(cells, matcher, text);
            QVERIFY2(byIndex.has_value() == byScan.has_value(), qPrintable(text));
            if (byIndex) {
                QCOMPARE(byIndex->number, byScan->number);
                QCOMPARE(byIndex->matched, byScan->matched);
                QCOMPARE(byIndex->parameter, byScan->parameter);
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestCommandRecognition)
#include "tst_commandrecognition.moc"

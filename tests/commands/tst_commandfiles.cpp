// The two files of the commands: the command-use list in UseCommands.txt and the field edit
// commands of CustomCommands.ini, with the conversion of a field edit value.

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

#include "bot/commands/commanduselist.h"
#include "bot/commands/fieldeditcommands.h"
#include "bot/store/textfile.h"

using namespace mervok::commands;
using mervok::store::ColumnType;

class TestCommandFiles : public QObject
{
    Q_OBJECT

private slots:
    void countsUseAndKeepsFile();
    void loadsForeignFile();
    void findFieldEditCommand_data();
    void findFieldEditCommand();
    void editorLines();
    void convertFieldValue_data();
    void convertFieldValue();
};

void TestCommandFiles::countsUseAndKeepsFile()
{
    CommandUseList list;
    list.countCommandUse(QStringLiteral("!помощь,!help"), QStringLiteral("Вывод справки"));
    list.countCommandUse(QStringLiteral("!a=b"), QStringLiteral("Автоответчик"));
    list.countCommandUse(QStringLiteral("!помощь,!help"), QStringLiteral("Вывод справки"));
    // Words are compared exactly: another letter case is another row.
    list.countCommandUse(QStringLiteral("!Помощь,!help"), QStringLiteral("Вывод справки"));
    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(list.rows()[0].count, 2);
    QCOMPARE(list.data(list.index(0, CommandUseList::DescriptionColumn)).toString(), QStringLiteral("Вывод справки"));

    QTemporaryDir dir;
    const QString path = dir.filePath(CommandUseList::relativePath());
    QVERIFY(list.save(path));
    QCOMPARE(mervok::store::readTextLines(path),
             (QStringList{"!помощь,!help=2", "!a=b=1", "!Помощь,!help=1"}));

    CommandUseList loaded;
    loaded.load(path);
    QCOMPARE(loaded.rowCount(), 3);
    QCOMPARE(loaded.rows()[1].words, QStringLiteral("!a=b")); // the "=" in the words survives
    QCOMPARE(loaded.rows()[1].count, 1);
    QVERIFY(loaded.rows()[1].description.isEmpty());
    loaded.countCommandUse(QStringLiteral("!помощь,!help"), QStringLiteral("Вывод справки"));
    QCOMPARE(loaded.rows()[0].count, 3);

    QVERIFY(loaded.save(path, /*empty=*/true));
    QVERIFY(mervok::store::readTextLines(path).isEmpty());
}

void TestCommandFiles::loadsForeignFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UseCommands.txt"));
    // A file from a Windows installation: Windows-1251, CR LF, a line without a count.
    QVERIFY(mervok::store::writeFileAtomic(path, QByteArray("!\xef\xee\xec\xee\xf9\xfc=7\r\nbroken\r\n!x=\r\n")));
    CommandUseList list;
    list.load(path);
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.rows()[0].words, QStringLiteral("!помощь"));
    QCOMPARE(list.rows()[0].count, 7);
    QCOMPARE(list.rows()[1].count, 0);

    list.load(dir.filePath(QStringLiteral("missing.txt")));
    QCOMPARE(list.rowCount(), 0);
}

void TestCommandFiles::findFieldEditCommand_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("column");

    QTest::newRow("available") << "!город" << int(FieldEditLookup::Found) << "City";
    QTest::newRow("not available") << "!сайт" << int(FieldEditLookup::NotAvailable) << "";
    QTest::newRow("letter case counts") << "!Город" << int(FieldEditLookup::NotFound) << "";
    QTest::newRow("first line wins") << "!имя" << int(FieldEditLookup::Found) << "username";
    QTest::newRow("word holding =") << "!a=b" << int(FieldEditLookup::Found) << "Additional";
    QTest::newRow("no line") << "!возраст" << int(FieldEditLookup::NotFound) << "";
    QTest::newRow("empty word matches no line") << "" << int(FieldEditLookup::NotFound) << "";
}

void TestCommandFiles::findFieldEditCommand()
{
    QFETCH(QString, word);
    QFETCH(int, status);
    QFETCH(QString, column);
    const FieldEditCommands commands(QStringList{"City=1=!город", "url=0=!сайт", "username=1=!имя",
                                                 "usersurname=1=!имя", "broken line", "Sex=1=",
                                                 "Additional=1=!a=b"});
    const FieldEditLookup found = commands.find(word);
    QCOMPARE(int(found.status), status);
    QCOMPARE(found.column, column);
}

void TestCommandFiles::editorLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(FieldEditCommands::relativePath());
    QVERIFY(!FieldEditCommands::load(path));

    FieldEditCommands commands(QStringList{"City=1=!город"});
    const FieldEditLine first = commands.entry(QStringLiteral("url"));
    QCOMPARE(FieldEditCommands::formatLine(first), QStringLiteral("url=0=!url"));
    QCOMPARE(commands.entry(QStringLiteral("city")).word, QStringLiteral("!город"));
    commands.setEntry({QStringLiteral("url"), true, QStringLiteral("!сайт")});
    QVERIFY(commands.save(path));

    const auto loaded = FieldEditCommands::load(path);
    QVERIFY(loaded);
    QCOMPARE(loaded->lines(), (QStringList{"City=1=!город", "url=1=!сайт"}));
}

void TestCommandFiles::convertFieldValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected"); // invalid: the value has the wrong form

    QTest::newRow("text unchanged") << int(ColumnType::Text) << " Москва " << QVariant(" Москва ");
    QTest::newRow("integer") << int(ColumnType::Integer) << "25" << QVariant(25);
    QTest::newRow("integer negative") << int(ColumnType::Integer) << "-3" << QVariant(-3);
    QTest::newRow("not a number is 0") << int(ColumnType::Integer) << "двадцать" << QVariant(0);
    QTest::newRow("beyond 32 bits is 0") << int(ColumnType::Integer) << "9999999999" << QVariant(0);
    QTest::newRow("да") << int(ColumnType::YesNo) << "Да" << QVariant(true);
    QTest::newRow("нет") << int(ColumnType::YesNo) << "НЕТ" << QVariant(false);
    QTest::newRow("yes/no other") << int(ColumnType::YesNo) << "1" << QVariant();
    QTest::newRow("date") << int(ColumnType::DateTime) << "07.03.1990" << QVariant(QDate(1990, 3, 7));
    QTest::newRow("date short") << int(ColumnType::DateTime) << "7.3.1990" << QVariant(QDate(1990, 3, 7));
    QTest::newRow("no date") << int(ColumnType::DateTime) << "31.02.1990" << QVariant();
    QTest::newRow("autonumber") << int(ColumnType::AutoNumber) << "5" << QVariant();
}

void TestCommandFiles::convertFieldValue()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    const auto value = FieldEditCommands::convertFieldValue(ColumnType(type), text);
    QCOMPARE(value.has_value(), expected.isValid());
    if (value)
        QCOMPARE(*value, expected);
}

QTEST_GUILESS_MAIN(TestCommandFiles)
#include "tst_commandfiles.moc"

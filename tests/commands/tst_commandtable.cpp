// The command table against the database schema: every command number is the position of its
// column in the Commands row, and every right and switch it names is a real column.

#include <QtTest>

#include "bot/commands/commandtable.h"
#include "bot/store/schema.h"

using namespace mervok::commands;
using mervok::store::Schema;

class TestCommandTable : public QObject
{
    Q_OBJECT

private slots:
    void numbersAreCommandsColumns();
    void rightsAndSwitchesAreColumns();
    void accessTiers();
};

namespace {

QStringList columnsOf(const QString &table)
{
    QStringList names;
    for (const auto &column : Schema::table(table)->columns)
        names.append(column.name);
    return names;
}

} // namespace

void TestCommandTable::numbersAreCommandsColumns()
{
    const QStringList columns = columnsOf(QStringLiteral("Commands"));
    QCOMPARE(columns.size(), CommandTable::kColumnCount);
    for (const CommandInfo &info : CommandTable::all())
        QCOMPARE(columns[info.number], info.column);
    QCOMPARE(CommandTable::byNumber(CommandTable::kIdColumn)->column, QStringLiteral("ID"));
    QCOMPARE(CommandTable::byColumn(QStringLiteral("editstatusicq"))->number, int(Command::EditStatusIcq));
    QVERIFY(!CommandTable::byNumber(CommandTable::kColumnCount));
}

void TestCommandTable::rightsAndSwitchesAreColumns()
{
    const QStringList users = columnsOf(QStringLiteral("Users"));
    const QStringList settings = columnsOf(QStringLiteral("Settings"));
    int switches = 0;
    for (const CommandInfo &info : CommandTable::all()) {
        if (!info.right.isEmpty())
            QVERIFY2(Schema::rightsColumns().contains(info.right) && users.contains(info.right), qPrintable(info.right));
        if (!info.enableSwitch.isEmpty()) {
            QVERIFY2(settings.contains(info.enableSwitch), qPrintable(info.enableSwitch));
            ++switches;
        }
    }
    QCOMPARE(switches, 11);
}

void TestCommandTable::accessTiers()
{
    QList<int> everyUser;
    QList<int> withoutAction;
    for (const CommandInfo &info : CommandTable::all()) {
        if (info.access == CommandAccess::EveryUser)
            everyUser.append(info.number);
        if (!info.hasAction && info.access != CommandAccess::NotCommand)
            withoutAction.append(info.number);
    }
    QCOMPARE(everyUser, (QList<int>{0, 1, 2, 4, 5, 64, 78}));
    QCOMPARE(withoutAction, (QList<int>{34, 39, 41, 42, 71}));
}

QTEST_GUILESS_MAIN(TestCommandTable)
#include "tst_commandtable.moc"

// The start-up upgrade of an older database file as the window program runs it: every feature
// wired, the upgrade window drawn offscreen while the columns are added, and the self-check that
// follows filling the new columns' empty fields when the operator asked for it.

#include <QTemporaryDir>
#include <QtTest>

#include "bot/app/wiring.h"
#include "bot/console/pages/upgradewindow.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/configfile.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"
#include "oldfiles.h"

using namespace mervok;
using namespace oldfiles;

class TestUpgradeWindow : public QObject
{
    Q_OBJECT
private slots:
    void windowFollowsTheStartUpgrade();
    void failedUpgradeLeavesTheWindow();
    void selfCheckFillsTheNewColumns_data();
    void selfCheckFillsTheNewColumns();
};

namespace {

struct Bot
{
    explicit Bot(const QString &dir)
        : engine(dir, std::make_unique<engine::FakeClock>())
        , features(app::wireFeatures(engine))
    {}
    ~Bot() { engine.shutdown(); }
    engine::Engine engine;
    app::Features features;
};

// What the window showed at one step of the upgrade.
struct Seen
{
    bool visible = false;
    QString table;
    QString column;
    int position = 0;
    int maximum = 0;
};

QString shotsFolder()
{
    const QString folder = QDir::current().filePath(QStringLiteral("shots"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

void TestUpgradeWindow::windowFollowsTheStartUpgrade()
{
    QTemporaryDir dir;
    const QString path = makeNewFile(dir.path(), 5);
    const QStringList users = lastColumns("Users", 3);
    const QStringList commands = lastColumns("Commands", 1);
    {
        Database db;
        QVERIFY(db.open(path));
        QVERIFY(dropColumns(db.connection(), "Users", users));
        QVERIFY(dropColumns(db.connection(), "Commands", commands));
    }
    Bot bot(dir.path());
    console::UpgradeWindow window;
    window.follow(bot.engine);
    QList<Seen> seen;
    bool shot = false;
    QObject::connect(&bot.engine, &engine::Engine::databaseUpgrade, &window, [&] {
        seen.append({window.isVisible(), window.tableLine(), window.columnLine(), window.position(), window.maximum()});
        if (!shot && window.columnLine().contains(users.at(1)))
            shot = window.grab().save(QDir(shotsFolder()).filePath("upgrade-window-start.png"));
    });
    QSignalSpy ended(&bot.engine, &engine::Engine::databaseUpgradeEnded);
    QString why;
    QVERIFY2(bot.engine.start(&why), qPrintable(why));
    QVERIFY(shot);

    QCOMPARE(window.windowTitle(), QStringLiteral("Обновление базы данных"));
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!seen.isEmpty());
    for (const Seen &s : seen)
        QVERIFY(s.visible);
    // Each added column shows its table and its name, the progress on that column's place.
    const int m = int(Schema::table(TableId::Users).columns.size());
    QList<int> usersProgress;
    QStringList columnLines;
    for (const Seen &s : seen) {
        if (s.table == QStringLiteral("Обновление таблицы \"Users\"")) {
            QCOMPARE(s.maximum, m - 1);
            if (usersProgress.isEmpty() || usersProgress.last() != s.position)
                usersProgress.append(s.position);
        }
        if (columnLines.isEmpty() || columnLines.last() != s.column)
            columnLines.append(s.column);
    }
    QCOMPARE(usersProgress, (QList<int>{m - 4, m - 3, m - 2, m - 1}));
    for (const QString &c : users + commands)
        QVERIFY2(columnLines.contains("Добавление поля \"" + c + "\"..."), qPrintable(c));
    // Done: the window closes and the bot knows its file was upgraded.
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().toBool(), true);
    QVERIFY(!window.isVisible());
    QVERIFY(bot.engine.database().upgraded());
    // The lines are in the log too, which is all a bot without a window shows of them.
    const QString log = bot.engine.eventLog().lines().join(u'\n');
    QVERIFY(log.contains("Обновление таблицы \"Users\""));
    for (const QString &c : users)
        QVERIFY(log.contains("Добавление поля \"" + c + "\""));
}

void TestUpgradeWindow::failedUpgradeLeavesTheWindow()
{
    QTemporaryDir dir;
    const QString path = makeNewFile(dir.path(), 2);
    {
        // Jokes as something that cannot gain columns: a view of the old table's first column.
        Database db;
        QVERIFY(db.open(path));
        QSqlQuery q(db.connection());
        QVERIFY(q.exec("ALTER TABLE Jokes RENAME TO JokesKept"));
        QVERIFY(q.exec("CREATE VIEW Jokes AS SELECT ID FROM JokesKept"));
    }
    Bot bot(dir.path());
    console::UpgradeWindow window;
    window.follow(bot.engine);
    QSignalSpy ended(&bot.engine, &engine::Engine::databaseUpgradeEnded);
    bot.engine.start();
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().toBool(), false);
    // The window stays with the table that failed, for the operator to see.
    QVERIFY(window.isVisible());
    QCOMPARE(window.tableLine(), QStringLiteral("Обновление таблицы \"Jokes\""));
    QVERIFY(window.columnLine().startsWith("Добавление поля \""));
    QVERIFY(!bot.engine.database().upgraded());
}

void TestUpgradeWindow::selfCheckFillsTheNewColumns_data()
{
    QTest::addColumn<bool>("option");
    QTest::newRow("AutoCompleteAfterUpgradeDB on") << true;
    QTest::newRow("AutoCompleteAfterUpgradeDB off") << false;
}

void TestUpgradeWindow::selfCheckFillsTheNewColumns()
{
    QFETCH(bool, option);
    QTemporaryDir dir;
    const QString path = makeNewFile(dir.path(), 4);
    const QStringList dropped = lastColumns("Users", 4);
    {
        Database db;
        QVERIFY(db.open(path));
        QVERIFY(dropColumns(db.connection(), "Users", dropped));
    }
    Bot bot(dir.path());
    QString why;
    QVERIFY2(bot.engine.start(&why), qPrintable(why));
    QVERIFY(bot.engine.database().upgraded());
    bot.engine.configFile().settings().setBoolValue(store::ini::Settings::AutoCompleteAfterUpgradeDB, option);
    QVERIFY(bot.features.diagnostics);
    bot.features.diagnostics->runSelfCheck();
    QVERIFY(!bot.engine.database().upgraded()); // only the first check after the upgrade fills

    const QList<QStringList> rows = contents(bot.engine.database().connection(), "Users", dropped);
    QCOMPARE(rows.size(), 4);
    for (const QStringList &row : rows) {
        for (int i = 0; i < dropped.size(); ++i) {
            const ColumnType type = Schema::findColumn(TableId::Users, dropped.at(i))->type;
            if (!option) {
                QCOMPARE(row.at(i), QStringLiteral("<null>"));
                continue;
            }
            if (type == ColumnType::Text || type == ColumnType::Memo)
                QCOMPARE(row.at(i), QStringLiteral("Не указано"));
            else if (type == ColumnType::Integer)
                QCOMPARE(row.at(i), QStringLiteral("0"));
            else if (type == ColumnType::YesNo)
                QCOMPARE(row.at(i), QStringLiteral("1"));
            else
                QVERIFY2(row.at(i) != u"<null>" && !row.at(i).isEmpty(), qPrintable(dropped.at(i)));
        }
    }
    // A later check leaves fields that became empty since alone.
    QSqlQuery q(bot.engine.database().connection());
    QVERIFY(q.exec(QStringLiteral("UPDATE Users SET %1 = NULL").arg(Schema::quoted(dropped.first()))));
    bot.features.diagnostics->runSelfCheck();
    for (const QStringList &row : contents(bot.engine.database().connection(), "Users", dropped))
        QCOMPARE(row.first(), QStringLiteral("<null>"));
}

QTEST_MAIN(TestUpgradeWindow)
#include "tst_upgradewindow.moc"

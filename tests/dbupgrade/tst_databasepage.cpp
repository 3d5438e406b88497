// The "База данных" page on a real database file, drawn offscreen: the seven rows with their
// counts, switching a table off and on, exporting and importing a table, upgrading an older table.

#include <QAction>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "bot/console/pagecontext.h"
#include "bot/console/pages/databasepage.h"
#include "bot/console/pages/userspage.h"
#include "bot/console/tablemodel.h"
#include "bot/store/database.h"
#include "bot/store/schema.h"
#include "support/windowfixture.h"

using namespace mervok;
using console::DatabasePage;

class TestDatabasePage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsShowTheTables();
    void switchOffAndOn();
    void exportThenImport();
    void refusedImportChangesNothing();
    void upgradeAddsColumns();
    void buttonsNeedASelection();
    void usersPageExportAndImport();

private:
    void shoot(const QString &name);
    QTreeWidgetItem *row(int n) { return m_page->list()->topLevelItem(n); }
    void select(int n)
    {
        m_page->list()->setCurrentItem(row(n));
        row(n)->setSelected(true);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<store::Database> m_db;
    RecordingPrompter m_prompter;
    console::PageContext m_context;
    std::unique_ptr<DatabasePage> m_page;
    QString m_answer;
};

void TestDatabasePage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<store::Database>();
    QVERIFY(m_db->open(m_dir->filePath(store::Database::fileName())));
    QCOMPARE(m_db->openTables({}), 7);
    m_prompter.shown.clear();
    m_context.database = m_db.get();
    m_context.prompter = &m_prompter;
    m_page = std::make_unique<DatabasePage>(m_context);
    m_page->chooseFile = [this](DatabasePage::Dialog, const QString &, const QString &) { return m_answer; };
    m_page->resize(820, 300);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestDatabasePage::cleanup()
{
    m_page.reset();
    m_db.reset();
    m_dir.reset();
}

void TestDatabasePage::shoot(const QString &name)
{
    const QString folder = QDir::current().filePath(QStringLiteral("shots"));
    QDir().mkpath(folder);
    QVERIFY(m_page->grab().save(QDir(folder).filePath(name + ".png")));
}

void TestDatabasePage::rowsShowTheTables()
{
    QCOMPARE(m_page->list()->topLevelItemCount(), 7);
    QCOMPARE(m_page->list()->headerItem()->text(0), QStringLiteral("База данных"));
    QCOMPARE(m_page->list()->headerItem()->text(1), QStringLiteral("Полей"));
    QCOMPARE(m_page->list()->headerItem()->text(2), QStringLiteral("Записей"));
    QCOMPARE(row(0)->text(0), QStringLiteral("Пользователи"));
    QCOMPARE(row(6)->text(0), QStringLiteral("Услуги"));
    QCOMPARE(row(0)->text(1).toInt(), int(store::Schema::table(store::TableId::Users).columns.size()));
    QCOMPARE(row(0)->text(2).toInt(), m_db->rows(store::TableId::Users).count());
    QCOMPARE(row(2)->text(1).toInt(), int(store::Schema::table(store::TableId::Commands).columns.size()));
    for (const char *name : {"Включить", "Отключить", "Импорт", "Экспорт", "Апгрейд", "Обновить"})
        QVERIFY2(m_page->action(QString::fromUtf8(name)), name);
    select(6);
    m_page->switchOff(); // an off row among the on ones
    m_page->refresh();
    QVERIFY(!m_db->rows(store::TableId::Shop).isOpen());
    shoot("database-page");
}

void TestDatabasePage::switchOffAndOn()
{
    select(5); // Jokes
    m_page->switchOff();
    QVERIFY(!m_db->rows(store::TableId::Jokes).isOpen());
    m_page->refresh();
    m_page->switchOn();
    QVERIFY(m_db->rows(store::TableId::Jokes).isOpen());
}

void TestDatabasePage::exportThenImport()
{
    select(2); // Commands
    const int before = m_db->rows(store::TableId::Commands).count();
    QVERIFY(before > 0);
    // The ADTG filter still writes the XML form, under a name that says so.
    m_answer = m_dir->filePath("Команды.adtg");
    m_page->exportTable();
    QVERIFY(QFile::exists(m_dir->filePath("Команды.xml")));
    QVERIFY(m_prompter.shown.isEmpty());

    QSqlQuery q(m_db->connection());
    QVERIFY(q.exec("DELETE FROM Commands"));
    m_page->refresh();
    QCOMPARE(row(2)->text(2), QStringLiteral("0"));
    m_answer = m_dir->filePath("Команды.xml");
    m_page->importTable();
    QVERIFY2(m_prompter.shown.isEmpty(), qPrintable(m_prompter.shown.join('\n')));
    QCOMPARE(row(2)->text(2).toInt(), before);
}

void TestDatabasePage::refusedImportChangesNothing()
{
    select(0);
    const int before = m_db->rows(store::TableId::Users).count();
    QFile bad(m_dir->filePath("bad.xml"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a SYSTEM \"file:///etc/passwd\">]><DATAPACKET>&a;</DATAPACKET>");
    bad.close();
    m_answer = bad.fileName();
    m_page->importTable();
    QCOMPARE(m_prompter.shown.size(), 1);
    QCOMPARE(m_db->rows(store::TableId::Users).count(), before);
}

void TestDatabasePage::upgradeAddsColumns()
{
    // An operator's older Groups table without its last column.
    m_db->closeTable(store::TableId::Groups);
    const auto &columns = store::Schema::table(store::TableId::Groups).columns;
    QSqlQuery q(m_db->connection());
    QVERIFY2(q.exec(QStringLiteral("ALTER TABLE Groups DROP COLUMN %1").arg(store::Schema::quoted(columns.last().name))),
             qPrintable(q.lastError().text()));
    QVERIFY(m_db->reopenTable(store::TableId::Groups));
    m_page->refresh();
    QCOMPARE(row(4)->text(1).toInt(), int(columns.size()) - 1);
    select(4);
    m_page->upgradeTable();
    QCOMPARE(row(4)->text(1).toInt(), int(columns.size()));
    QVERIFY(m_db->rows(store::TableId::Groups).isOpen());
    QVERIFY(m_db->rows(store::TableId::Groups).missingColumns().isEmpty());
    shoot("database-page-upgraded");
}

void TestDatabasePage::buttonsNeedASelection()
{
    m_page->list()->clearSelection();
    m_page->list()->setCurrentItem(nullptr);
    m_answer = m_dir->filePath("x.xml");
    m_page->switchOff();
    m_page->exportTable();
    for (store::TableId id : {store::TableId::Users, store::TableId::Jokes})
        QVERIFY(m_db->rows(id).isOpen());
    QVERIFY(!QFile::exists(m_answer));
}

void TestDatabasePage::usersPageExportAndImport()
{
    QSqlQuery q(m_db->connection());
    for (int i = 0; i < 30; ++i)
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Users (ID, Nick) VALUES (%1, 'ник %1')").arg(500 + i)));
    const int before = m_db->rows(store::TableId::Users).count();
    console::UsersPage users(m_context);
    QString answer;
    users.chooseFile = [&](bool, const QString &, const QString &) { return answer; };

    // The binary form is refused with a message and nothing is written.
    answer = m_dir->filePath("Users.adtg");
    users.exportFile(QStringLiteral("Users.adtg"));
    QCOMPARE(m_prompter.shown.size(), 1);
    QVERIFY(!QFile::exists(answer));

    answer = m_dir->filePath("Users.xml");
    users.exportFile(QStringLiteral("Users.xml"));
    QVERIFY(QFile::exists(answer));
    QVERIFY(q.exec("DELETE FROM Users"));
    users.importXml();
    QCOMPARE(m_prompter.shown.size(), 1);
    QCOMPARE(m_db->rows(store::TableId::Users).count(), before);
    QCOMPARE(users.model()->rowCount(), before);
}

QTEST_MAIN(TestDatabasePage)
#include "tst_databasepage.moc"

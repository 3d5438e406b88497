// The "База данных" page on a real database file, drawn offscreen: the seven rows with their
// counts, switching a table off and on, exporting and importing a table, upgrading an older table.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "bot/console/pagecontext.h"
#include "bot/console/pages/databasepage.h"
#include "bot/console/pages/importusersdialog.h"
#include "bot/console/pages/upgradewindow.h"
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
    void textImportReportsRefusedRows();
    void textImportNumbersAndSeparators_data();
    void textImportNumbersAndSeparators();
    void textImportRefusedWhole_data();
    void textImportRefusedWhole();

private:
    void shoot(const QString &name);
    QTreeWidgetItem *row(int n) { return m_page->list()->topLevelItem(n); }
    void select(int n)
    {
        m_page->list()->setCurrentItem(row(n));
        row(n)->setSelected(true);
    }

    // Writes the lines as a UTF-8 text file in the test's folder.
    QString textFile(const QStringList &lines, const QString &name = QStringLiteral("users.txt"))
    {
        QFile f(m_dir->filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(lines.join("\r\n").toUtf8());
        return f.fileName();
    }
    // The names into "Порядок данных:" the way the operator moves them, one by one.
    static void chooseOrder(console::ImportUsersDialog &d, const QStringList &names)
    {
        for (const QString &name : names) {
            const QList<QListWidgetItem *> found = d.available()->findItems(name, Qt::MatchExactly);
            QVERIFY2(found.size() == 1, qPrintable(name));
            d.available()->setCurrentItem(found.first());
            QVERIFY(d.findChild<QPushButton *>("btnToOrder")->isEnabled());
            QTest::mouseClick(d.findChild<QPushButton *>("btnToOrder"), Qt::LeftButton);
        }
    }
    store::Row user(quint32 uin)
    {
        return m_db->rows(store::TableId::Users).read({store::Users::UIN, qlonglong(uin)});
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
    QStringList shown;
    m_page->observeUpgrade = [&](console::UpgradeWindow &w) {
        shown << w.windowTitle() << QString::number(w.isVisible()) << w.tableLine() << w.columnLine()
              << QString("%1/%2").arg(w.position()).arg(w.maximum());
        const QString folder = QDir::current().filePath(QStringLiteral("shots"));
        QDir().mkpath(folder);
        w.grab().save(QDir(folder).filePath("upgrade-window-page.png"));
    };
    m_page->upgradeTable();
    QCOMPARE(shown, (QStringList{"Обновление базы данных", "1", "Обновление таблицы \"Groups\"",
                                 "Добавление поля \"" + columns.last().name + "\"...",
                                 QString("%1/%1").arg(columns.size() - 1)}));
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

void TestDatabasePage::textImportReportsRefusedRows()
{
    using store::Users;
    store::Rows &rows = m_db->rows(store::TableId::Users);
    QVERIFY(rows.append({{Users::ID, 7}, {Users::UIN, 500001}, {Users::Nick, "Старый"}}).isValid());
    const QString file = textFile({
        "600001;Аня;20;0",         // 1
        "600002;Боря;31;1",        // 2
        "abc;Вова;22;0",           // 3 bad UIN
        "600001;Аня2;20;0",        // 4 the file's line 1 has it
        "500001;Старый;40;0",      // 5 the table has it
        "600003;Гена;22",          // 6 too few values
        "600004;Дима;много;0",     // 7 no number
        "600005;Ева;25;0;лишнее",  // 8 too many values
        "",                        // 9 nothing
        "600006;Женя;19;да",       // 10
        "0;Ноль;19;0",             // 11 no UIN
        "4294967296;Велик;19;0",   // 12 beyond a UIN
    });
    console::UsersPage page(m_context);
    QStringList report;
    QString status;
    int progress = -1, maximum = -1;
    page.onImportDialog = [&](console::ImportUsersDialog &d) {
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Импорт списка пользователей из TXT файла"));
        QCOMPARE(d.statusLine()->text(), QStringLiteral("Нажмите кнопку \"Старт\""));
        QCOMPARE(d.available()->count(), int(store::Schema::table(store::TableId::Users).columns.size()));
        QVERIFY(!d.findChild<QPushButton *>("btnToFields")->isEnabled());
        d.fileEdit()->setText(file);
        QCOMPARE(d.previewText(), QStringLiteral("600001;Аня;20;0\n600002;Боря;31;1\nabc;Вова;22;0"));
        chooseOrder(d, {"UIN", "Nick", "age", "Ban"});
        QTest::mouseClick(d.startButton(), Qt::LeftButton);
        for (int i = 0; i < d.report()->count(); ++i)
            report << d.report()->item(i)->text();
        status = d.statusLine()->text();
        progress = d.progressBar()->value();
        maximum = d.progressBar()->maximum();
        const QString folder = QDir::current().filePath(QStringLiteral("shots"));
        QDir().mkpath(folder);
        d.grab().save(QDir(folder).filePath("importusers.png"));
    };
    page.importText();

    QCOMPARE(status, QStringLiteral("Импорт завершен"));
    QCOMPARE(maximum, 12);
    QCOMPARE(progress, 12);
    QCOMPARE(report, (QStringList{
                         "Строка 3: неверный UIN «abc» — abc;Вова;22;0",
                         "Строка 4: UIN 600001 уже был в строке 1 — 600001;Аня2;20;0",
                         "Строка 5: UIN 500001 уже есть в таблице — 500001;Старый;40;0",
                         "Строка 6: полей 3 вместо 4 — 600003;Гена;22",
                         "Строка 7: значение «много» не подходит для поля age — 600004;Дима;много;0",
                         "Строка 8: полей 5 вместо 4 — 600005;Ева;25;0;лишнее",
                         "Строка 11: неверный UIN «0» — 0;Ноль;19;0",
                         "Строка 12: неверный UIN «4294967296» — 4294967296;Велик;19;0",
                     }));
    // The good lines are rows with the line's values over a new user's; nothing of the refused ones.
    QCOMPARE(rows.count(), 4);
    QCOMPARE(user(600001).text(Users::Nick), QStringLiteral("Аня"));
    QCOMPARE(user(600001).integer(Users::age), 20);
    QCOMPARE(user(600001).boolean(Users::Ban), false);
    QCOMPARE(user(600001).integer(Users::Room), -1);
    QCOMPARE(user(600001).text(Users::step), QStringLiteral("nil"));
    QCOMPARE(user(600002).boolean(Users::Ban), true);
    QCOMPARE(user(600006).boolean(Users::Ban), true);
    QCOMPARE(user(500001).integer(Users::age), 0); // the row the table had is untouched
    for (quint32 refused : {600003u, 600004u, 600005u})
        QVERIFY(!user(refused));
    QCOMPARE(page.model()->rowCount(), 4);
}

void TestDatabasePage::textImportNumbersAndSeparators_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("generate");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("nicks");
    // The table holds ID 40 already.
    QTest::newRow("numbers made") << QStringList{"700001|Аня", "700002|Боря"} << "|" << QStringList{"UIN", "Nick"} << true
                                  << QList<int>{41, 42} << QStringList{"Аня", "Боря"};
    QTest::newRow("no numbers: 1") << QStringList{"700001|Аня", "700002|Боря"} << "|" << QStringList{"UIN", "Nick"} << false
                                   << QList<int>{1, 1} << QStringList{"Аня", "Боря"};
    QTest::newRow("the file's numbers") << QStringList{"5;700001;Аня", "9;700002;Боря"} << ";" << QStringList{"ID", "UIN", "Nick"}
                                        << false << QList<int>{5, 9} << QStringList{"Аня", "Боря"};
    QTest::newRow("lines end with it") << QStringList{"700001;Аня;", "700002;Боря;"} << ";" << QStringList{"UIN", "Nick"} << true
                                       << QList<int>{41, 42} << QStringList{"Аня", "Боря"};
    QTest::newRow("empty last value") << QStringList{"700001;;", "700002;Боря"} << ";" << QStringList{"UIN", "Nick"} << true
                                      << QList<int>{41, 42} << QStringList{"", ""};
    QTest::newRow("separator of two") << QStringList{"700001::Аня:Ли", "700002::Боря"} << "::" << QStringList{"UIN", "Nick"}
                                      << true << QList<int>{41, 42} << QStringList{"Аня:Ли", "Боря"};
}

void TestDatabasePage::textImportNumbersAndSeparators()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, separator);
    QFETCH(QStringList, order);
    QFETCH(bool, generate);
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, nicks);
    using store::Users;
    QVERIFY(m_db->rows(store::TableId::Users).append({{Users::ID, 40}, {Users::UIN, 500001}}).isValid());
    console::UserTextImport import;
    import.separator = separator;
    import.order = order;
    import.generateIds = generate;
    const console::UserTextImport::Result r = import.run(m_db->rows(store::TableId::Users), lines);
    QVERIFY(r.ran);
    // "700001;;" ends with the separator, so the next line gains none and lacks its last value.
    if (QTest::currentDataTag() == QByteArray("empty last value")) {
        QCOMPARE(r.imported, 1);
        QCOMPARE(r.refused.size(), 1);
        QCOMPARE(r.refused.first().line, 2);
        QCOMPARE(user(700001).integer(Users::ID), ids.at(0));
        QCOMPARE(user(700001).text(Users::Nick), nicks.at(0));
        return;
    }
    QCOMPARE(r.imported, 2);
    QVERIFY(r.refused.isEmpty());
    QCOMPARE(user(700001).integer(Users::ID), ids.at(0));
    QCOMPARE(user(700002).integer(Users::ID), ids.at(1));
    QCOMPARE(user(700001).text(Users::Nick), nicks.at(0));
    QCOMPARE(user(700002).text(Users::Nick), nicks.at(1));
}

void TestDatabasePage::textImportRefusedWhole_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("status");
    QTest::newRow("no file") << "missing.txt" << QStringList{"UIN", "Nick"} << false << "Файл не найден";
    QTest::newRow("no UIN") << "users.txt" << QStringList{"Nick"} << false << "В порядке данных нет поля UIN";
    QTest::newRow("chat on") << "users.txt" << QStringList{"UIN", "Nick"} << true << "Импорт недоступен во включенном чате";
    QTest::newRow("no order") << "users.txt" << QStringList{} << false << "Нажмите кнопку \"Старт\"";
}

void TestDatabasePage::textImportRefusedWhole()
{
    QFETCH(QString, file);
    QFETCH(QStringList, order);
    QFETCH(bool, loggedIn);
    QFETCH(QString, status);
    textFile({"700001;Аня", "700002;Боря"});
    m_context.loggedIn = [loggedIn] { return loggedIn; };
    console::ImportUsersDialog d(m_context);
    d.show();
    d.fileEdit()->setText(m_dir->filePath(file));
    chooseOrder(d, order);
    const console::UserTextImport::Result r = d.start();
    m_context.loggedIn = [] { return false; };
    QVERIFY(!r.ran);
    QCOMPARE(d.statusLine()->text(), status);
    QCOMPARE(m_db->rows(store::TableId::Users).count(), 0);
}

QTEST_MAIN(TestDatabasePage)
#include "tst_databasepage.moc"

#include <QtTest>

#include "bot/store/database.h"

using namespace mervok::store;

class TestStore : public QObject
{
    Q_OBJECT
private slots:
    void freshDatabaseHasDefaults();
};

void TestStore::freshDatabaseHasDefaults()
{
    QTemporaryDir dir;
    Database db;
    QString why;
    QVERIFY2(db.open(dir.filePath("DB1.sqlite"), &why), qPrintable(why));
    QCOMPARE(db.openTables({}), 7);
    QCOMPARE(db.table("Settings")->recordCount(), 1);
    QCOMPARE(db.table("commands")->text("HELP"), QString("!помощь"));
}

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"

// The pool file: how a line splits into UIN, password and limit, and that the file written back
// reads the same and is readable by its owner only.

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "bot/pools/poolfile.h"
#include "pools/poolfixture.h"

using mervok::pools::PoolEntry;
using mervok::pools::PoolFile;

class TestPoolFile : public QObject
{
    Q_OBJECT

private slots:
    void parseLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("isPool");
        QTest::addColumn<uint>("uin");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("limit");

        QTest::newRow("plain") << QStringLiteral("123456=secret¦25") << true << 123456u << "secret" << 25;
        QTest::newRow("password holds =") << QStringLiteral("123456=a=b==c¦7") << true << 123456u << "a=b==c" << 7;
        QTest::newRow("first ¦ ends the password")
            << QStringLiteral("123456=pa¦ss¦9") << true << 123456u << "pa" << 25; // "ss¦9" is no number
        QTest::newRow("ascii bar is part of the password")
            << QStringLiteral("123456=pa|ss¦3") << true << 123456u << "pa|ss" << 3;
        QTest::newRow("empty password") << QStringLiteral("42=¦10") << true << 42u << "" << 10;
        QTest::newRow("no limit separator") << QStringLiteral("42=pw") << true << 42u << "pw" << 25;
        QTest::newRow("limit not a number") << QStringLiteral("42=pw¦x") << true << 42u << "pw" << 25;
        QTest::newRow("largest UIN") << QStringLiteral("4294967295=pw¦1") << true << 4294967295u << "pw" << 1;
        QTest::newRow("UIN too large") << QStringLiteral("4294967296=pw¦1") << false << 0u << "" << 0;
        QTest::newRow("no =") << QStringLiteral("123456") << false << 0u << "" << 0;
        QTest::newRow("UIN not a number") << QStringLiteral("abc=pw¦1") << false << 0u << "" << 0;
        QTest::newRow("empty line") << QString() << false << 0u << "" << 0;
    }

    void parseLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, isPool);
        PoolEntry e;
        QCOMPARE(PoolFile::parseLine(line, &e), isPool);
        if (!isPool)
            return;
        QFETCH(uint, uin);
        QFETCH(QString, password);
        QFETCH(int, limit);
        QCOMPARE(e.uin, quint32(uin));
        QCOMPARE(e.password, password);
        QCOMPARE(e.limit, limit);
    }

    void saveAndLoadKeepEveryPassword()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Resources/PoolList.dat"));
        const QList<PoolEntry> entries = {{111, QStringLiteral("a=b"), 25},
                                          {222, QStringLiteral("пароль|x"), 3},
                                          {333, QString(), 0}};
        QVERIFY(PoolFile::save(path, entries));
        bool exists = false;
        QCOMPARE(PoolFile::load(path, &exists), entries);
        QVERIFY(exists);

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("111=a=b\xC2\xA6" "25\r\n")); // U+00A6 in UTF-8, CR LF lines
    }

    void fileIsReadableByItsOwnerOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PoolList.dat"));
        // Also when an earlier file was readable by everyone.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("1=x\xC2\xA6" "1\r\n");
        old.close();
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                   | QFileDevice::ReadOther));
        QVERIFY(PoolFile::save(path, {{5, QStringLiteral("pw"), 25}}));
        const QFileDevice::Permissions p = QFile::permissions(path);
        QCOMPARE(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                      | QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        QVERIFY(p & QFileDevice::ReadOwner);
    }

    void windowsFileReads()
    {
        // A file brought over from a Windows installation: Windows-1251, where "¦" is byte A6.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PoolList.dat"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("777=\xEF\xE0\xF0\xEE\xEB\xFC\xA6" "12\r\n888=q\xA6" "5");
        f.close();
        const QList<PoolEntry> expected = {{777, QStringLiteral("пароль"), 12}, {888, QStringLiteral("q"), 5}};
        QCOMPARE(PoolFile::load(path), expected);
    }

    void unreadableFilesAtStartAreReportedAndKept_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QByteArray utf16;
        for (const char c : QByteArray("70001=secret\xA6" "25\r\n70002=other\xA6" "25\r\n"))
            utf16.append(c).append('\0');
        QByteArray binary;
        for (int i = 0; i < 900; ++i)
            binary += char((i * 131 + 7) & 0xFF);
        QTest::newRow("pool list in UTF-16 without a mark") << "Resources/PoolList.dat" << utf16;
        QTest::newRow("binary pool list") << "Resources/PoolList.dat" << binary;
        QTest::newRow("binary settings") << "Settings.ini" << binary;
        QTest::newRow("binary variables") << "Resources/VarList.txt" << binary;
    }

    // The start says which file it could not read, runs without it, and the shutdown leaves it as it
    // was: an unreadable pool list is not replaced by the default pool.
    void unreadableFilesAtStartAreReportedAndKept()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        PoolFixture bot({{file, bytes}});
        QStringList reports;
        for (const auto &[kind, text] : bot.errors) {
            if (text.contains(QFileInfo(file).fileName()))
                reports << text;
        }
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports.first().startsWith(QStringLiteral("Не удалось прочитать файл")));
        bot.engine->shutdown();
        bot.engine.reset();
        QCOMPARE(bot.read(file), bytes);
    }

    void utf16WithItsMarkReads_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::newRow("UTF-16LE") << false;
        QTest::newRow("UTF-16BE") << true;
    }

    // Notepad's "Unicode" pool list: its accounts are loaded.
    void utf16WithItsMarkReads()
    {
        QFETCH(bool, bigEndian);
        QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const QChar c : QStringLiteral("70001=пароль\u00A625\r\n70002=q\u00A65\r\n")) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
        }
        PoolFixture bot({{"Resources/PoolList.dat", bytes}});
        QCOMPARE(bot.pools->poolCount(), 2);
        QVERIFY(bot.errors.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPoolFile)
#include "tst_poolfile.moc"

// The settings file: defaults, case-blind keys, tolerant reading and exact round trips.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "bot/store/inifile.h"
#include "bot/store/settingsini.h"
#include "bot/store/textfile.h"

#include <unistd.h>

using mervok::store::IniFile;
using mervok::store::SettingsIni;

namespace {

// The bytes of a literal, embedded zero bytes included.
template<qsizetype N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

// Text as Notepad's "Unicode" (little-endian) or "Unicode big endian" writes it, mark first.
QByteArray utf16(const char16_t *text, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const char16_t *c = text; *c; ++c) {
        const char hi = char(*c >> 8), lo = char(*c & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

} // namespace

class TestSettingsIni : public QObject
{
    Q_OBJECT

private slots:
    void defaultsWithoutFile();
    void readsKeysWithoutRegardToCase_data();
    void readsKeysWithoutRegardToCase();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void numbersAndBooleans_data();
    void numbersAndBooleans();
    void sharedKeysKeepFlagAndValueApart();
    void unknownKeysSurviveSave();
    void damagedFiles_data();
    void damagedFiles();
    void fileWithoutReadPermissionIsKept();
    void windows1251File();
};

void TestSettingsIni::defaultsWithoutFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    SettingsIni settings;
    QVERIFY(!settings.load(path));
    QCOMPARE(settings.intValue("Settings", "AutoPackLogsEvents"), 500);
    QCOMPARE(settings.value("Rooms", "SeparatorUserInRoom"), QStringLiteral(" :: "));
    QCOMPARE(settings.value("Registration", "DefCity"), QStringLiteral("Не указано"));
    QVERIFY(settings.boolValue("Settings", "AutoSaveSettings"));
    QVERIFY(!settings.boolValue("Settings", "UseRecords"));

    // The first save writes every key with its default, and it reads back unchanged.
    QVERIFY(settings.save(path));
    IniFile written;
    QVERIFY(written.load(path));
    for (const SettingsIni::Key &k : SettingsIni::knownKeys()) {
        QVERIFY2(written.contains(k.section, k.key), k.key);
        QCOMPARE(written.value(k.section, k.key), QString::fromUtf8(k.defaultValue));
    }
}

void TestSettingsIni::readsKeysWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("fileText");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("lower-case key") << "[Settings]\nautopacklogsevents=42\n" << "Settings" << "AutoPackLogsEvents" << "42";
    QTest::newRow("upper-case section") << "[QUIZ]\nTimeOut=60\n" << "Quiz" << "TimeOut" << "60";
    QTest::newRow("blanks around") << "  [Quiz]  \n  TimeOut =  61  \n" << "Quiz" << "timeout" << "61";
    QTest::newRow("last of duplicates wins") << "[Quiz]\nTimeOut=1\ntimeout=2\n" << "Quiz" << "TimeOut" << "2";
    QTest::newRow("section repeated") << "[Quiz]\nTimeOut=1\n[Chat]\n[quiz]\nLevel=7\n" << "Quiz" << "Level" << "7";
    QTest::newRow("value with =") << "[Announce]\nText=a=b\n" << "Announce" << "Text" << "a=b";
    QTest::newRow("comment skipped") << "[Quiz]\n;TimeOut=5\n" << "Quiz" << "TimeOut" << "300";
    QTest::newRow("CR only line ends") << "[Quiz]\rTimeOut=9\r" << "Quiz" << "TimeOut" << "9";
}

void TestSettingsIni::readsKeysWithoutRegardToCase()
{
    QFETCH(QString, fileText);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    QVERIFY(mervok::store::writeTextFileAtomic(path, fileText));
    SettingsIni settings;
    QVERIFY(settings.load(path));
    QCOMPARE(settings.value(section, key), expected);
}

void TestSettingsIni::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("Добро пожаловать!");
    QTest::newRow("leading and trailing blanks") << QStringLiteral(" :: ");
    QTest::newRow("empty") << QString();
    QTest::newRow("quotes inside") << QStringLiteral("отправьте \"0\".");
    QTest::newRow("enclosed in quotes") << QStringLiteral("\"quoted\"");
    QTest::newRow("line breaks cannot add keys") << QStringLiteral("line1\r\n[Settings]\nDebug=0");
    QTest::newRow("backslashes") << QStringLiteral(" C:\\path\\n ");
    QTest::newRow("semicolon first") << QStringLiteral(";not a comment");
}

void TestSettingsIni::valuesRoundTrip()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    SettingsIni settings;
    settings.setValue("Announce", "Text", value);
    settings.setBoolValue("Settings", "Debug", true);
    QVERIFY(settings.save(path));
    SettingsIni again;
    QVERIFY(again.load(path));
    QCOMPARE(again.value("Announce", "Text"), value);
    QCOMPARE(again.value("Settings", "Debug"), QStringLiteral("1"));
}

void TestSettingsIni::numbersAndBooleans_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expectedInt");
    QTest::addColumn<bool>("expectedBool");
    // The key is AutoSaveSettingsInterval, whose default is 1.
    QTest::newRow("zero") << "0" << 0 << false;
    QTest::newRow("one") << "1" << 1 << true;
    QTest::newRow("number") << "15" << 15 << true;
    QTest::newRow("negative") << "-3" << -3 << true;
    QTest::newRow("text gives default") << "abc" << 1 << true;
    QTest::newRow("empty gives default") << "" << 1 << true;
    QTest::newRow("overflow gives default") << "99999999999999" << 1 << true;
}

void TestSettingsIni::numbersAndBooleans()
{
    QFETCH(QString, stored);
    QFETCH(int, expectedInt);
    QFETCH(bool, expectedBool);
    SettingsIni settings;
    settings.setValue("Settings", "AutoSaveSettingsInterval", stored);
    QCOMPARE(settings.intValue("settings", "autosavesettingsinterval"), expectedInt);
    QCOMPARE(settings.boolValue("Settings", "AutoSaveSettingsInterval"), expectedBool);
}

void TestSettingsIni::sharedKeysKeepFlagAndValueApart()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    SettingsIni settings;
    QCOMPARE(settings.value("Settings", "OnlyCustomMsgCount"), QStringLiteral("20"));
    QCOMPARE(settings.value("Settings", "IgnoreMsgSymbol"), QStringLiteral("!"));
    QVERIFY(!settings.boolValue("Settings", SettingsIni::kOnlyCustomMsgCountFlag));
    QVERIFY(!settings.boolValue("Settings", SettingsIni::kIgnoreMsgSymbolFlag));

    settings.setIntValue("Settings", "OnlyCustomMsgCount", 7);
    settings.setBoolValue("Settings", SettingsIni::kOnlyCustomMsgCountFlag, true);
    settings.setValue("Settings", "IgnoreMsgSymbol", "#");
    settings.setBoolValue("Settings", SettingsIni::kIgnoreMsgSymbolFlag, true);
    QVERIFY(settings.save(path));

    SettingsIni again;
    QVERIFY(again.load(path));
    QCOMPARE(again.intValue("Settings", "OnlyCustomMsgCount"), 7);
    QVERIFY(again.boolValue("Settings", SettingsIni::kOnlyCustomMsgCountFlag));
    QCOMPARE(again.value("Settings", "IgnoreMsgSymbol"), QStringLiteral("#"));
    QVERIFY(again.boolValue("Settings", SettingsIni::kIgnoreMsgSymbolFlag));
}

void TestSettingsIni::unknownKeysSurviveSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    QVERIFY(mervok::store::writeTextFileAtomic(
        path, "; the operator's note\n[Extra]\nColour=red\n# kept\n[Quiz]\nlevel=5\nnot a key\nOldKey=x\n"));
    SettingsIni settings;
    QVERIFY(settings.load(path));
    QVERIFY(settings.save(path));
    // Comments and lines that are no key stay in their place.
    const QStringList lines = mervok::store::readTextLines(path);
    QCOMPARE(lines.value(0), QStringLiteral("; the operator's note"));
    QCOMPARE(lines.mid(lines.indexOf(QStringLiteral("[Extra]")), 3),
             (QStringList{QStringLiteral("[Extra]"), QStringLiteral("Colour=red"), QStringLiteral("# kept")}));
    QCOMPARE(lines.mid(lines.indexOf(QStringLiteral("level=5")), 3),
             (QStringList{QStringLiteral("level=5"), QStringLiteral("not a key"), QStringLiteral("OldKey=x")}));
    IniFile written;
    QVERIFY(written.load(path));
    QCOMPARE(written.value("Extra", "Colour"), QStringLiteral("red"));
    QCOMPARE(written.value("Quiz", "OldKey"), QStringLiteral("x"));
    QCOMPARE(written.value("Quiz", "Level"), QStringLiteral("5"));
    // The known key is written once, not once per spelling.
    QCOMPARE(written.keys("Quiz").filter(QStringLiteral("level"), Qt::CaseInsensitive).size(), 1);
}

void TestSettingsIni::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expectedTimeOut");
    QTest::addColumn<bool>("readable"); // false: defaults, and the save leaves the file as it was

    QTest::newRow("truncated in a key") << QByteArray("[Quiz]\nTimeOut=120\nLev") << 120 << true;
    QTest::newRow("truncated in a section") << QByteArray("[Quiz]\nTimeOut=121\n[Sett") << 121 << true;
    QTest::newRow("binary") << bytes("\x00\xff\xfe[\x01]=\x00\n\x80\x81") << 300 << false;
    QTest::newRow("binary then valid") << bytes("\x00\x01\x02\n[Quiz]\nTimeOut=5\n") << 300 << false;
    QTest::newRow("unclosed section") << QByteArray("[Quiz\nTimeOut=7\n") << 7 << true;
    QTest::newRow("key without name") << QByteArray("[Quiz]\n=8\nTimeOut\n") << 300 << true;
    QTest::newRow("oversized is not read") << QByteArray(5 * 1024 * 1024, 'x') << 300 << false;
    QTest::newRow("one huge line") << (QByteArray("[Quiz]\nTimeOut=9\nText=") + QByteArray(1024 * 1024, 'y')) << 9
                                   << true;
    QTest::newRow("UTF-16LE with its mark") << utf16(u"[Quiz]\r\nTimeOut=11\r\n", false) << 11 << true;
    QTest::newRow("UTF-16BE with its mark") << utf16(u"[Quiz]\r\nTimeOut=12\r\n", true) << 12 << true;
    QTest::newRow("UTF-16 without a mark") << utf16(u"[Quiz]\r\nTimeOut=13\r\n", false).mid(2) << 300 << false;
}

void TestSettingsIni::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, expectedTimeOut);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    QFETCH(bool, readable);
    QVERIFY(mervok::store::writeFileAtomic(path, bytes));
    SettingsIni settings;
    settings.load(path);
    QCOMPARE(settings.intValue("Quiz", "TimeOut"), expectedTimeOut);
    QCOMPARE(settings.intValue("Settings", "AutoPackLogsEvents"), 500);
    QCOMPARE(mervok::store::isUnreadable(path), !readable);
    QVERIFY(settings.save(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (readable) {
        SettingsIni again;
        QVERIFY(again.load(path));
        QCOMPARE(again.intValue("Quiz", "TimeOut"), expectedTimeOut);
    } else {
        QCOMPARE(file.readAll(), bytes);
    }
}

void TestSettingsIni::fileWithoutReadPermissionIsKept()
{
    if (::geteuid() == 0)
        QSKIP("the superuser reads every file");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    QVERIFY(mervok::store::writeTextFileAtomic(path, "[Quiz]\nTimeOut=5\n"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    SettingsIni settings;
    QVERIFY(!settings.load(path));
    QVERIFY(mervok::store::isUnreadable(path));
    QVERIFY(settings.save(path));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(mervok::store::readTextFile(path), QStringLiteral("[Quiz]\nTimeOut=5\n"));
}

void TestSettingsIni::windows1251File()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    // "Привет" in Windows-1251.
    QVERIFY(mervok::store::writeFileAtomic(path, QByteArray("[Messages]\r\nDefStartMsg=\xcf\xf0\xe8\xe2\xe5\xf2\r\n")));
    SettingsIni settings;
    QVERIFY(settings.load(path));
    QCOMPARE(settings.value("Messages", "DefStartMsg"), QStringLiteral("Привет"));
}

QTEST_GUILESS_MAIN(TestSettingsIni)
#include "tst_settingsini.moc"

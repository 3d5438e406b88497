// The list file formats, the registration-step file and the registry that loads and saves them.

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "bot/engine/variablelist.h"
#include "bot/pools/poolfile.h"
#include "bot/store/barfile.h"
#include "bot/store/listfiles.h"
#include "bot/store/listviewfile.h"
#include "bot/store/regsteplist.h"
#include "bot/store/textfile.h"

using mervok::store::BarFile;
using mervok::store::ListFiles;
using mervok::store::ListViewFile;
using mervok::store::RegStepList;

namespace {

// The bytes of a literal, embedded zero bytes included.
template<qsizetype N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

const QString bar = QString(QChar(0x00A6));

QString lv(QString text)
{
    return text.replace(u'^', QChar(0x00A6));
}

} // namespace

class TestListFiles : public QObject
{
    Q_OBJECT

private slots:
    void listViewLine_data();
    void listViewLine();
    void listViewRoundTrip();
    void barLine_data();
    void barLine();
    void listFilesAreTolerant_data();
    void listFilesAreTolerant();
    void regStepsFile();
    void registryLoadsInOrderAndStopsAtFailure();
    void registrySavesAndSkips();
    void sharedFolderReadsEarlierCopies();
    void linesNotUnderstoodSurviveSave_data();
    void linesNotUnderstoodSurviveSave();
    void unreadableFilesAreNotWrittenOver_data();
    void unreadableFilesAreNotWrittenOver();
};

void TestListFiles::listViewLine_data()
{
    QTest::addColumn<int>("further");
    QTest::addColumn<bool>("hasFlag");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("enabled");

    // '^' stands for the broken bar in these rows.
    QTest::newRow("three columns and flag") << 3 << true << lv("ad=text^5^x^1") << QStringList{"ad", "text", "5", "x"} << true;
    QTest::newRow("flag off") << 3 << true << lv("ad=a^b^c^0") << QStringList{"ad", "a", "b", "c"} << false;
    QTest::newRow("no flag written means off") << 1 << true << lv("123=x^") << QStringList{"123", "x"} << false;
    QTest::newRow("last column takes rest") << 2 << false << lv("t=a^b=c d") << QStringList{"t", "a", "b=c d"} << true;
    QTest::newRow("missing columns are empty") << 3 << true << "only=" << QStringList{"only", "", "", ""} << false;
    QTest::newRow("no equals sign") << 2 << false << "lonely" << QStringList{"lonely", "", ""} << true;
    QTest::newRow("second equals stays in column") << 1 << false << lv("a=b=c^") << QStringList{"a", "b=c"} << true;
    QTest::newRow("extra columns go to the flag") << 1 << true << lv("a=b^c^1") << QStringList{"a", "b"} << false;
    QTest::newRow("empty cells") << 2 << true << lv("=^^1") << QStringList{"", "", ""} << true;
}

void TestListFiles::listViewLine()
{
    QFETCH(int, further);
    QFETCH(bool, hasFlag);
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    QFETCH(bool, enabled);
    const ListViewFile format(further, hasFlag);
    const ListViewFile::Row row = format.parseLine(line);
    QCOMPARE(row.cells, cells);
    QCOMPARE(row.enabled, enabled);
}

void TestListFiles::listViewRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Services/AdsList.dat");
    const ListViewFile format(3, true);
    const QList<ListViewFile::Row> rows = {
        {{"Реклама", "Текст с = и | внутри", "10", ""}, true},
        {{"2", "", "", "last"}, false},
    };
    QVERIFY(format.write(path, rows));
    QCOMPARE(mervok::store::readTextLines(path).first(),
             QStringLiteral("Реклама=Текст с = и | внутри") + bar + "10" + bar + bar + "1");
    const auto back = format.read(path);
    QVERIFY(back);
    QCOMPARE(*back, rows);

    // A line break inside a cell cannot start a row of its own.
    QVERIFY(format.write(path, {{{"a", "line1\nb=x" + bar + bar + bar + "1", "", ""}, true}}));
    QCOMPARE(format.read(path)->size(), 1);

    QVERIFY(!format.read(dir.filePath("missing.dat")));
}

void TestListFiles::barLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("fields") << "a|b|c" << QStringList{"a", "b", "c"};
    QTest::newRow("empty fields kept") << "a||c|" << QStringList{"a", "", "c", ""};
    QTest::newRow("single") << "alone" << QStringList{"alone"};
    QTest::newRow("blanks kept") << " a | b " << QStringList{" a ", " b "};
}

void TestListFiles::barLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(BarFile::parseLine(line), fields);
    QCOMPARE(BarFile::formatLine(fields), line);
}

void TestListFiles::listFilesAreTolerant_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstCell");

    QTest::newRow("truncated last line") << QByteArray("a=1\xc2\xa6" "1\r\nb=2\xc2\xa6") << 2 << "a";
    QTest::newRow("truncated in a UTF-8 character") << QByteArray("\xd0\x90=1\xc2") << 1 << "\xd0\x90";
    QTest::newRow("binary is not read") << bytes("\x00\x01=\x02\xff\n\xfe") << -2 << QString();
    QTest::newRow("Windows-1251") << QByteArray("\xcd\xee\xe2\xee\xf1\xf2\xe8=x\xa6" "1\r\n") << 1 << "Новости";
    QTest::newRow("empty") << QByteArray() << 0 << QString();
    QTest::newRow("only blank lines") << QByteArray("\r\n \r\n\n") << 0 << QString();
    QTest::newRow("oversized is not read") << QByteArray() << -1 << QString();
}

void TestListFiles::listFilesAreTolerant()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    QFETCH(QString, firstCell);
    QTemporaryDir dir;
    const QString path = dir.filePath("NewsList.dat");
    if (rows == -1) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(mervok::store::kMaxTextFileBytes + 1));
    } else {
        QVERIFY(mervok::store::writeFileAtomic(path, bytes));
    }
    const auto read = ListViewFile(4, true).read(path);
    if (rows < 0) {
        QVERIFY(!read);
        QVERIFY(!BarFile::read(path));
        // Nothing was read, so nothing may replace the file.
        QVERIFY(!ListViewFile(4, true).write(path, {}));
        QVERIFY(!BarFile::write(path, {}));
        QCOMPARE(QFileInfo(path).size(), rows == -1 ? mervok::store::kMaxTextFileBytes + 1 : bytes.size());
        return;
    }
    QVERIFY(read);
    QCOMPARE(read->size(), rows);
    if (rows > 0) {
        if (!firstCell.isEmpty())
            QCOMPARE(read->first().cells.first(), firstCell);
        for (const auto &row : *read)
            QCOMPARE(row.cells.size(), 5);
    }
    QVERIFY(BarFile::read(path));
}

void TestListFiles::regStepsFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Resources/RegSteps.dat");
    const QList<RegStepList::Step> builtIn = RegStepList::builtInSteps();
    QCOMPARE(builtIn.size(), 3);
    QCOMPARE(RegStepList::read(path), builtIn);
    QVERIFY(!RegStepList::shouldWrite(builtIn));

    QList<RegStepList::Step> four = builtIn;
    four.append({"Сколько Вам лет?", "age", 3, "Сохранено.", "Ошибка.", "18", false});
    QVERIFY(RegStepList::shouldWrite(four));
    QVERIFY(RegStepList::write(path, four));
    QCOMPARE(mervok::store::readTextLines(path).last(), QStringLiteral("Сколько Вам лет?|age|3|Сохранено.|Ошибка.|18|0"));
    QCOMPARE(RegStepList::read(path), four);

    // Damaged rows are dropped; a file with nothing usable brings back the built-in steps.
    QVERIFY(mervok::store::writeTextFileAtomic(path, "Вопрос|city|abc\n|\n"));
    const auto damaged = RegStepList::read(path);
    QCOMPARE(damaged.size(), 1);
    QCOMPARE(damaged.first().maximum, 100);
    QVERIFY(!damaged.first().enabled);
    QVERIFY(mervok::store::writeTextFileAtomic(path, "||||\n"));
    QCOMPARE(RegStepList::read(path), builtIn);
}

void TestListFiles::registryLoadsInOrderAndStopsAtFailure()
{
    QTemporaryDir dir;
    QStringList calls;
    ListFiles files(dir.path());
    auto reader = [&calls](const QString &tag, bool result) {
        return [&calls, tag, result](const QString &path) {
            calls << tag + ":" + QFileInfo(path).fileName();
            return result;
        };
    };
    QStringList saved;
    auto none = [&saved](const QString &path) {
        saved << QFileInfo(path).fileName();
        return true;
    };
    QVERIFY(mervok::store::writeTextFileAtomic(dir.filePath("Resources/VarList.txt"), "a=b\n"));
    QVERIFY(mervok::store::writeTextFileAtomic(dir.filePath("Services/AdsList.dat"), "x\n"));
    QVERIFY(mervok::store::writeTextFileAtomic(dir.filePath("Resources/Quiz.txt"), "q\n"));
    files.add({"VarList.txt", "Resources", reader("load", true), none});
    files.add({"Missing.dat", "Resources", reader("load", true), none, [&calls] { calls << "missing:Missing.dat"; }});
    files.add({"AdsList.dat", "Services", reader("fail", false), none});
    files.add({"Quiz.txt", "Resources", reader("load", true), none});

    QVERIFY(!files.loadListFiles());
    QCOMPARE(files.failedFile(), QStringLiteral("AdsList.dat"));
    QCOMPARE(calls, (QStringList{"load:VarList.txt", "missing:Missing.dat", "fail:AdsList.dat"}));
    // The file that failed and the one the stop left unread hold nothing of theirs: not saved.
    QVERIFY(files.saveListFiles());
    QCOMPARE(saved, (QStringList{"VarList.txt", "Missing.dat"}));

    // A reader that throws is a failed file, not a crash.
    files.add({"AdsList.dat", "Services", [](const QString &) -> bool { throw std::runtime_error("bad"); }, none});
    calls.clear();
    QVERIFY(!files.loadListFiles());
    QCOMPARE(files.failedFile(), QStringLiteral("AdsList.dat"));

    // A file that cannot be read at all is skipped, and the loading goes on.
    QVERIFY(mervok::store::writeFileAtomic(dir.filePath("Services/AdsList.dat"), QByteArray(64, '\0')));
    files.add({"AdsList.dat", "Services",
               [](const QString &path) { return mervok::store::readTextFile(path).has_value(); }, none});
    calls.clear();
    saved.clear();
    QVERIFY(files.loadListFiles());
    QCOMPARE(calls, (QStringList{"load:VarList.txt", "missing:Missing.dat", "load:Quiz.txt"}));
    QVERIFY(files.saveListFiles());
    QCOMPARE(saved, (QStringList{"VarList.txt", "Missing.dat", "Quiz.txt"}));

    QVERIFY(QDir(dir.path()).exists("Resources"));
}

void TestListFiles::registrySavesAndSkips()
{
    QTemporaryDir dir;
    ListFiles files(dir.path());
    QList<RegStepList::Step> steps = RegStepList::builtInSteps();
    const QString regPath = dir.filePath("Resources/RegSteps.dat");
    ListFiles::Entry regSteps{RegStepList::kFileName, "Resources", [&](const QString &path) {
                                  steps = RegStepList::read(path);
                                  return true;
                              },
                              [&](const QString &path) { return RegStepList::write(path, steps); },
                              [&] { steps = RegStepList::builtInSteps(); },
                              [&] { return RegStepList::shouldWrite(steps); }};
    files.add(regSteps);
    int laterSaves = 0;
    files.add({"Rules.txt", "Resources", nullptr, [&](const QString &path) {
                   ++laterSaves;
                   return mervok::store::writeTextFileAtomic(path, "rules");
               }});

    // Three built-in steps: nothing is written.
    QVERIFY(files.saveListFiles());
    QVERIFY(!QFile::exists(regPath));
    QCOMPARE(laterSaves, 1);

    steps.append({"Q", "about", 50, "ok", "err", "-", true});
    QVERIFY(files.saveListFiles());
    QVERIFY(QFile::exists(regPath));
    steps.clear();
    QVERIFY(files.loadListFiles());
    QCOMPARE(steps.size(), 4);

    // Deleting the file brings back the built-in steps at the next start.
    QVERIFY(QFile::remove(regPath));
    QVERIFY(files.loadListFiles());
    QCOMPARE(steps, RegStepList::builtInSteps());

    // A failing writer ends the saving; the files after it are not written.
    files.add({"RegSteps.dat", "Resources", nullptr, [](const QString &) { return false; }});
    QVERIFY(!files.saveListFiles());
    QCOMPARE(files.failedFile(), QStringLiteral("RegSteps.dat"));
    QCOMPARE(laterSaves, 2);
}

void TestListFiles::sharedFolderReadsEarlierCopies()
{
    QTemporaryDir dir;
    const ListViewFile format(2, false);
    QList<ListViewFile::Row> templates;
    ListFiles files(dir.path());
    files.addShared(
        "Templates.dat", [&](const QString &path) { templates = format.read(path).value_or(templates); return true; },
        [&](const QString &path) { return format.write(path, templates); });

    // Only an earlier version's copy in Services: it is read, and saving writes to Resources.
    QVERIFY(format.write(dir.filePath("Services/Templates.dat"), {{{"old", "a", "b"}, true}}));
    QVERIFY(files.loadListFiles());
    QCOMPARE(templates.size(), 1);
    templates.append({{"new", "c", "d"}, true});
    QVERIFY(files.saveListFiles());
    QVERIFY(QFile::exists(dir.filePath("Resources/Templates.dat")));

    // From now on the copy in Resources wins, so the edit survives the restart.
    templates.clear();
    QVERIFY(files.loadListFiles());
    QCOMPARE(templates.size(), 2);
    QCOMPARE(templates.last().cells.first(), QStringLiteral("new"));
}

QTEST_GUILESS_MAIN(TestListFiles)
void TestListFiles::linesNotUnderstoodSurviveSave_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("variables") << "VarList.txt" << "; names of the shop\r\n%shop%=Лавка\r\n\r\nnot a variable\r\n%new%=1\r\n";
    QTest::newRow("pools") << "PoolList.dat" << "# main accounts\r\n70001=pw\u00A625\r\n\r\nbroken\r\n70002=x\u00A63\r\n";
}

// The reader understands some lines; the save writes its rows and leaves the rest where it was.
void TestListFiles::linesNotUnderstoodSurviveSave()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    if (file == u"VarList.txt") {
        QVERIFY(mervok::store::writeTextFileAtomic(path, "; names of the shop\n%shop%=Shop\n\nnot a variable\n"));
        mervok::engine::VariableList list;
        QVERIFY(list.load(path));
        QCOMPARE(list.rows().size(), 1);
        list.rows().first().value = QStringLiteral("Лавка");
        list.rows().append({QStringLiteral("%new%"), QStringLiteral("1")});
        QVERIFY(list.save(path));
    } else {
        QVERIFY(mervok::store::writeTextFileAtomic(path, "# main accounts\n70001=old\u00A625\n\nbroken\n"));
        QCOMPARE(mervok::pools::PoolFile::load(path).size(), 1);
        QVERIFY(mervok::pools::PoolFile::save(path, {{70001, "pw", 25}, {70002, "x", 3}}));
    }
    QCOMPARE(mervok::store::readTextFile(path), expected);
}

void TestListFiles::unreadableFilesAreNotWrittenOver_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QByteArray utf16NoMark;
    for (const char c : QByteArray("70001=secret\xA6" "25\r\n"))
        utf16NoMark.append(c).append('\0');
    QByteArray binary;
    for (int i = 0; i < 600; ++i)
        binary += char((i * 37) & 0xFF);
    QTest::newRow("pool file in UTF-16 without a mark") << "PoolList.dat" << utf16NoMark;
    QTest::newRow("binary pool file") << "PoolList.dat" << binary;
    QTest::newRow("binary variables") << "VarList.txt" << binary;
}

// A file that is there but cannot be read gives nothing, is marked, and no save replaces it.
void TestListFiles::unreadableFilesAreNotWrittenOver()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("Resources/" + file);
    QVERIFY(mervok::store::writeFileAtomic(path, bytes));
    if (file == u"VarList.txt") {
        mervok::engine::VariableList list;
        list.load(path);
        QVERIFY(list.rows().isEmpty());
        list.rows().append({QStringLiteral("a"), QStringLiteral("b")});
        QVERIFY(!list.save(path));
    } else {
        bool exists = false;
        QVERIFY(mervok::pools::PoolFile::load(path, &exists).isEmpty());
        QVERIFY(exists);
        QVERIFY(mervok::pools::PoolFile::save(path, {{70009, "default", 25}}));
    }
    QVERIFY(mervok::store::isUnreadable(path));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
    // Reported once, for the data folder it lies in.
    const QStringList reports = mervok::store::takeUnreadableReports(dir.path());
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports.first().contains(file));
    QVERIFY(mervok::store::takeUnreadableReports(dir.path()).isEmpty());
}

#include "tst_listfiles.moc"

// Packing a folder into a real zip archive beside it.

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "bot/store/packfolder.h"
#include "bot/store/textfile.h"
#include "common/textcodec.h"

using mervok::store::PackFolder;

namespace {

// Every entry of the archive with its content ("" for folders), read back with libzip.
QMap<QString, QByteArray> entries(const QString &archive)
{
    QMap<QString, QByteArray> out;
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip)
        return out;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(zip, i, 0, &st);
        QByteArray data(qsizetype(st.size), '\0');
        if (st.size > 0) {
            zip_file_t *file = zip_fopen_index(zip, i, 0);
            zip_fread(file, data.data(), st.size);
            zip_fclose(file);
        }
        out.insert(QString::fromUtf8(st.name), data);
    }
    zip_close(zip);
    return out;
}

} // namespace

class TestPackFolder : public QObject
{
    Q_OBJECT

private slots:
    void packsFolderWithSubfolders();
    void repackReplacesArchive();
    void archiveOfAPrivateFolderIsPrivate();
    void refusals_data();
    void refusals();
};

void TestPackFolder::packsFolderWithSubfolders()
{
    QTemporaryDir dir;
    QVERIFY(mervok::store::writeTextFileAtomic(dir.filePath("Logs/24.12.2024.log"), "[10:00:00] старт"));
    QVERIFY(mervok::store::writeFileAtomic(dir.filePath("Logs/old/январь/01.01.2024.log"), QByteArray(200000, 'x')));
    QVERIFY(QDir(dir.path()).mkpath("Logs/empty"));

    QString error;
    QCOMPARE(PackFolder::pack(dir.path(), "Logs", &error), PackFolder::Result::Packed);
    const QString archive = dir.filePath("Logs.zip");
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(4), QByteArray("PK\x03\x04"));

    const auto inside = entries(archive);
    QCOMPARE(inside.value("Logs/24.12.2024.log"), QStringLiteral("[10:00:00] старт").toUtf8());
    QCOMPARE(inside.value("Logs/old/январь/01.01.2024.log").size(), 200000);
    QVERIFY(inside.contains("Logs/empty/"));
    QVERIFY(inside.contains("Logs/old/"));
    // The folder itself stays where it was: packing never deletes logs.
    QVERIFY(QFile::exists(dir.filePath("Logs/24.12.2024.log")));
}

void TestPackFolder::repackReplacesArchive()
{
    QTemporaryDir dir;
    QVERIFY(mervok::store::writeTextFileAtomic(dir.filePath("History/1.txt"), "a"));
    QCOMPARE(PackFolder::pack(dir.path(), "History"), PackFolder::Result::Packed);
    QVERIFY(QFile::remove(dir.filePath("History/1.txt")));
    QVERIFY(mervok::store::writeTextFileAtomic(dir.filePath("History/2.txt"), "b"));
    QCOMPARE(PackFolder::pack(dir.path(), "History"), PackFolder::Result::Packed);
    const auto inside = entries(dir.filePath("History.zip"));
    QVERIFY(!inside.contains("History/1.txt"));
    QCOMPARE(inside.value("History/2.txt"), QByteArray("b"));
    // Nothing of the work is left lying beside the archive.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"History.zip"});
}

// The archive of a folder only its owner may read is no more open than the folder; an archive that
// is there already keeps its mode.
void TestPackFolder::archiveOfAPrivateFolderIsPrivate()
{
    QTemporaryDir dir;
    QVERIFY(mervok::text::makePrivateFolder(dir.filePath("History")));
    QVERIFY(mervok::store::writeTextFileAtomic(dir.filePath("History/1.txt"), "тайна", nullptr, true));
    QCOMPARE(PackFolder::pack(dir.path(), "History"), PackFolder::Result::Packed);
    const QString archive = dir.filePath("History.zip");
    QCOMPARE(QFileInfo(archive).permissions() & 0x0077, QFileDevice::Permissions());

    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(archive, shared));
    QCOMPARE(PackFolder::pack(dir.path(), "History"), PackFolder::Result::Packed);
    QCOMPARE(QFileInfo(archive).permissions() & 0x0077, QFileDevice::ReadGroup);
}

void TestPackFolder::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");
    QTest::newRow("missing folder") << "Dialogs" << int(PackFolder::Result::NoFolder);
    QTest::newRow("parent") << ".." << int(PackFolder::Result::BadName);
    QTest::newRow("path") << "Logs/../.." << int(PackFolder::Result::BadName);
    QTest::newRow("empty") << "" << int(PackFolder::Result::BadName);
}

void TestPackFolder::refusals()
{
    QFETCH(QString, name);
    QFETCH(int, result);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Logs"));
    QCOMPARE(int(PackFolder::pack(dir.path(), name)), result);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

QTEST_GUILESS_MAIN(TestPackFolder)
#include "tst_packfolder.moc"

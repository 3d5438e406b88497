// Table files in the XML data-packet form: every table of the bot written and read back equal,
// a file as the older system wrote it read with the right values, and hostile or malformed files
// refused whole with a message.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "bot/store/persistedtable.h"
#include "bot/store/schema.h"

using namespace mervok::store;

namespace {

QVariant sampleValue(ColumnType type, int row, int column)
{
    const QString cyrillic = QStringLiteral("Привет, мир № %1-%2 <b>&\"'</b>").arg(row).arg(column);
    switch (type) {
    case ColumnType::Integer: return row == 0 ? qlonglong(3'999'999'999LL) : qlonglong(-17 * column);
    case ColumnType::AutoNumber: return qlonglong(row + 1);
    case ColumnType::Text: return row == 2 ? QStringLiteral("") : cyrillic;
    case ColumnType::Memo:
        return QStringLiteral("Первая строка\r\nвторая строка\nтретья\tс табуляцией\r\n\r\n");
    case ColumnType::YesNo: return (row + column) % 2 == 0;
    case ColumnType::DateTime:
        return QDateTime(QDate(2009, 12, 31).addDays(column), QTime(23, 59, 58, 125 * row), Qt::UTC);
    }
    return {};
}

PersistedTable sampleTable(const TableDef &def)
{
    PersistedTable table;
    table.columns = PersistedTable::columnsOf(def);
    for (int r = 0; r < 4; ++r) {
        QVariantList row;
        for (int c = 0; c < table.columns.size(); ++c)
            row.append(r == 3 && c % 3 == 0 ? QVariant() : sampleValue(table.columns.at(c).type, r, c));
        table.rows.append(row);
    }
    return table;
}

QByteArray packet(const QByteArray &fields, const QByteArray &rows)
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields
           + "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

const QByteArray kNickField = "<FIELD attrname=\"Nick\" fieldtype=\"string\" WIDTH=\"10\"/>";

} // namespace

class TestPersistedTable : public QObject
{
    Q_OBJECT

private slots:
    void everyTableRoundTrips_data();
    void everyTableRoundTrips();
    void readsTheOlderSystemsFile();
    void readsTheDatabaseEnginesRowsetForm();
    void hostileFilesAreRefused_data();
    void hostileFilesAreRefused();
    void limitsBoundRowsColumnsAndSize();
    void binaryFormIsRefused();
    void columnsMustFitTheTable_data();
    void columnsMustFitTheTable();
};

void TestPersistedTable::everyTableRoundTrips_data()
{
    QTest::addColumn<QString>("table");
    for (const TableDef &def : Schema::tables())
        QTest::newRow(qPrintable(def.name)) << def.name;
}

void TestPersistedTable::everyTableRoundTrips()
{
    QFETCH(QString, table);
    const TableDef *def = Schema::table(table);
    QVERIFY(def);
    const PersistedTable written = sampleTable(*def);

    QTemporaryDir dir;
    const QString path = dir.filePath(table + QStringLiteral(".xml"));
    QString error;
    QVERIFY2(written.save(path, &error), qPrintable(error));
    const auto read = PersistedTable::load(path, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->columns, written.columns);
    QCOMPARE(read->rows.size(), written.rows.size());
    for (int r = 0; r < written.rows.size(); ++r)
        QCOMPARE(read->rows.at(r), written.rows.at(r));
    QVERIFY2(read->fitsTable(*def, &error), qPrintable(error));

    // The file is plain UTF-8 XML that names every column; names with blanks travel in "fieldname".
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("<DATAPACKET Version=\"2.0\">"));
    const bool hasText = std::any_of(written.columns.begin(), written.columns.end(),
                                     [](const auto &c) { return c.type == ColumnType::Text; });
    QCOMPARE(bytes.contains(QStringLiteral("Привет, мир").toUtf8()), hasText);
    if (table == u"Settings")
        QVERIFY(bytes.contains("attrname=\"Bot_Password\" fieldname=\"Bot Password\""));
}

void TestPersistedTable::readsTheOlderSystemsFile()
{
    // Field types and value forms of the older system: narrow strings, i2/i4, boolean, the date
    // and dateTime forms, a text memo, a change log in PARAMS, a row deleted before saving.
    const QByteArray xml =
        "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"ID\" fieldtype=\"i4\" SUBTYPE=\"Autoinc\"/><FIELD attrname=\"UIN\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"Nick\" fieldtype=\"string\" WIDTH=\"20\"/><FIELD attrname=\"age\" fieldtype=\"i2\"/>"
        "<FIELD attrname=\"Ban\" fieldtype=\"boolean\"/><FIELD attrname=\"RegDate\" fieldtype=\"date\"/>"
        "<FIELD attrname=\"lastOnline\" fieldtype=\"dateTime\"/>"
        "<FIELD attrname=\"Additional\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\" WIDTH=\"1\"/>"
        "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4 2 0 2\" LCID=\"1049\"/></METADATA><ROWDATA>"
        "<ROW RowState=\"4\" ID=\"1\" UIN=\"123456\" Nick=\"Вася\" age=\"30\" Ban=\"FALSE\" RegDate=\"20080315\" "
        "lastOnline=\"20090102T03:04:05000\" Additional=\"строка&#13;&#10;вторая\"/>"
        "<ROW RowState=\"2\" ID=\"2\" UIN=\"7\" Nick=\"удалён\"/>"
        "<ROW ID=\"3\" UIN=\"654321\" Nick=\"\" Ban=\"TRUE\"/>"
        "</ROWDATA></DATAPACKET>\n";
    QString error;
    const auto table = PersistedTable::fromXml(xml, &error);
    QVERIFY2(table, qPrintable(error));
    QCOMPARE(table->columns.size(), 8);
    QCOMPARE(table->columns.at(0).type, ColumnType::AutoNumber);
    QCOMPARE(table->columns.at(5).type, ColumnType::DateTime);
    QCOMPARE(table->columns.at(7).type, ColumnType::Memo);
    QCOMPARE(table->rows.size(), 2);
    const QVariantList &first = table->rows.at(0);
    QCOMPARE(first.at(1).toLongLong(), 123456);
    QCOMPARE(first.at(2).toString(), QStringLiteral("Вася"));
    QCOMPARE(first.at(4).toBool(), false);
    QCOMPARE(first.at(5).toDateTime(), QDateTime(QDate(2008, 3, 15), QTime(0, 0), Qt::UTC));
    QCOMPARE(first.at(6).toDateTime(), QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5), Qt::UTC));
    QCOMPARE(first.at(7).toString(), QStringLiteral("строка\r\nвторая"));
    const QVariantList &second = table->rows.at(1);
    QCOMPARE(second.at(2).toString(), QString(""));
    QVERIFY(!second.at(2).isNull());
    QVERIFY(!second.at(3).isValid()); // an attribute left out is an empty value
    QCOMPARE(second.at(4).toBool(), true);
    QVERIFY2(table->fitsTable(*Schema::table(QStringLiteral("Users")), &error), qPrintable(error));
}

void TestPersistedTable::readsTheDatabaseEnginesRowsetForm()
{
    // The other XML form of the older system: its database engine's rowset with an XML-Data
    // schema; names that are no XML names travel as aliases (rs:name), a missing attribute is null.
    const QByteArray xml = QStringLiteral(
        "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
        "     xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>\n"
        "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n"
        " <s:AttributeType name='ID' rs:number='1'><s:datatype dt:type='int' dt:maxLength='4' rs:fixedlength='true'/></s:AttributeType>\n"
        " <s:AttributeType name='c1' rs:name='Bot Password' rs:number='2'><s:datatype dt:type='string' dt:maxLength='255'/></s:AttributeType>\n"
        " <s:AttributeType name='PlainText' rs:number='3'><s:datatype dt:type='boolean' dt:maxLength='2'/></s:AttributeType>\n"
        " <s:AttributeType name='BotInfo' rs:number='4'><s:datatype dt:type='string' dt:maxLength='536870910' rs:long='true'/></s:AttributeType>\n"
        " <s:AttributeType name='When'><s:datatype dt:type='dateTime' rs:dbtype='variantdate' dt:maxLength='16'/></s:AttributeType>\n"
        " <s:AttributeType name='Untyped'/>\n"
        " <s:extends type='rs:rowbase'/>\n"
        "</s:ElementType></s:Schema>\n"
        "<rs:data>\n"
        " <z:row ID='1' c1='пароль' PlainText='True' BotInfo='Бот&#x0D;&#x0A;вторая строка' When='2008-01-25T13:04:00'/>\n"
        " <z:row ID='2' PlainText='0' When='2008-02-13'/>\n"
        "</rs:data></xml>")
                               .toUtf8();
    QString error;
    const auto table = PersistedTable::fromXml(xml, &error);
    QVERIFY2(table, qPrintable(error));
    using C = PersistedTable::Column;
    QCOMPARE(table->columns, (QList<C>{{"ID", ColumnType::Integer}, {"Bot Password", ColumnType::Text},
                                       {"PlainText", ColumnType::YesNo}, {"BotInfo", ColumnType::Memo},
                                       {"When", ColumnType::DateTime}, {"Untyped", ColumnType::Memo}}));
    QCOMPARE(table->rows.size(), 2);
    QCOMPARE(table->rows.at(0).at(1).toString(), QStringLiteral("пароль"));
    QCOMPARE(table->rows.at(0).at(2).toBool(), true);
    QCOMPARE(table->rows.at(0).at(3).toString(), QStringLiteral("Бот\r\nвторая строка"));
    QCOMPARE(table->rows.at(0).at(4).toDateTime(), QDateTime(QDate(2008, 1, 25), QTime(13, 4), Qt::UTC));
    QVERIFY(!table->rows.at(1).at(1).isValid());
    QCOMPARE(table->rows.at(1).at(2).toBool(), false);
    QCOMPARE(table->rows.at(1).at(4).toDateTime(), QDateTime(QDate(2008, 2, 13), QTime(0, 0), Qt::UTC));

    // Read back in our own form, unchanged.
    const auto again = PersistedTable::fromXml(table->toXml(), &error);
    QVERIFY2(again, qPrintable(error));
    QCOMPARE(*again, *table);

    // A saved rowset with changes still pending, and a row attribute outside the schema.
    const QByteArray pending = QByteArray(xml).replace("<z:row ID='2'", "<rs:insert><z:row ID='3'/></rs:insert><z:row ID='2'");
    QVERIFY(!PersistedTable::fromXml(pending, &error));
    QVERIFY2(error.contains(QStringLiteral("несохранённые изменения")), qPrintable(error));
    const QByteArray foreign = QByteArray(xml).replace("<z:row ID='2'", "<z:row Password='x' ID='2'");
    QVERIFY(!PersistedTable::fromXml(foreign, &error));
    QVERIFY2(error.contains(QStringLiteral("неописанным полем Password")), qPrintable(error));
    const QByteArray money = QByteArray(xml).replace("dt:type='int'", "dt:type='number'");
    QVERIFY(!PersistedTable::fromXml(money, &error));
    QVERIFY2(error.contains(QStringLiteral("не поддерживается")), qPrintable(error));
}

void TestPersistedTable::hostileFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("says");

    const QByteArray row = "<ROW Nick=\"a\"/>";
    QTest::newRow("not xml") << QByteArray("Nick;UIN\r\nВася;1\r\n") << "не является таблицей";
    QTest::newRow("broken xml") << packet(kNickField, "<ROW Nick=\"a\">").left(120) << "не является таблицей";
    QTest::newRow("unclosed root") << packet(kNickField, row).chopped(13) << "не является таблицей";
    QTest::newRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                      "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>")
               + packet(kNickField, "<ROW Nick=\"&b;\"/>").mid(39)
        << "DOCTYPE";
    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>")
               + packet(kNickField, "<ROW Nick=\"&x;\"/>").mid(39)
        << "DOCTYPE";
    QTest::newRow("bare doctype") << QByteArray("<!DOCTYPE DATAPACKET>") + packet(kNickField, row).mid(39)
                                  << "DOCTYPE";
    QTest::newRow("undeclared entity") << packet(kNickField, "<ROW Nick=\"&zz;\"/>") << "не является таблицей";
    QTest::newRow("wrong root") << QByteArray("<xml><DATAPACKET/></xml>") << "DATAPACKET";
    QTest::newRow("no fields") << packet("", "") << "нет описания полей";
    QTest::newRow("unknown field type")
        << packet("<FIELD attrname=\"Rate\" fieldtype=\"r8\"/>", "<ROW Rate=\"1.5\"/>") << "не поддерживается";
    QTest::newRow("binary blob field")
        << packet("<FIELD attrname=\"Pic\" fieldtype=\"bin.hex\"/>", "") << "не поддерживается";
    QTest::newRow("text without width") << packet("<FIELD attrname=\"Nick\" fieldtype=\"string\"/>", "")
                                        << "ширина";
    QTest::newRow("same field twice") << packet(kNickField + "<FIELD attrname=\"nick\" fieldtype=\"i4\"/>", "")
                                      << "дважды";
    QTest::newRow("field named like the row state")
        << packet("<FIELD attrname=\"RowState\" fieldtype=\"i4\"/>", "") << "RowState";
    QTest::newRow("control character in a name")
        << packet("<FIELD attrname=\"N\" fieldname=\"N&#9;\" fieldtype=\"i4\"/>", "") << "управляющий";
    QTest::newRow("undeclared column in a row") << packet(kNickField, "<ROW Nick=\"a\" Password=\"x\"/>")
                                                << "неописанным полем Password";
    QTest::newRow("value wider than its field")
        << packet(kNickField, "<ROW Nick=\"abcdefghijk\"/>") << "длиннее его ширины 10";
    QTest::newRow("over-long memo")
        << packet("<FIELD attrname=\"M\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>",
                  "<ROW M=\"" + QByteArray((1 << 20) + 1, 'x') + "\"/>")
        << "слишком длинное значение";
    QTest::newRow("over-long field name")
        << packet("<FIELD attrname=\"" + QByteArray(200, 'N') + "\" fieldtype=\"i4\"/>", "") << "длинное имя";
    QTest::newRow("integer out of range")
        << packet("<FIELD attrname=\"UIN\" fieldtype=\"i4\"/>", "<ROW UIN=\"4294967296\"/>") << "неверное значение";
    QTest::newRow("integer not a number")
        << packet("<FIELD attrname=\"UIN\" fieldtype=\"i4\"/>", "<ROW UIN=\"1; DROP TABLE Users\"/>")
        << "неверное значение";
    QTest::newRow("boolean neither")
        << packet("<FIELD attrname=\"Ban\" fieldtype=\"boolean\"/>", "<ROW Ban=\"maybe\"/>") << "неверное значение";
    QTest::newRow("impossible date")
        << packet("<FIELD attrname=\"D\" fieldtype=\"dateTime\"/>", "<ROW D=\"20090230T00:00:00000\"/>")
        << "неверное значение";
    QTest::newRow("changed row not merged") << packet(kNickField, "<ROW RowState=\"8\" Nick=\"a\"/>")
                                            << "несохранённые изменения";
    QTest::newRow("text between elements") << packet(kNickField, "hello" + row) << "текст вне атрибутов";
    QTest::newRow("cdata between elements") << packet(kNickField, "<![CDATA[x]]>" + row) << "текст вне атрибутов";
    QTest::newRow("foreign element among rows") << packet(kNickField, "<SCRIPT/>") << "неизвестный элемент SCRIPT";
    QTest::newRow("second table after the first") << packet(kNickField, row) + "<DATAPACKET/>"
                                                  << "не является таблицей";
    QTest::newRow("nesting bomb")
        << packet(kNickField, "<ROW Nick=\"a\">" + QByteArray("<x>").repeated(20) + QByteArray("</x>").repeated(20)
                                  + "</ROW>")
        << "вложенность";
}

void TestPersistedTable::hostileFilesAreRefused()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, says);
    QString error;
    const auto table = PersistedTable::fromXml(xml, &error);
    QVERIFY(!table);
    QVERIFY2(error.contains(says), qPrintable(error));
    QVERIFY2(error.startsWith(QStringLiteral("Файл таблицы отклонён")), qPrintable(error));
}

void TestPersistedTable::limitsBoundRowsColumnsAndSize()
{
    PersistedTable::Limits limits;
    limits.maxRows = 1000;
    limits.maxColumns = 3;
    limits.maxFileBytes = 40'000;
    QString error;

    const QByteArray thousand = packet(kNickField, QByteArray("<ROW Nick=\"a\"/>").repeated(1000));
    QVERIFY2(PersistedTable::fromXml(thousand, &error, limits), qPrintable(error));
    QVERIFY(!PersistedTable::fromXml(QByteArray(thousand).replace("</ROWDATA>", "<ROW/></ROWDATA>"), &error, limits));
    QVERIFY2(error.contains(QStringLiteral("слишком много записей")), qPrintable(error));

    QByteArray four;
    for (char c : QByteArray("abcd"))
        four += "<FIELD attrname=\"" + QByteArray(1, c) + "\" fieldtype=\"i4\"/>";
    QVERIFY(!PersistedTable::fromXml(packet(four, ""), &error, limits));
    QVERIFY2(error.contains(QStringLiteral("слишком много полей")), qPrintable(error));

    // A file beyond the size bound is refused before it is read.
    QTemporaryDir dir;
    QFile big(dir.filePath(QStringLiteral("big.xml")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(packet(kNickField, QByteArray("<ROW Nick=\"abcdefghij\"/>").repeated(3000)));
    big.close();
    QVERIFY(!PersistedTable::load(big.fileName(), &error, limits));
    QVERIFY2(error.contains(QStringLiteral("файл больше 40000 байт")), qPrintable(error));
}

void TestPersistedTable::binaryFormIsRefused()
{
    QTemporaryDir dir;
    const PersistedTable table = sampleTable(*Schema::table(QStringLiteral("Jokes")));
    QString error;
    QVERIFY(!table.save(dir.filePath(QStringLiteral("Jokes.cds")), &error));
    QCOMPARE(error, PersistedTable::binaryRefusal());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Jokes.cds"))));

    QVERIFY(table.save(dir.filePath(QStringLiteral("Jokes.xml")), &error));
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("Jokes.xml")), dir.filePath(QStringLiteral("Jokes.adtg"))));
    error.clear();
    QVERIFY(!PersistedTable::load(dir.filePath(QStringLiteral("Jokes.adtg")), &error));
    QCOMPARE(error, PersistedTable::binaryRefusal());

    // The binary packet is known by its first bytes whatever the file is called.
    error.clear();
    QVERIFY(!PersistedTable::fromXml(QByteArray("\x96\x19\xE0\xBD\x01\x00\x00\x00", 8), &error));
    QCOMPARE(error, PersistedTable::binaryRefusal());
}

void TestPersistedTable::columnsMustFitTheTable_data()
{
    QTest::addColumn<QList<PersistedTable::Column>>("columns");
    QTest::addColumn<bool>("fits");
    using C = PersistedTable::Column;
    QTest::newRow("older prefix of Users")
        << QList<C>{{"ID", ColumnType::AutoNumber}, {"uin", ColumnType::Integer}, {"Nick", ColumnType::Text}} << true;
    QTest::newRow("memo into a text column") << QList<C>{{"Nick", ColumnType::Memo}} << true;
    QTest::newRow("unknown column") << QList<C>{{"Password", ColumnType::Text}} << false;
    QTest::newRow("text into a number") << QList<C>{{"UIN", ColumnType::Text}} << false;
    QTest::newRow("number into a date") << QList<C>{{"RegDate", ColumnType::Integer}} << false;
    QTest::newRow("number into yes/no") << QList<C>{{"Ban", ColumnType::Integer}} << false;
}

void TestPersistedTable::columnsMustFitTheTable()
{
    QFETCH(QList<PersistedTable::Column>, columns);
    QFETCH(bool, fits);
    PersistedTable table;
    table.columns = columns;
    QString error;
    QCOMPARE(table.fitsTable(*Schema::table(QStringLiteral("Users")), &error), fits);
    QCOMPARE(error.isEmpty(), fits);
}

QTEST_GUILESS_MAIN(TestPersistedTable)
#include "tst_persistedtable.moc"

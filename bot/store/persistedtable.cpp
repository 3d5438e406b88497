#include "bot/store/persistedtable.h"

#include <limits>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace mervok::store {

using TableColumn = PersistedTable::Column;

namespace {

// Row states of the packet: a deleted row is left out; a changed row only makes sense with the
// change log merged, which the older system always did before it saved.
constexpr int kRowDeleted = 2;
constexpr int kRowOriginal = 1;
constexpr int kRowModified = 8;

// Text columns get at least the width of the older system's text columns.
constexpr int kTextWidth = 255;

const QString kDateTimeFormat = QStringLiteral("yyyyMMdd'T'HH:mm:sszzz");
// Four-digit years only, so that every date written reads back.
const QString kDateFormat = QStringLiteral("yyyyMMdd");

QString typeText(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer: return QStringLiteral("Integer");
    case ColumnType::AutoNumber: return QStringLiteral("AutoNumber");
    case ColumnType::Text: return QStringLiteral("Text");
    case ColumnType::Memo: return QStringLiteral("Memo");
    case ColumnType::YesNo: return QStringLiteral("Yes/No");
    case ColumnType::DateTime: return QStringLiteral("Date/Time");
    }
    return QString();
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
}

// Attribute names must be XML names; a column name that is not one (a blank in "Bot Password")
// gets a mended attribute name and travels in "fieldname".
QString attributeNameFor(const QString &column)
{
    QString out;
    for (qsizetype i = 0; i < column.size(); ++i) {
        const QChar c = column.at(i);
        out += (i == 0 ? isNameStart(c) : isNameChar(c)) ? c : QChar(u'_');
    }
    if (out.isEmpty())
        out = QStringLiteral("_");
    return out;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString valueText(const TableColumn &column, const QVariant &value, bool *ok)
{
    *ok = true;
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::AutoNumber: {
        const qlonglong n = value.toLongLong(ok);
        return QString::number(n);
    }
    case ColumnType::YesNo: return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ColumnType::DateTime: {
        const QDateTime when = value.toDateTime();
        *ok = when.isValid() && when.date().year() >= 1 && when.date().year() <= 9999;
        return when.toString(kDateTimeFormat);
    }
    case ColumnType::Text:
    case ColumnType::Memo: return value.toString();
    }
    return QString();
}

struct FieldInfo
{
    TableColumn column;
    QString attribute;
    int width = 0;       // characters, for text columns
    bool wide = false;   // 64-bit integer
    bool dateOnly = false;
    bool rowset = false; // from the rowset form, whose values are written differently
};

std::optional<ColumnType> typeFromField(const QString &fieldType, const QString &subtype, bool *wide, bool *dateOnly,
                                        qint64 *intMin, qint64 *intMax)
{
    *wide = false;
    *dateOnly = false;
    static const QHash<QString, std::pair<qint64, qint64>> integers = {
        {QStringLiteral("i1"), {-128, 127}},
        {QStringLiteral("i2"), {-32768, 32767}},
        {QStringLiteral("i4"), {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}},
        {QStringLiteral("i8"), {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}},
        {QStringLiteral("ui1"), {0, 255}},
        {QStringLiteral("ui2"), {0, 65535}},
        {QStringLiteral("ui4"), {0, std::numeric_limits<quint32>::max()}},
    };
    if (integers.contains(fieldType)) {
        *intMin = integers.value(fieldType).first;
        *intMax = integers.value(fieldType).second;
        *wide = fieldType == u"i8";
        return subtype.compare(u"Autoinc", Qt::CaseInsensitive) == 0 ? ColumnType::AutoNumber : ColumnType::Integer;
    }
    if (fieldType == u"string" || fieldType == u"string.uni")
        return ColumnType::Text;
    if (fieldType == u"bin.hex"
        && (subtype.compare(u"Text", Qt::CaseInsensitive) == 0 || subtype.compare(u"WideText", Qt::CaseInsensitive) == 0))
        return ColumnType::Memo;
    if (fieldType == u"boolean")
        return ColumnType::YesNo;
    if (fieldType == u"date") {
        *dateOnly = true;
        return ColumnType::DateTime;
    }
    if (fieldType == u"dateTime" || fieldType == u"SQLdateTime")
        return ColumnType::DateTime;
    return std::nullopt;
}

class Reader
{
public:
    Reader(QIODevice *device, const PersistedTable::Limits &limits) : m_xml(device), m_limits(limits) {}

    std::optional<PersistedTable> read(QString *error)
    {
        if (!readDocument()) {
            if (m_message.isEmpty())
                m_message = QStringLiteral("файл не является таблицей в форме XML (%1, строка %2)")
                                .arg(m_xml.errorString())
                                .arg(m_xml.lineNumber());
            if (error)
                *error = QStringLiteral("Файл таблицы отклонён: ") + m_message;
            return std::nullopt;
        }
        return std::move(m_table);
    }

private:
    bool refuse(const QString &message)
    {
        m_message = message;
        return false;
    }

    // The next start or end of an element; text between elements must be blank. A DTD and any
    // entity reference refuse the file: nothing the file declares is ever expanded.
    bool next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            switch (token) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement: return true;
            case QXmlStreamReader::DTD: return refuse(QStringLiteral("объявление DOCTYPE не допускается"));
            case QXmlStreamReader::EntityReference: return refuse(QStringLiteral("ссылки на сущности не допускаются"));
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    return refuse(QStringLiteral("текст вне атрибутов (строка %1)").arg(m_xml.lineNumber()));
                break;
            case QXmlStreamReader::Invalid:
            case QXmlStreamReader::EndDocument: return false;
            default: break; // the XML declaration, comments, processing instructions
            }
        }
    }

    bool expectStart(QStringView name)
    {
        if (!next())
            return false;
        if (!m_xml.isStartElement() || m_xml.name() != name)
            return refuse(QStringLiteral("ожидался элемент %1 (строка %2)").arg(name).arg(m_xml.lineNumber()));
        return true;
    }

    // Skips an element the table does not need (PARAMS and the like), refusing anything nested in
    // it beyond the depth a packet uses.
    bool skipElement()
    {
        int depth = 1;
        while (depth > 0) {
            if (!next())
                return false;
            depth += m_xml.isStartElement() ? 1 : -1;
            if (depth > 8)
                return refuse(QStringLiteral("слишком глубокая вложенность элементов"));
        }
        return true;
    }

    bool readDocument()
    {
        if (!next())
            return false;
        if (!m_xml.isStartElement())
            return refuse(QStringLiteral("ожидался элемент DATAPACKET"));
        if (m_xml.name() == u"xml" && m_xml.namespaceUri().isEmpty()) {
            if (!readRowsetDocument())
                return false;
        } else if (m_xml.name() == u"DATAPACKET") {
            if (!expectStart(u"METADATA") || !readMetadata())
                return false;
            if (!expectStart(u"ROWDATA") || !readRows())
                return false;
            // After ROWDATA only the end of DATAPACKET and of the document may come.
            if (!next())
                return false;
            if (!m_xml.isEndElement())
                return refuse(QStringLiteral("лишние элементы после ROWDATA"));
        } else {
            return refuse(QStringLiteral("ожидался элемент DATAPACKET (строка %1)").arg(m_xml.lineNumber()));
        }
        return readToEnd();
    }

    bool readToEnd()
    {
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::DTD
                || token == QXmlStreamReader::EntityReference
                || (token == QXmlStreamReader::Characters && !m_xml.isWhitespace()))
                return refuse(QStringLiteral("лишние данные после таблицы"));
        }
        return !m_xml.hasError();
    }

    // The rowset form of the older system's database engine: <xml> with an XML-Data schema of
    // the row's attributes, then <rs:data> with one <z:row> per row.
    static constexpr QStringView kSchemaNs = u"uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
    static constexpr QStringView kTypeNs = u"uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
    static constexpr QStringView kRowsetNs = u"urn:schemas-microsoft-com:rowset";
    static constexpr QStringView kRowNs = u"#RowsetSchema";

    bool readRowsetDocument()
    {
        bool haveSchema = false;
        bool haveData = false;
        for (;;) {
            if (!next())
                return false;
            if (m_xml.isEndElement())
                break;
            if (m_xml.name() == u"Schema" && m_xml.namespaceUri() == kSchemaNs && !haveSchema && !haveData) {
                haveSchema = true;
                if (!readRowsetSchema())
                    return false;
            } else if (m_xml.name() == u"data" && m_xml.namespaceUri() == kRowsetNs && haveSchema && !haveData) {
                haveData = true;
                if (!readRowsetRows())
                    return false;
            } else {
                return refuse(QStringLiteral("неизвестный элемент %1 (строка %2)").arg(m_xml.qualifiedName()).arg(m_xml.lineNumber()));
            }
        }
        if (m_fields.isEmpty())
            return refuse(QStringLiteral("в файле нет описания полей"));
        if (!haveData)
            return refuse(QStringLiteral("в файле нет записей rs:data"));
        return true;
    }

    bool readRowsetSchema()
    {
        bool haveRow = false;
        for (;;) {
            if (!next())
                return false;
            if (m_xml.isEndElement())
                return true;
            if (m_xml.name() == u"ElementType" && m_xml.attributes().value(QLatin1String("name")) == u"row" && !haveRow) {
                haveRow = true;
                if (!readRowsetElementType())
                    return false;
            } else if (!skipElement()) {
                return false;
            }
        }
    }

    bool readRowsetElementType()
    {
        for (;;) {
            if (!next())
                return false;
            if (m_xml.isEndElement())
                return true;
            if (m_xml.name() != u"AttributeType") {
                if (!skipElement())
                    return false;
                continue;
            }
            const QXmlStreamAttributes a = m_xml.attributes();
            FieldInfo field;
            field.rowset = true;
            field.attribute = a.value(QLatin1String("name")).toString();
            field.column.name =
                a.hasAttribute(kRowsetNs.toString(), QStringLiteral("name")) ? a.value(kRowsetNs.toString(), QStringLiteral("name")).toString() : field.attribute;
            // Without a data type the engine reads a column as text of any length.
            QString type = QStringLiteral("string");
            QString maxLength;
            bool isLong = false;
            for (;;) {
                if (!next())
                    return false;
                if (m_xml.isEndElement())
                    break;
                if (m_xml.name() == u"datatype") {
                    const QXmlStreamAttributes d = m_xml.attributes();
                    type = d.value(kTypeNs.toString(), QStringLiteral("type")).toString();
                    maxLength = d.value(kTypeNs.toString(), QStringLiteral("maxLength")).toString();
                    isLong = d.value(kRowsetNs.toString(), QStringLiteral("long")).compare(u"true", Qt::CaseInsensitive) == 0;
                }
                if (!skipElement())
                    return false;
            }
            if (!addRowsetField(field, type, maxLength, isLong))
                return false;
        }
    }

    bool addRowsetField(FieldInfo field, const QString &type, const QString &maxLength, bool isLong)
    {
        static const QHash<QString, std::pair<qint64, qint64>> integers = {
            {QStringLiteral("i1"), {-128, 127}},
            {QStringLiteral("i2"), {-32768, 32767}},
            {QStringLiteral("int"), {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}},
            {QStringLiteral("i4"), {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}},
            {QStringLiteral("i8"), {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}},
            {QStringLiteral("ui1"), {0, 255}},
            {QStringLiteral("ui2"), {0, 65535}},
            {QStringLiteral("ui4"), {0, std::numeric_limits<quint32>::max()}},
        };
        std::pair<qint64, qint64> range{0, 0};
        if (integers.contains(type)) {
            field.column.type = ColumnType::Integer;
            range = integers.value(type);
        } else if (type == u"string") {
            bool ok = false;
            const int width = maxLength.toInt(&ok);
            if (isLong || !ok || width > kTextWidth) {
                field.column.type = ColumnType::Memo;
            } else {
                if (width <= 0)
                    return refuse(QStringLiteral("неверная ширина поля \"%1\"").arg(field.column.name));
                field.column.type = ColumnType::Text;
                field.width = width;
            }
        } else if (type == u"boolean") {
            field.column.type = ColumnType::YesNo;
        } else if (type == u"dateTime" || type == u"dateTime.iso8601tz" || type == u"date") {
            field.column.type = ColumnType::DateTime;
            field.dateOnly = type == u"date";
        } else {
            return refuse(QStringLiteral("тип поля \"%1\" (%2) не поддерживается").arg(field.column.name, type));
        }
        return addField(std::move(field), range);
    }

    bool readRowsetRows()
    {
        for (;;) {
            if (!next())
                return false;
            if (m_xml.isEndElement())
                return true;
            if (m_xml.name() != u"row" || m_xml.namespaceUri() != kRowNs) {
                if (m_xml.namespaceUri() == kRowsetNs)
                    return refuse(QStringLiteral("в файле есть несохранённые изменения записей"));
                return refuse(QStringLiteral("неизвестный элемент %1 среди записей").arg(m_xml.qualifiedName()));
            }
            if (m_table.rows.size() >= m_limits.maxRows)
                return refuse(QStringLiteral("слишком много записей (больше %1)").arg(m_limits.maxRows));
            QVariantList row(m_fields.size());
            for (const QXmlStreamAttribute &attribute : m_xml.attributes()) {
                const int index = attribute.namespaceUri().isEmpty() ? m_byAttribute.value(attribute.name().toString(), -1) : -1;
                if (index < 0)
                    return refuse(QStringLiteral("запись с неописанным полем %1 (строка %2)")
                                      .arg(attribute.qualifiedName())
                                      .arg(m_xml.lineNumber()));
                if (!readValue(index, attribute.value(), &row[index]))
                    return false;
            }
            m_table.rows.append(std::move(row));
            if (!skipElement())
                return false;
        }
    }

    // Checks a described field and takes it into the table.
    bool addField(FieldInfo field, std::pair<qint64, qint64> range)
    {
        if (m_fields.size() >= m_limits.maxColumns)
            return refuse(QStringLiteral("слишком много полей (больше %1)").arg(m_limits.maxColumns));
        if (field.attribute.isEmpty() || field.column.name.trimmed().isEmpty())
            return refuse(QStringLiteral("поле без имени"));
        if (field.column.name.size() > m_limits.maxNameChars || field.attribute.size() > m_limits.maxNameChars)
            return refuse(QStringLiteral("слишком длинное имя поля"));
        for (const QChar c : field.column.name)
            if (c.category() == QChar::Other_Control)
                return refuse(QStringLiteral("управляющий символ в имени поля"));
        if (field.attribute == u"RowState")
            return refuse(QStringLiteral("имя поля RowState занято служебным атрибутом"));
        for (const FieldInfo &f : m_fields)
            if (f.column.name.compare(field.column.name, Qt::CaseInsensitive) == 0 || f.attribute == field.attribute)
                return refuse(QStringLiteral("поле \"%1\" описано дважды").arg(field.column.name));
        m_intRanges.append(range);
        m_byAttribute.insert(field.attribute, int(m_fields.size()));
        m_table.columns.append(field.column);
        m_fields.append(std::move(field));
        return true;
    }

    bool readMetadata()
    {
        bool haveFields = false;
        for (;;) {
            if (!next())
                return false;
            if (m_xml.isEndElement())
                break;
            if (m_xml.name() == u"FIELDS" && !haveFields) {
                haveFields = true;
                if (!readFields())
                    return false;
            } else if (!skipElement()) {
                return false;
            }
        }
        if (m_fields.isEmpty())
            return refuse(QStringLiteral("в файле нет описания полей"));
        return true;
    }

    bool readFields()
    {
        for (;;) {
            if (!next())
                return false;
            if (m_xml.isEndElement())
                return true;
            if (m_xml.name() != u"FIELD")
                return refuse(QStringLiteral("неизвестный элемент %1 в описании полей").arg(m_xml.name()));
            if (m_fields.size() >= m_limits.maxColumns)
                return refuse(QStringLiteral("слишком много полей (больше %1)").arg(m_limits.maxColumns));
            const QXmlStreamAttributes a = m_xml.attributes();
            FieldInfo field;
            field.attribute = a.value(QLatin1String("attrname")).toString();
            field.column.name = a.hasAttribute(QLatin1String("fieldname")) ? a.value(QLatin1String("fieldname")).toString() : field.attribute;
            const QString fieldType = a.value(QLatin1String("fieldtype")).toString();
            qint64 intMin = 0, intMax = 0;
            const auto type = typeFromField(fieldType, a.value(QLatin1String("SUBTYPE")).toString(), &field.wide,
                                            &field.dateOnly, &intMin, &intMax);
            if (!type)
                return refuse(QStringLiteral("тип поля \"%1\" (%2) не поддерживается").arg(field.column.name, fieldType));
            field.column.type = *type;
            if (*type == ColumnType::Text) {
                bool ok = false;
                field.width = a.value(QLatin1String("WIDTH")).toInt(&ok);
                if (!ok || field.width <= 0 || field.width > m_limits.maxValueChars)
                    return refuse(QStringLiteral("неверная ширина поля \"%1\"").arg(field.column.name));
            }
            if (!addField(std::move(field), {intMin, intMax}) || !skipElement())
                return false;
        }
    }

    bool readRows()
    {
        for (;;) {
            if (!next())
                return false;
            if (m_xml.isEndElement())
                return true;
            if (m_xml.name() != u"ROW")
                return refuse(QStringLiteral("неизвестный элемент %1 среди записей").arg(m_xml.name()));
            if (m_table.rows.size() >= m_limits.maxRows)
                return refuse(QStringLiteral("слишком много записей (больше %1)").arg(m_limits.maxRows));
            bool keep = true;
            QVariantList row(m_fields.size());
            for (const QXmlStreamAttribute &attribute : m_xml.attributes()) {
                const QStringView name = attribute.name();
                if (name == u"RowState") {
                    bool ok = false;
                    const int state = attribute.value().toInt(&ok);
                    if (!ok)
                        return refuse(QStringLiteral("неверное состояние записи (строка %1)").arg(m_xml.lineNumber()));
                    if (state & (kRowModified | kRowOriginal))
                        return refuse(QStringLiteral("в файле есть несохранённые изменения записей"));
                    keep = !(state & kRowDeleted);
                    continue;
                }
                const int index = m_byAttribute.value(name.toString(), -1);
                if (index < 0)
                    return refuse(QStringLiteral("запись с неописанным полем %1 (строка %2)")
                                      .arg(name)
                                      .arg(m_xml.lineNumber()));
                if (!readValue(index, attribute.value(), &row[index]))
                    return false;
            }
            if (keep)
                m_table.rows.append(std::move(row));
            if (!skipElement())
                return false;
        }
    }

    bool readValue(int index, QStringView text, QVariant *out)
    {
        const FieldInfo &field = m_fields.at(index);
        const auto bad = [&] {
            return refuse(QStringLiteral("неверное значение поля \"%1\" (строка %2)")
                              .arg(field.column.name)
                              .arg(m_xml.lineNumber()));
        };
        if (text.size() > m_limits.maxValueChars)
            return refuse(QStringLiteral("слишком длинное значение поля \"%1\"").arg(field.column.name));
        switch (field.column.type) {
        case ColumnType::Integer:
        case ColumnType::AutoNumber: {
            bool ok = false;
            const qlonglong n = text.toLongLong(&ok);
            if (!ok || n < m_intRanges.at(index).first || n > m_intRanges.at(index).second)
                return bad();
            *out = n;
            return true;
        }
        case ColumnType::YesNo:
            if (text.compare(u"TRUE", Qt::CaseInsensitive) == 0 || (field.rowset && (text == u"1" || text == u"-1")))
                *out = true;
            else if (text.compare(u"FALSE", Qt::CaseInsensitive) == 0 || (field.rowset && text == u"0"))
                *out = false;
            else
                return bad();
            return true;
        case ColumnType::DateTime: {
            if (field.rowset)
                return readRowsetDate(field, text, out) || bad();
            // Files carry no time zone: the time is kept as written.
            const QDate date = QDate::fromString(text.left(8).toString(), kDateFormat);
            QTime time(0, 0);
            if (text.size() > 8) {
                if (field.dateOnly || text.at(8) != u'T')
                    return bad();
                const QString clock = text.mid(9).toString();
                time = QTime::fromString(clock, clock.size() > 8 ? QStringLiteral("HH:mm:sszzz") : QStringLiteral("HH:mm:ss"));
            }
            if (!date.isValid() || !time.isValid())
                return bad();
            *out = QDateTime(date, time, Qt::UTC);
            return true;
        }
        case ColumnType::Text:
            if (text.size() > field.width)
                return refuse(QStringLiteral("значение поля \"%1\" длиннее его ширины %2")
                                  .arg(field.column.name)
                                  .arg(field.width));
            *out = text.toString();
            return true;
        case ColumnType::Memo: *out = text.toString(); return true;
        }
        return bad();
    }

    // "2008-01-25", "2008-01-25T13:04:00", with optional fractions and a "Z"; the time is kept
    // as written.
    static bool readRowsetDate(const FieldInfo &field, QStringView text, QVariant *out)
    {
        QStringView rest = text;
        if (rest.endsWith(u'Z'))
            rest.chop(1);
        const QDate date = QDate::fromString(rest.left(10).toString(), QStringLiteral("yyyy-MM-dd"));
        QTime time(0, 0);
        if (rest.size() > 10) {
            if (field.dateOnly || rest.at(10) != u'T')
                return false;
            QString clock = rest.mid(11).toString();
            if (clock.size() > 12)
                clock.truncate(12);
            time = QTime::fromString(clock, clock.size() > 8 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
            if (!time.isValid() && clock.size() > 8)
                time = QTime::fromString(clock.left(8), QStringLiteral("HH:mm:ss"));
        }
        if (!date.isValid() || !time.isValid())
            return false;
        *out = QDateTime(date, time, Qt::UTC);
        return true;
    }

    QXmlStreamReader m_xml;
    PersistedTable::Limits m_limits;
    QString m_message;
    QList<FieldInfo> m_fields;
    QList<std::pair<qint64, qint64>> m_intRanges;
    QHash<QString, int> m_byAttribute;
    PersistedTable m_table;
};

bool isBinaryName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"cds" || suffix == u"adtg";
}

} // namespace

QList<TableColumn> PersistedTable::columnsOf(const TableDef &table)
{
    QList<TableColumn> out;
    for (const ColumnDef &c : table.columns)
        out.append({c.name, c.type});
    return out;
}

QString PersistedTable::binaryRefusal()
{
    return QStringLiteral("Двоичная форма таблиц (.cds, .adtg) не поддерживается: сохраните таблицу в форме XML.");
}

bool PersistedTable::writeXml(QIODevice *device, QString *error) const
{
    // Attribute names first, so that two columns never share one.
    QStringList attributes;
    QSet<QString> taken = {QStringLiteral("RowState")};
    for (const TableColumn &c : columns) {
        QString name = attributeNameFor(c.name);
        for (int n = 2; taken.contains(name); ++n)
            name = attributeNameFor(c.name) + u'_' + QString::number(n);
        taken.insert(name);
        attributes.append(name);
    }
    // Each row's values as text, checked before anything is written.
    QList<QStringList> texts;
    texts.reserve(rows.size());
    QList<int> widths(columns.size(), kTextWidth);
    QList<bool> wide(columns.size(), false);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows.at(r);
        if (row.size() != columns.size())
            return fail(error, QStringLiteral("Запись %1: %2 значений при %3 полях").arg(r + 1).arg(row.size()).arg(columns.size()));
        QStringList line;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (!row.at(i).isValid() || row.at(i).isNull()) {
                line.append(QString());
                continue;
            }
            bool ok = false;
            QString text = valueText(columns.at(i), row.at(i), &ok);
            if (!ok)
                return fail(error, QStringLiteral("Запись %1: неверное значение поля \"%2\" (%3)")
                                       .arg(r + 1)
                                       .arg(columns.at(i).name, typeText(columns.at(i).type)));
            if (columns.at(i).type == ColumnType::Text)
                widths[i] = std::max(widths.at(i), int(text.size()));
            if (columns.at(i).type == ColumnType::Integer || columns.at(i).type == ColumnType::AutoNumber) {
                const qlonglong n = text.toLongLong();
                wide[i] = wide.at(i) || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max();
            }
            // A value is never the empty string by accident: an empty text stays an empty attribute.
            line.append(text.isNull() ? QStringLiteral("") : text);
        }
        texts.append(line);
    }

    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const TableColumn &c = columns.at(i);
        xml.writeEmptyElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), attributes.at(i));
        if (attributes.at(i) != c.name)
            xml.writeAttribute(QStringLiteral("fieldname"), c.name);
        switch (c.type) {
        case ColumnType::Integer: xml.writeAttribute(QStringLiteral("fieldtype"), wide.at(i) ? "i8" : "i4"); break;
        case ColumnType::AutoNumber:
            xml.writeAttribute(QStringLiteral("fieldtype"), wide.at(i) ? "i8" : "i4");
            xml.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Autoinc"));
            break;
        case ColumnType::Text:
            xml.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("string.uni"));
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(widths.at(i)));
            break;
        case ColumnType::Memo:
            xml.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("bin.hex"));
            xml.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("WideText"));
            break;
        case ColumnType::YesNo: xml.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("boolean")); break;
        case ColumnType::DateTime: xml.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("dateTime")); break;
        }
    }
    xml.writeEndElement(); // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement(); // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (const QStringList &line : texts) {
        xml.writeEmptyElement(QStringLiteral("ROW"));
        for (qsizetype i = 0; i < line.size(); ++i)
            if (!line.at(i).isNull())
                xml.writeAttribute(attributes.at(i), line.at(i));
    }
    xml.writeEndElement(); // ROWDATA
    xml.writeEndElement(); // DATAPACKET
    xml.writeEndDocument();
    if (xml.hasError())
        return fail(error, QStringLiteral("Не удалось записать таблицу: ") + device->errorString());
    return true;
}

QByteArray PersistedTable::toXml(QString *error) const
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!writeXml(&buffer, error))
        return QByteArray();
    return out;
}

bool PersistedTable::save(const QString &path, QString *error) const
{
    if (isBinaryName(path))
        return fail(error, binaryRefusal());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString()));
    if (!writeXml(&file, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return fail(error, QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()));
    return true;
}

std::optional<PersistedTable> PersistedTable::readXml(QIODevice *device, QString *error, const Limits &limits)
{
    // The binary packet of the same platform starts with these four bytes.
    if (device->peek(4) == QByteArray("\x96\x19\xE0\xBD", 4)) {
        fail(error, binaryRefusal());
        return std::nullopt;
    }
    return Reader(device, limits).read(error);
}

std::optional<PersistedTable> PersistedTable::fromXml(const QByteArray &xml, QString *error, const Limits &limits)
{
    if (xml.size() > limits.maxFileBytes) {
        fail(error, QStringLiteral("Файл таблицы отклонён: файл больше %1 байт").arg(limits.maxFileBytes));
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return readXml(&buffer, error, limits);
}

std::optional<PersistedTable> PersistedTable::load(const QString &path, QString *error, const Limits &limits)
{
    if (isBinaryName(path)) {
        fail(error, binaryRefusal());
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    if (file.size() > limits.maxFileBytes) {
        fail(error, QStringLiteral("Файл таблицы отклонён: файл больше %1 байт").arg(limits.maxFileBytes));
        return std::nullopt;
    }
    return readXml(&file, error, limits);
}

bool PersistedTable::fitsTable(const TableDef &table, QString *error) const
{
    for (const TableColumn &c : columns) {
        const ColumnDef *target = nullptr;
        for (const ColumnDef &d : table.columns)
            if (d.name.compare(c.name, Qt::CaseInsensitive) == 0)
                target = &d;
        if (!target)
            return fail(error, QStringLiteral("В таблице %1 нет поля \"%2\"").arg(table.name, c.name));
        const auto isInteger = [](ColumnType t) { return t == ColumnType::Integer || t == ColumnType::AutoNumber; };
        const auto isText = [](ColumnType t) { return t == ColumnType::Text || t == ColumnType::Memo; };
        const bool fits = (isInteger(c.type) && isInteger(target->type)) || (isText(c.type) && isText(target->type))
                          || c.type == target->type;
        if (!fits)
            return fail(error, QStringLiteral("Поле \"%1\" таблицы %2 имеет тип %3, а в файле %4")
                                   .arg(target->name, table.name, typeText(target->type), typeText(c.type)));
    }
    return true;
}

} // namespace mervok::store

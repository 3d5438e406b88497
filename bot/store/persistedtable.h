#pragma once
// A table as a file: the columns with their types and the rows of values. Written in the XML
// data-packet form ("DATAPACKET"); read from it and from the rowset XML form of the older system's
// database engine ("<xml>" with an XML-Data schema and "rs:data"). No database is touched here;
// the caller moves the rows into a table or out of one.
//
// A file is taken whole or not at all: anything malformed, hostile or beyond the limits (a DTD,
// entities, unknown columns or types, over-long values, too many rows) refuses it with a message.

#include <optional>

#include <QList>
#include <QString>
#include <QVariant>

#include "bot/store/schema.h"

class QIODevice;

namespace mervok::store {

// Bounds a file must keep to; each default is far beyond what a bot's table holds.
struct PersistedTableLimits
{
    qint64 maxFileBytes = 256LL * 1024 * 1024;
    qsizetype maxRows = 2'000'000;
    qsizetype maxColumns = 512;
    qsizetype maxNameChars = 128;      // a column name
    qsizetype maxValueChars = 1 << 20; // one value of a Memo column
};

class PersistedTable
{
public:
    struct Column
    {
        QString name;
        ColumnType type = ColumnType::Text;
        bool operator==(const Column &) const = default;
    };

    using Limits = PersistedTableLimits;

    // Values by column type: Integer and AutoNumber qlonglong, Text and Memo QString, Yes/No bool,
    // Date/Time QDateTime in UTC (files carry no time
    // zone, the time is kept as written; milliseconds kept); an invalid QVariant is an empty value.
    QList<Column> columns;
    QList<QVariantList> rows;

    bool operator==(const PersistedTable &) const = default;

    // The columns of one of the bot's tables, in order.
    static QList<Column> columnsOf(const TableDef &table);

    // The XML form (UTF-8). False with a message when a value does not fit its column.
    bool writeXml(QIODevice *device, QString *error = nullptr) const;
    QByteArray toXml(QString *error = nullptr) const;
    // Writes the file atomically. A name ending in ".cds" or ".adtg" asks for the binary form,
    // which is refused with a message (see binaryRefusal()).
    bool save(const QString &path, QString *error = nullptr) const;

    static std::optional<PersistedTable> readXml(QIODevice *device, QString *error = nullptr,
                                                 const Limits &limits = Limits());
    static std::optional<PersistedTable> fromXml(const QByteArray &xml, QString *error = nullptr,
                                                 const Limits &limits = Limits());
    // Reads a file of either form: the XML one is read, the binary one refused with a message.
    static std::optional<PersistedTable> load(const QString &path, QString *error = nullptr,
                                              const Limits &limits = Limits());

    // Whether the file's columns are the table's: every column of the file is one of the table's
    // (names without regard to case) with a type that fits it. The file may lack trailing
    // columns of a newer table. False with a message naming the first column that does not fit.
    bool fitsTable(const TableDef &table, QString *error = nullptr) const;

    // The message a binary file is refused with.
    static QString binaryRefusal();
};

} // namespace mervok::store

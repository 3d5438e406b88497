#pragma once
// Reads and writes the bar-separated file: one row per line, fields separated by "|" and read
// by position.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace mervok::store {

class BarFile
{
public:
    using Row = QStringList;

    // The fields of one line; empty fields are kept so that positions stay where they were.
    static Row parseLine(const QString &line);
    // Line breaks inside a field would start a new row, so they are written as blanks.
    static QString formatLine(const Row &row);

    // The rows of a file, empty lines skipped; nothing when the file is missing or unreadable.
    static std::optional<QList<Row>> read(const QString &path);
    static QList<Row> parse(const QString &text);
    // Replaces the file atomically.
    static bool write(const QString &path, const QList<Row> &rows, QString *error = nullptr);

    // Field i of a row, or fallback when the row is shorter.
    static QString field(const Row &row, int i, const QString &fallback = {});
};

} // namespace mervok::store

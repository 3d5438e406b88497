#pragma once
// Reads and writes the list-view file, the line format of the list files that mirror a table of
// the administration window: first column "=" then each further column ended by "¦", then the
// enabled flag for tables that have one.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace mervok::store {

class ListViewFile
{
public:
    struct Row
    {
        QStringList cells; // the first column, then the further columns
        bool enabled = true;

        bool operator==(const Row &) const = default;
    };

    // The shape of a table: how many columns follow the first, and whether a flag ends the line.
    ListViewFile(int furtherColumns, bool hasFlag);

    // One line into a row of exactly 1 + furtherColumns cells (missing ones are empty). The text
    // before the first "=" is the first column; a last column without its "¦" takes the rest of
    // the line; what remains after the columns is the flag, "1" meaning enabled.
    Row parseLine(const QString &line) const;
    // A row as one line. Line breaks inside a cell would start a new row, so they are written as
    // blanks; cells beyond the table's columns are not written.
    QString formatLine(const Row &row) const;

    // The rows of a file, empty lines skipped; nothing when the file is missing or unreadable.
    std::optional<QList<Row>> read(const QString &path) const;
    QList<Row> parse(const QString &text) const;
    // Replaces the file atomically.
    bool write(const QString &path, const QList<Row> &rows, QString *error = nullptr) const;

    static constexpr QChar kSeparator = QChar(0x00A6); // "¦", the broken bar

private:
    int m_furtherColumns;
    bool m_hasFlag;
};

} // namespace mervok::store

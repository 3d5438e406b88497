#pragma once
// The operator's field edit commands of Resources/CustomCommands.ini: one line per Users column,
// "column=flag=word", read for each message and edited on the page of commands.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "bot/store/schema.h"

namespace mervok::commands {

struct FieldEditLine
{
    QString column;
    bool enabled = false;
    QString word;
};

struct FieldEditLookup
{
    enum Status { Found, NotAvailable, NotFound };
    Status status = NotFound;
    QString column; // set when found
};

class FieldEditCommands
{
public:
    FieldEditCommands() = default;
    explicit FieldEditCommands(const QStringList &lines);

    static QString relativePath();
    // The lines of the file; nothing when it is missing.
    static std::optional<FieldEditCommands> load(const QString &path);
    bool save(const QString &path, QString *error = nullptr) const;

    // "column=flag=word"; the word is everything after the second "=". Nothing for a line without two "=".
    static std::optional<FieldEditLine> parseLine(const QString &line);
    static QString formatLine(const FieldEditLine &line);
    // The line a column gets when the operator selects it for the first time.
    static FieldEditLine initialLine(const QString &column);

    // The first line whose word equals the word exactly.
    FieldEditLookup find(const QString &word) const;

    // The line of a column (column names in any letter case); a column without a line gets the
    // initial line appended, as the editor does when it is selected.
    FieldEditLine entry(const QString &column);
    // Replaces the column's line, or appends one.
    void setEntry(const FieldEditLine &line);

    const QStringList &lines() const { return m_lines; }

    // The value to store in a column of that type: text unchanged, a whole number or 0, "да"/"нет"
    // for Yes/No, a day.month.year date. Nothing when the text has no value of that type.
    static std::optional<QVariant> convertFieldValue(store::ColumnType type, const QString &text);

private:
    qsizetype lineOfColumn(const QString &column) const;

    QStringList m_lines;
};

} // namespace mervok::commands

#pragma once
// Turns a row filter written in the tables' small expression language ("Room=3 AND HideMode=False",
// "City='Москва'") into an SQL condition with bound values; anything outside the language is refused.

#include <functional>
#include <optional>

#include <QString>
#include <QVariantList>

namespace mervok::store {

struct FilterSql
{
    QString where;       // e.g. "Room" = ? AND "HideMode" = ?
    QVariantList values; // bound in order
};

class FilterExpression
{
public:
    // resolveColumn maps a column name as written to the table's own spelling, or returns an empty
    // string for a column the table does not have.
    using ColumnResolver = std::function<QString(const QString &)>;

    // Grammar: comparison { AND comparison }; comparison: column op value; op: = <> < > <= >=;
    // value: integer, True, False, or text in single quotes ('' for a quote inside).
    // Column names may be written in square brackets when they hold blanks.
    // A text written as a value of the language, for expressions built from what a user typed:
    // a quote inside cannot end the value and add comparisons of its own.
    static QString textValue(const QString &text)
    {
        QString quoted = text;
        quoted.replace(u'\'', QStringLiteral("''"));
        return u'\'' + quoted + u'\'';
    }

    static std::optional<FilterSql> parse(const QString &expression, const ColumnResolver &resolveColumn,
                                          QString *error = nullptr);
};

} // namespace mervok::store

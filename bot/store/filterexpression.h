#pragma once
// Turns a row filter written in the tables' small expression language ("Room=3 AND HideMode=False",
// "City='Москва'") into an SQL condition with bound values; anything outside the language is refused.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "bot/store/columns.h"

namespace mervok::store {

struct FilterSql
{
    QString where;       // e.g. "Room" = ? AND "HideMode" = ?
    QVariantList values; // bound in order
    QStringList columns; // the column each value is compared with
};

// A filter's value as the compared column holds it, so that both engines compare alike: a date
// or a moment in the usual spellings ("2024-03-01", "2024-03-01 10:00", "01.03.2024 10:00:00")
// in the stored form (a date alone as "yyyy-MM-dd", a moment as "yyyy-MM-ddTHH:mm:ss"), a number written in quotes as a number. nullopt when the value cannot be
// one of the column's type (text compared with a date or number column).
std::optional<QVariant> filterValue(const QVariant &value, ColumnType type);

// Every value of a parsed filter through filterValue; false with the operator's text for the
// first that does not fit its column.
bool typeFilterValues(FilterSql &filter, const std::function<std::optional<ColumnType>(const QString &)> &typeOf,
                      QString *error = nullptr);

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

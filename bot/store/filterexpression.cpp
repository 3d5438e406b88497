#include "bot/store/filterexpression.h"

#include <QDate>
#include <QDateTime>

#include "bot/store/schema.h"

namespace mervok::store {

namespace {

class Parser
{
public:
    Parser(const QString &text, const FilterExpression::ColumnResolver &resolve)
        : m_text(text)
        , m_resolve(resolve)
    {
    }

    std::optional<FilterSql> run(QString *error)
    {
        FilterSql out;
        skipBlanks();
        if (atEnd())
            return fail(error, QStringLiteral("пустое выражение фильтра"));
        while (true) {
            if (!comparison(out, error))
                return std::nullopt;
            skipBlanks();
            if (atEnd())
                return out;
            if (!keyword(QStringLiteral("AND")))
                return fail(error, QStringLiteral("ожидалось AND в позиции %1").arg(m_pos + 1));
            out.where += QStringLiteral(" AND ");
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    void skipBlanks()
    {
        while (!atEnd() && (peek() == u' ' || peek() == u'\t'))
            ++m_pos;
    }

    static bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    bool keyword(const QString &word)
    {
        skipBlanks();
        if (m_text.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype after = m_pos + word.size();
        if (after < m_text.size() && isIdentChar(m_text.at(after)))
            return false;
        m_pos = after;
        return true;
    }

    std::optional<FilterSql> fail(QString *error, const QString &why)
    {
        if (error)
            *error = QStringLiteral("Неверное выражение фильтра: %1").arg(why);
        return std::nullopt;
    }

    bool comparison(FilterSql &out, QString *error)
    {
        skipBlanks();
        QString name;
        if (peek() == u'[') {
            const qsizetype close = m_text.indexOf(u']', m_pos + 1);
            if (close < 0)
                return static_cast<bool>(fail(error, QStringLiteral("не закрыта скобка имени столбца")));
            name = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
        } else {
            const qsizetype start = m_pos;
            while (!atEnd() && isIdentChar(peek()))
                ++m_pos;
            name = m_text.mid(start, m_pos - start);
        }
        if (name.isEmpty())
            return static_cast<bool>(fail(error, QStringLiteral("ожидалось имя столбца в позиции %1").arg(m_pos + 1)));
        const QString column = m_resolve(name);
        if (column.isEmpty())
            return static_cast<bool>(fail(error, QStringLiteral("нет столбца %1").arg(name)));

        skipBlanks();
        QString op;
        for (const char *candidate : {"<>", "<=", ">=", "=", "<", ">"}) {
            const QString c = QString::fromLatin1(candidate);
            if (m_text.mid(m_pos, c.size()) == c) {
                op = c;
                break;
            }
        }
        if (op.isEmpty())
            return static_cast<bool>(fail(error, QStringLiteral("ожидалось сравнение в позиции %1").arg(m_pos + 1)));
        m_pos += op.size();

        skipBlanks();
        QVariant value;
        if (peek() == u'\'') {
            QString s;
            ++m_pos;
            bool closed = false;
            while (!atEnd()) {
                const QChar c = peek();
                ++m_pos;
                if (c == u'\'') {
                    if (peek() == u'\'') {
                        s += u'\'';
                        ++m_pos;
                        continue;
                    }
                    closed = true;
                    break;
                }
                s += c;
            }
            if (!closed)
                return static_cast<bool>(fail(error, QStringLiteral("не закрыта кавычка")));
            value = s;
        } else if (keyword(QStringLiteral("True"))) {
            value = 1;
        } else if (keyword(QStringLiteral("False"))) {
            value = 0;
        } else {
            const qsizetype start = m_pos;
            if (peek() == u'-' || peek() == u'+')
                ++m_pos;
            while (!atEnd() && peek().isDigit() && peek().unicode() < 128)
                ++m_pos;
            bool ok = false;
            const qlonglong n = m_text.mid(start, m_pos - start).toLongLong(&ok);
            if (!ok || (!atEnd() && isIdentChar(peek())))
                return static_cast<bool>(fail(error, QStringLiteral("ожидалось значение в позиции %1").arg(start + 1)));
            value = n;
        }
        out.where += Schema::quoted(column) + u' ' + op + QStringLiteral(" ?");
        out.values.append(value);
        out.columns.append(column);
        return true;
    }

    const QString &m_text;
    const FilterExpression::ColumnResolver &m_resolve;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<QVariant> filterValue(const QVariant &value, ColumnType type)
{
    if (value.typeId() != QMetaType::QString)
        return value; // numbers, True and False
    const QString text = value.toString().trimmed();
    switch (type) {
    case ColumnType::DateTime: {
        for (const char *format : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm", "yyyy-MM-dd HH:mm",
                                   "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm"}) {
            const QDateTime when = QDateTime::fromString(text, QString::fromLatin1(format));
            if (when.isValid())
                return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        }
        for (const char *format : {"yyyy-MM-dd", "dd.MM.yyyy"}) {
            const QDate day = QDate::fromString(text, QString::fromLatin1(format));
            if (day.isValid())
                return day.toString(QStringLiteral("yyyy-MM-dd")); // as a date alone is stored
        }
        return std::nullopt;
    }
    case ColumnType::Integer:
    case ColumnType::AutoNumber:
    case ColumnType::YesNo: {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (ok)
            return n;
        return std::nullopt;
    }
    case ColumnType::Text:
    case ColumnType::Memo: break;
    }
    return value;
}

bool typeFilterValues(FilterSql &filter, const std::function<std::optional<ColumnType>(const QString &)> &typeOf,
                      QString *error)
{
    for (qsizetype i = 0; i < filter.values.size() && i < filter.columns.size(); ++i) {
        const std::optional<ColumnType> type = typeOf(filter.columns.at(i));
        if (!type)
            continue;
        const std::optional<QVariant> typed = filterValue(filter.values.at(i), *type);
        if (!typed) {
            if (error)
                *error = QStringLiteral("Неверное выражение фильтра: значение \"%1\" не подходит к столбцу %2")
                             .arg(filter.values.at(i).toString(), filter.columns.at(i));
            return false;
        }
        filter.values[i] = *typed;
    }
    return true;
}

std::optional<FilterSql> FilterExpression::parse(const QString &expression, const ColumnResolver &resolveColumn,
                                                 QString *error)
{
    return Parser(expression, resolveColumn).run(error);
}

} // namespace mervok::store

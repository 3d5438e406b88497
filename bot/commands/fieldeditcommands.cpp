#include "bot/commands/fieldeditcommands.h"

#include <QDate>
#include <QFileInfo>

#include "bot/store/textfile.h"

namespace mervok::commands {

FieldEditCommands::FieldEditCommands(const QStringList &lines)
    : m_lines(lines)
{
}

QString FieldEditCommands::relativePath()
{
    return QStringLiteral("Resources/CustomCommands.ini");
}

std::optional<FieldEditCommands> FieldEditCommands::load(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return FieldEditCommands(store::readTextLines(path));
}

bool FieldEditCommands::save(const QString &path, QString *error) const
{
    return store::writeTextLinesAtomic(path, m_lines, error);
}

std::optional<FieldEditLine> FieldEditCommands::parseLine(const QString &line)
{
    const qsizetype first = line.indexOf(QLatin1Char('='));
    if (first < 0)
        return std::nullopt;
    const qsizetype second = line.indexOf(QLatin1Char('='), first + 1);
    if (second < 0)
        return std::nullopt;
    FieldEditLine parsed;
    parsed.column = line.left(first);
    parsed.enabled = QStringView(line).mid(first + 1, second - first - 1) == u"1";
    parsed.word = line.mid(second + 1);
    return parsed;
}

QString FieldEditCommands::formatLine(const FieldEditLine &line)
{
    return line.column + QLatin1Char('=') + (line.enabled ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('=')
           + line.word;
}

FieldEditLine FieldEditCommands::initialLine(const QString &column)
{
    return {column, false, QLatin1Char('!') + column};
}

FieldEditLookup FieldEditCommands::find(const QString &word) const
{
    // A line without a word would take every one-word chat line, so it matches nothing.
    if (word.isEmpty())
        return {};
    for (const QString &text : m_lines) {
        const auto line = parseLine(text);
        if (!line || line->word != word)
            continue;
        if (!line->enabled)
            return {FieldEditLookup::NotAvailable, QString()};
        return {FieldEditLookup::Found, line->column};
    }
    return {};
}

qsizetype FieldEditCommands::lineOfColumn(const QString &column) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto line = parseLine(m_lines[i]);
        if (line && line->column.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

FieldEditLine FieldEditCommands::entry(const QString &column)
{
    const qsizetype at = lineOfColumn(column);
    if (at >= 0)
        return *parseLine(m_lines[at]);
    const FieldEditLine initial = initialLine(column);
    m_lines.append(formatLine(initial));
    return initial;
}

void FieldEditCommands::setEntry(const FieldEditLine &line)
{
    const qsizetype at = lineOfColumn(line.column);
    if (at >= 0)
        m_lines[at] = formatLine(line);
    else
        m_lines.append(formatLine(line));
}

std::optional<QVariant> FieldEditCommands::convertFieldValue(store::ColumnType type, const QString &text)
{
    switch (type) {
    case store::ColumnType::Text:
    case store::ColumnType::Memo:
        return QVariant(text);
    case store::ColumnType::Integer: {
        bool ok = false;
        const int number = text.toInt(&ok);
        return QVariant(ok ? number : 0);
    }
    case store::ColumnType::YesNo: {
        const QString answer = text.toLower();
        if (answer == QStringLiteral("да"))
            return QVariant(true);
        if (answer == QStringLiteral("нет"))
            return QVariant(false);
        return std::nullopt;
    }
    case store::ColumnType::DateTime: {
        // A text that is no date is refused like any other value of the wrong form.
        const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
        if (!date.isValid())
            return std::nullopt;
        return QVariant(date);
    }
    case store::ColumnType::AutoNumber:
        break;
    }
    return std::nullopt;
}

} // namespace mervok::commands

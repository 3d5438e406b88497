#include "bot/commands/commandmatcher.h"

namespace mervok::commands {

CommandMatcher::CommandMatcher(QChar separator, bool caseSensitive)
    : m_separator(separator)
    , m_caseSensitive(caseSensitive)
{
}

const QList<QChar> &CommandMatcher::separators()
{
    static const QList<QChar> list = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('|'), QLatin1Char('/'),
                                      QLatin1Char('*'), QLatin1Char('&'), QLatin1Char('#')};
    return list;
}

QString CommandMatcher::normalized(const QString &text) const
{
    return m_caseSensitive ? text : text.toLower();
}

QStringList CommandMatcher::commandWords(const QString &cell) const
{
    QStringList words;
    qsizetype from = 0;
    for (;;) {
        const qsizetype sep = cell.indexOf(m_separator, from);
        if (sep < 0)
            break;
        if (sep == from)
            break; // empty word: the rest, separator and all, is the last word
        words.append(cell.mid(from, sep - from));
        from = sep + 1;
    }
    if (from < cell.size())
        words.append(cell.mid(from));
    return words;
}

bool CommandMatcher::hasPrefix(const QString &text, const QString &word) const
{
    if (m_caseSensitive)
        return text.startsWith(word);
    return normalized(word) == normalized(text.left(word.size()));
}

QString CommandMatcher::matchCommandWord(const QString &cell, const QString &text) const
{
    if (normalized(cell) == normalized(text))
        return text;
    const QStringList words = commandWords(cell);
    for (const QString &word : words) {
        if (hasPrefix(text, word))
            return word + QLatin1Char(' ');
    }
    return QString();
}

QString CommandMatcher::withoutLineBreaks(const QString &text)
{
    QString result = text;
    result.remove(QStringLiteral("\r\n"));
    result.remove(QLatin1Char('\n'));
    return result;
}

} // namespace mervok::commands

#pragma once
// Matches a message against one command cell: the separator between the words of a cell and the
// case option, which are options of the running program and start with their initial values.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace mervok::commands {

class CommandMatcher
{
public:
    CommandMatcher() = default;
    CommandMatcher(QChar separator, bool caseSensitive);

    // The separators offered, in the order of the choice list; the first is the initial one.
    static const QList<QChar> &separators();

    QChar separator() const { return m_separator; }
    void setSeparator(QChar separator) { m_separator = separator; }
    bool caseSensitive() const { return m_caseSensitive; }
    void setCaseSensitive(bool on) { m_caseSensitive = on; }

    // The form both sides are compared in: the text itself with the case option on, else its
    // lower case (Cyrillic included; the same on every machine, whatever its locale).
    QString normalized(const QString &text) const;

    // The words of a cell in the order they are tried. An empty word ends the list; what follows
    // it, separator first, is then tried as one last word.
    QStringList commandWords(const QString &cell) const;

    // The whole text when it equals the cell, the matched word and one blank when a word is a
    // prefix of the text, otherwise an empty string. The character after the word is not examined.
    QString matchCommandWord(const QString &cell, const QString &text) const;

    // The text with CR LF pairs and then the remaining LFs removed, as it is matched.
    static QString withoutLineBreaks(const QString &text);

private:
    bool hasPrefix(const QString &text, const QString &word) const;

    QChar m_separator = QLatin1Char(',');
    bool m_caseSensitive = false;
};

} // namespace mervok::commands

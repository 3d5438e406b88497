#pragma once
// A look-up structure over the command cells of a profile that finds the first column matching a
// message in time independent of the number of commands and words, with the same result as trying
// every column in order.

#include <optional>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

#include "bot/commands/commandmatcher.h"

namespace mervok::commands {

struct RecognizedCommand
{
    int number = -1;   // the column that matched
    QString matched;   // what MatchCommandWord returned for it
    QString parameter; // the rest of the text, untrimmed
};

class CommandIndex
{
public:
    CommandIndex() = default;
    // cells[i] is the text of column i; the key column is never matched.
    CommandIndex(const QStringList &cells, const CommandMatcher &matcher);

    const QStringList &cells() const { return m_cells; }
    const CommandMatcher &matcher() const { return m_matcher; }

    // The first column in column order whose cell matches the text (line breaks already removed).
    std::optional<RecognizedCommand> recognize(const QString &text) const;

    // The same answer by trying every column in order; the reference the index must agree with.
    static std::optional<RecognizedCommand> recognizeByScan(const QStringList &cells, const CommandMatcher &matcher,
                                                            const QString &text);

private:
    struct Word
    {
        QString normalized;
        int column = -1; // lowest column holding it
    };
    struct WordsOfLength
    {
        qsizetype length = 0;
        QHash<quint64, std::vector<Word>> byHash; // hashed as the prefix of a text is, no copy needed
        int find(quint64 hash, QStringView key) const;
    };

    static quint64 extendHash(quint64 hash, QChar c) { return hash * 0x100000001b3ULL ^ c.unicode(); }
    static quint64 hashOf(QStringView text);

    static RecognizedCommand resultFor(int column, const QString &cell, const CommandMatcher &matcher,
                                       const QString &text);
    static void keepLowest(QHash<QString, int> &map, const QString &key, int column);

    QStringList m_cells;
    CommandMatcher m_matcher;
    QHash<QString, int> m_wholeCells;    // normalized cell -> lowest column
    std::vector<WordsOfLength> m_lengths; // ascending by word length
    qsizetype m_maxLength = 0;     // longest word
    qsizetype m_maxCellLength = 0; // longest normalized cell
};

} // namespace mervok::commands

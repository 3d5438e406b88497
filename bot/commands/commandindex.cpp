#include "bot/commands/commandindex.h"

#include <algorithm>
#include <climits>
#include <map>

#include "bot/commands/commandtable.h"

namespace mervok::commands {

namespace {

bool hasSurrogates(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

} // namespace

CommandIndex::CommandIndex(const QStringList &cells, const CommandMatcher &matcher)
    : m_cells(cells)
    , m_matcher(matcher)
{
    std::map<qsizetype, QHash<QString, int>> byLength;
    for (int column = 0; column < m_cells.size(); ++column) {
        if (column == CommandTable::kIdColumn)
            continue;
        const QString &cell = m_cells[column];
        if (cell.isEmpty())
            continue; // an empty cell matches only an empty text, which is never a command
        const QString folded = m_matcher.normalized(cell);
        keepLowest(m_wholeCells, folded, column);
        m_maxCellLength = std::max(m_maxCellLength, folded.size());
        for (const QString &word : m_matcher.commandWords(cell))
            keepLowest(byLength[word.size()], m_matcher.normalized(word), column);
    }
    for (const auto &[length, words] : byLength) {
        WordsOfLength group;
        group.length = length;
        for (auto it = words.constBegin(); it != words.constEnd(); ++it)
            group.byHash[hashOf(it.key())].push_back({it.key(), it.value()});
        m_lengths.push_back(std::move(group));
        m_maxLength = std::max(m_maxLength, length);
    }
}

void CommandIndex::keepLowest(QHash<QString, int> &map, const QString &key, int column)
{
    auto it = map.find(key);
    if (it == map.end())
        map.insert(key, column);
    else if (column < *it)
        *it = column;
}

quint64 CommandIndex::hashOf(QStringView text)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (QChar c : text)
        hash = extendHash(hash, c);
    return hash;
}

int CommandIndex::WordsOfLength::find(quint64 hash, QStringView key) const
{
    const auto it = byHash.constFind(hash);
    if (it == byHash.constEnd())
        return INT_MAX;
    for (const Word &word : *it) {
        if (QStringView(word.normalized) == key)
            return word.column;
    }
    return INT_MAX;
}

std::optional<RecognizedCommand> CommandIndex::recognize(const QString &text) const
{
    if (text.isEmpty() || m_cells.isEmpty())
        return std::nullopt;
    int best = INT_MAX;

    // Lower-casing works character by character, so when it keeps the length of a text without
    // surrogate pairs, the lower case of a prefix is the prefix of the lower case. Otherwise each
    // prefix is lowered on its own, exactly as the comparison is defined.
    const QString prefix = text.left(m_maxLength);
    const QString foldedPrefix = m_matcher.normalized(prefix);
    const bool prefixOfFolded = foldedPrefix.size() == prefix.size() && !hasSurrogates(prefix);

    // Lower case never shortens a text, so a text longer than every cell cannot equal one.
    if (text.size() <= m_maxCellLength) {
        const QString folded = text.size() <= m_maxLength ? foldedPrefix : m_matcher.normalized(text);
        if (const auto it = m_wholeCells.constFind(folded); it != m_wholeCells.constEnd())
            best = *it;
    }

    if (prefixOfFolded) {
        // One pass over the prefix; the hash of every length is at hand when its words are looked up.
        quint64 hash = hashOf(QStringView());
        qsizetype hashed = 0;
        for (const WordsOfLength &group : m_lengths) {
            // Here the text has no character whose lower case is longer, so it cannot equal a longer word.
            if (group.length > foldedPrefix.size())
                break;
            const qsizetype length = group.length;
            for (; hashed < length; ++hashed)
                hash = extendHash(hash, foldedPrefix[hashed]);
            best = std::min(best, group.find(hash, QStringView(foldedPrefix).left(length)));
        }
    } else {
        for (const WordsOfLength &group : m_lengths) {
            const QString key = m_matcher.normalized(text.left(group.length));
            best = std::min(best, group.find(hashOf(key), key));
        }
    }
    if (best == INT_MAX)
        return std::nullopt;
    return resultFor(best, m_cells[best], m_matcher, text);
}

RecognizedCommand CommandIndex::resultFor(int column, const QString &cell, const CommandMatcher &matcher,
                                          const QString &text)
{
    RecognizedCommand result;
    result.number = column;
    result.matched = matcher.matchCommandWord(cell, text);
    result.parameter = text.mid(result.matched.size());
    return result;
}

std::optional<RecognizedCommand> CommandIndex::recognizeByScan(const QStringList &cells, const CommandMatcher &matcher,
                                                               const QString &text)
{
    for (int column = 0; column < cells.size(); ++column) {
        if (column == CommandTable::kIdColumn)
            continue;
        const QString matched = matcher.matchCommandWord(cells[column], text);
        if (matched.isEmpty())
            continue;
        RecognizedCommand result;
        result.number = column;
        result.matched = matched;
        result.parameter = text.mid(matched.size());
        return result;
    }
    return std::nullopt;
}

} // namespace mervok::commands

#include "bot/services/parsefiles.h"

#include <QFileInfo>

#include "bot/store/listviewfile.h"
#include "bot/store/textfile.h"

namespace mervok::services::parseFiles {

namespace {

// Address, start marker, end marker, size, prefix, ending and encoding follow the command word.
const store::ListViewFile kListFormat(7, true);
const store::ListViewFile kPairFormat(1, false);

} // namespace

std::optional<QList<ParseCommand>> readList(const QString &path)
{
    const auto rows = kListFormat.read(path);
    if (!rows)
        return std::nullopt;
    QList<ParseCommand> out;
    for (const auto &row : *rows) {
        ParseCommand c;
        c.word = row.cells.value(0);
        c.address = row.cells.value(1);
        c.startMarker = row.cells.value(2);
        c.endMarker = row.cells.value(3);
        c.size = row.cells.value(4);
        c.prefix = row.cells.value(5);
        c.ending = row.cells.value(6);
        c.encoding = row.cells.value(7);
        c.open = row.enabled;
        out.append(c);
    }
    return out;
}

bool writeList(const QString &path, const QList<ParseCommand> &commands)
{
    QList<store::ListViewFile::Row> rows;
    for (const ParseCommand &c : commands) {
        // An empty prefix or ending is kept as "-".
        rows.append({{c.word, c.address, c.startMarker, c.endMarker, c.size, c.prefix.isEmpty() ? "-" : c.prefix,
                      c.ending.isEmpty() ? "-" : c.ending, c.encoding},
                     c.open});
    }
    return kListFormat.write(path, rows);
}

std::optional<QStringList> readTexts(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QStringList texts;
    for (const QString &line : store::readTextLines(path)) {
        if (!line.isEmpty())
            texts.append(line);
    }
    return texts;
}

bool writeTexts(const QString &path, const QStringList &texts)
{
    return store::writeTextLinesAtomic(path, texts);
}

std::optional<QList<TextPair>> readPairs(const QString &path)
{
    const auto rows = kPairFormat.read(path);
    if (!rows)
        return std::nullopt;
    QList<TextPair> pairs;
    for (const auto &row : *rows)
        pairs.append({row.cells.value(0), row.cells.value(1)});
    return pairs;
}

bool writePairs(const QString &path, const QList<TextPair> &pairs)
{
    QList<store::ListViewFile::Row> rows;
    for (const TextPair &p : pairs)
        rows.append({{p.first, p.second}, true});
    return kPairFormat.write(path, rows);
}

} // namespace mervok::services::parseFiles

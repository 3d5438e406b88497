#include "bot/store/barfile.h"

#include "bot/store/textfile.h"

namespace mervok::store {

BarFile::Row BarFile::parseLine(const QString &line)
{
    return line.split(u'|');
}

QString BarFile::formatLine(const Row &row)
{
    QString line = row.join(u'|');
    if (line.contains(u'\r') || line.contains(u'\n')) {
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        line.replace(u'\r', u' ');
        line.replace(u'\n', u' ');
    }
    return line;
}

QList<BarFile::Row> BarFile::parse(const QString &text)
{
    QList<Row> rows;
    for (const QString &line : splitLines(text)) {
        if (!line.trimmed().isEmpty())
            rows.append(parseLine(line));
    }
    return rows;
}

std::optional<QList<BarFile::Row>> BarFile::read(const QString &path)
{
    const auto text = readTextFile(path);
    if (!text)
        return std::nullopt;
    return parse(*text);
}

bool BarFile::write(const QString &path, const QList<Row> &rows, QString *error)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const Row &row : rows)
        lines.append(formatLine(row));
    // Blank lines the operator left between rows stay where they were.
    return writeTextLinesAtomic(path,
                                keepUnderstoodPlaces(path, lines, [](const QString &l) { return !l.trimmed().isEmpty(); }),
                                error);
}

QString BarFile::field(const Row &row, int i, const QString &fallback)
{
    return i >= 0 && i < row.size() ? row.at(i) : fallback;
}

} // namespace mervok::store

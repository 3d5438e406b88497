#include "bot/store/listviewfile.h"

#include "bot/store/textfile.h"

namespace mervok::store {

namespace {

QString oneLine(QString cell)
{
    if (cell.contains(u'\r') || cell.contains(u'\n')) {
        cell.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        cell.replace(u'\r', u' ');
        cell.replace(u'\n', u' ');
    }
    return cell;
}

} // namespace

ListViewFile::ListViewFile(int furtherColumns, bool hasFlag)
    : m_furtherColumns(qMax(0, furtherColumns))
    , m_hasFlag(hasFlag)
{
}

ListViewFile::Row ListViewFile::parseLine(const QString &line) const
{
    Row row;
    row.cells.reserve(1 + m_furtherColumns);
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
        row.cells.append(line);
        while (row.cells.size() < 1 + m_furtherColumns)
            row.cells.append(QString());
        row.enabled = !m_hasFlag;
        return row;
    }
    row.cells.append(line.left(eq));
    qsizetype pos = eq + 1;
    for (int column = 0; column < m_furtherColumns; ++column) {
        if (pos > line.size()) {
            row.cells.append(QString());
            continue;
        }
        const qsizetype bar = line.indexOf(kSeparator, pos);
        if (bar < 0) {
            row.cells.append(line.mid(pos));
            pos = line.size() + 1;
        } else {
            row.cells.append(line.mid(pos, bar - pos));
            pos = bar + 1;
        }
    }
    const QString rest = pos <= line.size() ? line.mid(pos).trimmed() : QString();
    row.enabled = !m_hasFlag || rest == u'1';
    return row;
}

QString ListViewFile::formatLine(const Row &row) const
{
    QString line = oneLine(row.cells.value(0));
    line += u'=';
    for (int column = 1; column <= m_furtherColumns; ++column) {
        line += oneLine(row.cells.value(column));
        line += kSeparator;
    }
    if (m_hasFlag)
        line += row.enabled ? u'1' : u'0';
    return line;
}

QList<ListViewFile::Row> ListViewFile::parse(const QString &text) const
{
    QList<Row> rows;
    for (const QString &line : splitLines(text)) {
        if (!line.trimmed().isEmpty())
            rows.append(parseLine(line));
    }
    return rows;
}

std::optional<QList<ListViewFile::Row>> ListViewFile::read(const QString &path) const
{
    const auto text = readTextFile(path);
    if (!text)
        return std::nullopt;
    return parse(*text);
}

bool ListViewFile::write(const QString &path, const QList<Row> &rows, QString *error) const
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

} // namespace mervok::store

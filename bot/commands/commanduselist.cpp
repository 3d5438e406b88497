#include "bot/commands/commanduselist.h"

#include <QDir>

#include "bot/store/textfile.h"

namespace mervok::commands {

CommandUseList::CommandUseList(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString CommandUseList::relativePath()
{
    return QStringLiteral("Resources/UseCommands.txt");
}

void CommandUseList::countCommandUse(const QString &words, const QString &description)
{
    const auto it = m_rowOfWords.constFind(words);
    if (it != m_rowOfWords.constEnd()) {
        CommandUse &row = m_rows[*it];
        ++row.count;
        const QModelIndex cell = index(*it, CountColumn);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
        return;
    }
    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append({words, description, 1});
    m_rowOfWords.insert(words, row);
    endInsertRows();
}

void CommandUseList::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rowOfWords.clear();
    endResetModel();
}

void CommandUseList::load(const QString &path)
{
    beginResetModel();
    m_rows.clear();
    m_rowOfWords.clear();
    for (const QString &line : store::readTextLines(path)) {
        // The count never holds "=", the words may: split at the last one so such words survive.
        const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString words = line.left(eq);
        bool ok = false;
        const qint64 count = line.mid(eq + 1).trimmed().toLongLong(&ok);
        if (const auto it = m_rowOfWords.constFind(words); it != m_rowOfWords.constEnd()) {
            m_rows[*it].count += ok ? count : 0;
            continue;
        }
        m_rowOfWords.insert(words, int(m_rows.size()));
        m_rows.append({words, QString(), ok ? count : 0});
    }
    endResetModel();
}

bool CommandUseList::save(const QString &path, bool empty, QString *error) const
{
    QStringList lines;
    if (!empty) {
        lines.reserve(m_rows.size());
        for (const CommandUse &row : m_rows)
            lines.append(row.words + QLatin1Char('=') + QString::number(row.count));
    }
    return store::writeTextLinesAtomic(path, lines, error);
}

int CommandUseList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CommandUseList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CommandUseList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return QVariant();
    const CommandUse &row = m_rows[index.row()];
    switch (index.column()) {
    case WordsColumn:
        return row.words;
    case DescriptionColumn:
        return row.description;
    case CountColumn:
        return row.count;
    default:
        return QVariant();
    }
}

QVariant CommandUseList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case WordsColumn:
        return QStringLiteral("Команды");
    case DescriptionColumn:
        return QStringLiteral("Описание");
    case CountColumn:
        return QStringLiteral("Использований");
    default:
        return QVariant();
    }
}

} // namespace mervok::commands

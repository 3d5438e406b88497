#include "tablepageactions.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include "bot/store/table.h"
#include "../prompter.h"

namespace mervok::console {

bool TablePageActions::deleteRow(QWidget *parent, Prompter &prompter, store::Table &table, qint64 rowId,
                                 const QString &question)
{
    if (!table.isOpen() || rowId == 0)
        return false;
    if (table.recordCount() < 2) {
        prompter.inform(parent, QStringLiteral("Удаление единственной записи невозможно!"));
        return false;
    }
    if (!prompter.ask(parent, QStringLiteral("Предупреждение"), question))
        return false;
    return table.setCurrentRowId(rowId) && table.remove();
}

int TablePageActions::setOnEveryRow(store::Table &table, const QString &column, const QVariant &value)
{
    if (!table.isOpen())
        return 0;
    const qint64 keep = table.currentRowId();
    int changed = 0;
    for (bool more = table.first(); more && !table.eof(); more = table.next())
        if (table.setValue(column, value))
            ++changed;
    if (keep)
        table.setCurrentRowId(keep);
    return changed;
}

qlonglong TablePageActions::nextId(store::Table &table)
{
    if (!table.isOpen())
        return 1;
    const qint64 keep = table.currentRowId();
    qlonglong highest = 0;
    for (bool more = table.first(); more && !table.eof(); more = table.next())
        highest = qMax(highest, table.integer(QStringLiteral("ID")));
    if (keep)
        table.setCurrentRowId(keep);
    return highest + 1;
}

void TablePageActions::fitCaptions(QTableView &grid)
{
    QHeaderView *header = grid.horizontalHeader();
    // The skins draw captions in bold.
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int c = 0; c < header->count(); ++c) {
        // The caption's own width plus the padding and sort mark the skins give a section.
        const QString caption = grid.model()->headerData(c, Qt::Horizontal).toString();
        const int wanted = metrics.horizontalAdvance(caption) + 28;
        if (header->sectionSize(c) < wanted)
            header->resizeSection(c, wanted);
    }
}

} // namespace mervok::console

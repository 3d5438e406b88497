#pragma once
// A row with every column of a table filled, so the self-check has nothing to say about it:
// "-" in texts and memos, a date in date columns, 0 in the rest. Tests put in what they need.

#include <QVariantHash>

#include "bot/store/schema.h"

inline QVariantHash filledRow(const QString &table)
{
    QVariantHash row;
    for (const mervok::store::ColumnDef &c : mervok::store::Schema::table(table)->columns) {
        switch (c.type) {
        case mervok::store::ColumnType::Text:
        case mervok::store::ColumnType::Memo: row.insert(c.name, QStringLiteral("-")); break;
        case mervok::store::ColumnType::DateTime: row.insert(c.name, QStringLiteral("2024-01-01")); break;
        default: row.insert(c.name, 0); break;
        }
    }
    return row;
}

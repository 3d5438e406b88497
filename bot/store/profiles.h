#pragma once
// The bot profiles: one Settings row with the Commands and Shop rows at the same position. Chooses
// the active one, adds, duplicates and deletes profiles so the three tables keep equal row counts.

#include <array>

#include <QString>

#include "bot/store/rows.h"

namespace mervok::store {

class Database;
class Table;

class Profiles
{
public:
    explicit Profiles(Database &db);

    static QString choiceFileName() { return QStringLiteral("database.txt"); }

    int count();
    // 1-based row number of the active profile; 0 when there is none.
    int activeRow();
    // The active profile's row of Settings, Commands or Shop (an invalid id for another table).
    RowId activeId(TableId table);
    // That row, read whole and kept until the table is written to.
    const Row &row(TableId table);
    // One column of the active profile (the column says which of the three tables).
    QVariant value(const Column &column);
    bool setValue(const Column &column, const QVariant &value);

    // With several Settings rows the first line of database.txt names the row; a missing file or
    // a number that names no row chooses the first. Then Commands and Shop follow.
    void chooseAtStartup(const QString &choiceFilePath);
    // "Выбрать как основной": Commands and Shop move to the current Settings row; returns the
    // profile's Bot Name for the status bar.
    QString chooseAsActive();
    // Makes the given row the active profile in all three tables.
    bool setActiveRow(int row);

    // "Добавить UIN": a new profile at the end; the active profile stays active.
    bool add(QString *error = nullptr);
    // "Дублировать профиль": a copy of the active profile at the end, which becomes active.
    bool duplicate(QString *error = nullptr);
    // "Удалить из списка": deletes the active profile's rows; the next profile becomes active.
    bool remove(QString *error = nullptr);

    // The active row number as the only line of database.txt.
    bool saveChoice(const QString &choiceFilePath);

    // The password a new profile starts with; empty unless the operator has chosen one to start with.
    void setNewProfilePassword(const QString &password) { m_newPassword = password; }

private:
    bool copyCurrentRow(Table *table, QString *error);

    Database &m_db;
    struct Cached
    {
        Row row;
        quint64 writes = 0;
    };
    std::array<Cached, 7> m_cache; // by TableId
    QString m_newPassword = QStringLiteral("");
};

} // namespace mervok::store

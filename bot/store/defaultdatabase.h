#pragma once
// The configuration a fresh database starts with, so that a first start can connect at once:
// one profile, the default and administrators' groups, a room with ID 1 and a command word for
// every command.

#include <QSqlDatabase>
#include <QString>
#include <QVariantHash>

namespace mervok::store {

class DefaultDatabase
{
public:
    // Creates every table with its indexes and fills the default rows.
    static bool create(QSqlDatabase &db, const QDateTime &now, QString *error = nullptr);

    // The rows a new profile starts with (Settings, Commands, Shop).
    static QVariantHash newSettingsRow();
    static QVariantHash newCommandsRow();
    static QVariantHash newShopRow();

    // The word for each command column of Commands.
    static QVariantHash commandWords();
};

} // namespace mervok::store

#include "bot/store/schema.h"

#include "bot/store/dialect.h"
#include "bot/store/names.h"

namespace mervok::store {

namespace {

template <std::size_t N>
TableDef tableOf(TableId id, const char *name, const Column (&columns)[N], QStringList indexed)
{
    TableDef def{QString::fromLatin1(name), {}, std::move(indexed), id};
    for (const Column &c : columns)
        def.columns.append({c.qname(), c.type});
    return def;
}

QList<TableDef> buildTables()
{
    return {
        tableOf(TableId::Users, Users::name, Users::all, {"UIN", "ID", "Nick", "Room"}),
        tableOf(TableId::Settings, Settings::name, Settings::all, {}),
        tableOf(TableId::Shop, Shop::name, Shop::all, {}),
        tableOf(TableId::Rooms, Rooms::name, Rooms::all, {"ID", "roomName"}),
        tableOf(TableId::Commands, Commands::name, Commands::all, {}),
        tableOf(TableId::Jokes, Jokes::name, Jokes::all, {"ID"}),
        tableOf(TableId::Groups, Groups::name, Groups::all, {"GName"}),
    };
}

} // namespace

const QList<TableDef> &Schema::tables()
{
    // Order: Users, Settings, Shop, Rooms, Commands, Jokes, Groups, as the start-up opens them.
    static const QList<TableDef> all = buildTables();
    return all;
}

const TableDef *Schema::table(const QString &name)
{
    for (const TableDef &t : tables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QString Schema::sqlType(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::YesNo: return QStringLiteral("INTEGER");
    case ColumnType::Text: return QStringLiteral("TEXT");
    case ColumnType::Memo: return QStringLiteral("LONGTEXT"); // text affinity, told apart from Text
    case ColumnType::DateTime: return QStringLiteral("DATETIME");
    case ColumnType::AutoNumber: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    return QStringLiteral("TEXT");
}

ColumnType Schema::typeFromSql(const QString &declared, bool autoIncrement)
{
    const QString d = declared.toUpper();
    if (autoIncrement)
        return ColumnType::AutoNumber;
    if (d.startsWith(u"BOOL") || d == u"YESNO")
        return ColumnType::YesNo;
    if (d.contains(u"INT"))
        return ColumnType::Integer;
    if (d.startsWith(u"MEMO") || d.startsWith(u"LONGTEXT"))
        return ColumnType::Memo;
    if (d.startsWith(u"DATE") || d.startsWith(u"TIME"))
        return ColumnType::DateTime;
    return ColumnType::Text;
}

QString Schema::quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QStringList Schema::createStatements(const TableDef &table)
{
    return Dialect(Dialect::Engine::Sqlite).createStatements(table);
}

const QStringList &Schema::rightsColumns()
{
    // The rights Users and Groups share, in the Groups table's order.
    static const QStringList all = [] {
        QStringList r;
        for (const Column &c : Groups::all) {
            if (c.type == ColumnType::YesNo)
                r.append(c.qname());
        }
        return r;
    }();
    return all;
}

const TableDef &Schema::table(TableId id)
{
    return tables().at(int(id));
}

std::optional<Column> Schema::findColumn(TableId id, const QString &name)
{
    const auto find = [&name](const auto &columns) -> std::optional<Column> {
        for (const Column &c : columns) {
            if (name.compare(QLatin1StringView(c.name), Qt::CaseInsensitive) == 0)
                return c;
        }
        return std::nullopt;
    };
    switch (id) {
    case TableId::Users: return find(Users::all);
    case TableId::Settings: return find(Settings::all);
    case TableId::Shop: return find(Shop::all);
    case TableId::Rooms: return find(Rooms::all);
    case TableId::Commands: return find(Commands::all);
    case TableId::Jokes: return find(Jokes::all);
    case TableId::Groups: return find(Groups::all);
    }
    return std::nullopt;
}

Column Schema::column(TableId id, const QString &name)
{
    if (const auto found = findColumn(id, name))
        return *found;
    reportUnknownName(QStringLiteral("column \"%1\" of table %2").arg(name, table(id).name));
    return Column{id, nullptr, ColumnType::Text};
}

} // namespace mervok::store

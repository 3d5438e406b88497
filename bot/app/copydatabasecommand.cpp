#include "bot/app/copydatabasecommand.h"

#include <memory>
#include <optional>
#include <ostream>

#include <QDir>
#include <QFileInfo>

#include "bot/app/datafolderlock.h"
#include "bot/store/database.h"
#include "bot/store/databasecopy.h"
#include "bot/store/settingsini.h"

namespace mervok::app {

namespace {

// One side of the copy as the operator named it.
struct Side
{
    QString folder; // the data folder it belongs to (locked while copying)
    QString file;   // the SQLite file, or empty for a server
    std::optional<store::ServerConnection> server;

    QString describe() const { return server ? server->displayName() : QDir::toNativeSeparators(file); }
};

std::optional<Side> resolve(const QString &argument, bool source, QString *why)
{
    Side side;
    const QFileInfo info(argument);
    if (argument.endsWith(QStringLiteral(".sqlite"), Qt::CaseInsensitive)) {
        side.file = info.absoluteFilePath();
        side.folder = info.absolutePath();
        if (source && !info.isFile()) {
            *why = QStringLiteral("no database file %1").arg(QDir::toNativeSeparators(side.file));
            return std::nullopt;
        }
        if (!source && !QFileInfo(side.folder).isDir()) {
            *why = QStringLiteral("no folder %1 for the new database file").arg(QDir::toNativeSeparators(side.folder));
            return std::nullopt;
        }
        return side;
    }
    if (!info.isDir()) {
        *why = QStringLiteral("%1 is neither a .sqlite file nor a data folder").arg(QDir::toNativeSeparators(argument));
        return std::nullopt;
    }
    side.folder = info.absoluteFilePath();
    store::SettingsIni settings;
    const QString ini = QDir(side.folder).filePath(QStringLiteral("Settings.ini"));
    if (QFileInfo::exists(ini) && !settings.load(ini)) {
        *why = QStringLiteral("cannot read %1").arg(QDir::toNativeSeparators(ini));
        return std::nullopt;
    }
    side.server = store::ServerConnection::fromSettings(settings, side.folder);
    if (!side.server) {
        side.file = QDir(side.folder).filePath(store::Database::fileName());
        if (source && !QFileInfo(side.file).isFile()) {
            *why = QStringLiteral("the data folder %1 has no %2 and its Settings.ini names no PostgreSQL server")
                       .arg(QDir::toNativeSeparators(side.folder), store::Database::fileName());
            return std::nullopt;
        }
    }
    return side;
}

bool sameDatabase(const Side &a, const Side &b)
{
    if (a.server && b.server)
        return a.server->host == b.server->host && a.server->port == b.server->port
               && a.server->database == b.server->database;
    return !a.server && !b.server && QFileInfo(a.file) == QFileInfo(b.file);
}

} // namespace

int CopyDatabaseCommand::run(const QString &fromArgument, const QString &toArgument, std::ostream &out,
                             std::ostream &err)
{
    auto say = [](std::ostream &stream, const QString &line) { stream << (line + u'\n').toStdString() << std::flush; };
    QString why;
    const std::optional<Side> from = resolve(fromArgument, true, &why);
    if (!from) {
        say(err, QStringLiteral("mervok: --copy-database: ") + why);
        return 2;
    }
    const std::optional<Side> to = resolve(toArgument, false, &why);
    if (!to) {
        say(err, QStringLiteral("mervok: --copy-database: ") + why);
        return 2;
    }
    if (sameDatabase(*from, *to)) {
        say(err, QStringLiteral("mervok: --copy-database: FROM and TO are the same database (%1)").arg(from->describe()));
        return 2;
    }

    // A bot working on either side would change the tables under the copy.
    DataFolderLock fromLock;
    DataFolderLock toLock;
    if (!fromLock.acquire(from->folder, &why)
        || (QFileInfo(from->folder) != QFileInfo(to->folder) && !toLock.acquire(to->folder, &why))) {
        say(err, QStringLiteral("mervok: ") + why);
        return 3;
    }

    store::Database source;
    store::Database target;
    const bool sourceOpen = from->server ? source.open(*from->server, &why, false) : source.open(from->file, &why);
    if (!sourceOpen) {
        say(err, QStringLiteral("mervok: ") + why);
        return 1;
    }
    const bool targetOpen = to->server ? target.open(*to->server, &why) : target.open(to->file, &why);
    if (!targetOpen) {
        say(err, QStringLiteral("mervok: ") + why);
        return 1;
    }

    say(out, QStringLiteral("Copying %1 to %2").arg(from->describe(), to->describe()));
    qint64 rows = 0;
    const auto progress = [&](const QString &table, int done, int total) {
        say(out, QStringLiteral("%1: %2/%3").arg(table).arg(done).arg(total));
        if (done == total)
            rows += total;
    };
    if (!store::copyDatabase(source, target, progress, &why)) {
        say(err, QStringLiteral("mervok: the copy failed: ") + why);
        return 1;
    }
    say(out, QStringLiteral("Done: 7 tables, %1 rows copied and verified.").arg(rows));
    return 0;
}

} // namespace mervok::app

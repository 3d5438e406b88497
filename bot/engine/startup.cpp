#include "bot/engine/startup.h"

#include <QDir>
#include <QSqlQuery>

#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/variablelist.h"
#include "bot/store/database.h"
#include "bot/store/profiles.h"
#include "bot/store/table.h"

namespace mervok::engine {

void Startup::resetUsers(Engine &engine)
{
    store::Table *users = engine.table(QStringLiteral("Users"));
    if (!users)
        return;
    // One statement per rule over all rows, in one transaction: this runs on every start, also
    // with a hundred thousand users.
    store::Database &db = engine.database();
    db.transaction();
    QSqlQuery q(db.connection());
    q.exec(QStringLiteral("UPDATE \"Users\" SET \"step\" = 'nil'"));
    if (!engine.fileOptions().saveLastUserRoom)
        q.exec(QStringLiteral("UPDATE \"Users\" SET \"lastRoom\" = \"Room\", \"Room\" = -1"));
    if (engine.fileOptions().resetParentIcq)
        q.exec(QStringLiteral("UPDATE \"Users\" SET \"ParentICQ\" = 0"));
    db.commit();
    users->refresh();
}

bool Startup::run(Engine &engine, QString *error)
{
    QDir data(engine.dataDir());
    if (!data.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("Не удалось создать папку данных %1").arg(engine.dataDir());
        return false;
    }
    for (const char *folder : {"Resources", "Resources/Mail", "Services/Shops"})
        data.mkpath(QString::fromLatin1(folder));

    store::Database &db = engine.database();
    QString why;
    if (!db.open(engine.dataPath(store::Database::fileName()), &why)) {
        if (error)
            *error = why;
        return false;
    }
    if (db.createdNew())
        engine.addEventLog(QStringLiteral("Создана новая база данных ") + store::Database::fileName());

    db.openTables([&engine](const QString &, const QString &text) { engine.addError(0, text, QString()); });

    if (store::Table *users = engine.table(QStringLiteral("Users"))) {
        resetUsers(engine);
        users->setSort(QStringLiteral("ID"));
        engine.users().setLastAssignedId(engine.users().nextId() - 1);
        users->setSort(QString());
    }
    engine.profiles().chooseAtStartup(engine.dataPath(store::Profiles::choiceFileName()));
    if (engine.table(QStringLiteral("Settings"))) {
        EventLog &log = engine.eventLog();
        log.setSettingsOpen(true);
        log.setAddDate(engine.profileBool(QStringLiteral("AddDateInReport")));
        log.setHtmlView(engine.profileInt(QStringLiteral("TypeReport")) == 1);
        log.setMaxLines(int(engine.profileInt(QStringLiteral("MaxEvents"))));
        engine.consoleOptions().eventLogHtml = log.htmlView();
    }
    engine.users().setRoomListTemplate(engine.fileOptions().userInRoom);

    engine.variables().load(engine.dataPath(QStringLiteral("Resources/") + VariableList::fileName()));
    return true;
}

} // namespace mervok::engine

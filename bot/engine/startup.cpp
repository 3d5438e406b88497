#include "bot/engine/startup.h"

#include <QDir>
#include <QSqlQuery>

#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/configfile.h"
#include "bot/engine/records.h"
#include "bot/engine/statistics.h"
#include "bot/engine/variablelist.h"
#include "bot/store/database.h"
#include "bot/store/listfiles.h"
#include "bot/store/listviewfile.h"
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

void Startup::registerEngineListFiles(Engine &engine)
{
    store::ListFiles &files = engine.listFiles();
    files.add({VariableList::fileName(), QStringLiteral("Resources"),
               [&engine](const QString &path) { return engine.variables().load(path); },
               [&engine](const QString &path) { return engine.variables().save(path); }});

    // Call forwarding: code word = target UIN ¦ flag.
    files.addShared(
        QStringLiteral("CallList.dat"),
        [&engine](const QString &path) {
            const auto rows = store::ListViewFile(1, true).read(path);
            if (!rows)
                return false;
            QList<CallEntry> entries;
            for (const auto &row : *rows) {
                bool ok = false;
                const quint32 target = row.cells.value(1).trimmed().toUInt(&ok);
                entries.append({row.cells.value(0), ok ? target : 0, row.enabled});
            }
            engine.callList() = entries;
            return true;
        },
        [&engine](const QString &path) {
            QList<store::ListViewFile::Row> rows;
            for (const CallEntry &entry : engine.callList())
                rows.append({{entry.codeWord, QString::number(entry.target)}, entry.enabled});
            return store::ListViewFile(1, true).write(path, rows);
        });

    Records &records = engine.records();
    files.add({Records::fileName(), QStringLiteral("Resources"),
               [&records](const QString &path) { return records.load(path); },
               [&records](const QString &path) { return records.save(path); }});
}

bool Startup::run(Engine &engine, QString *error)
{
    engine.reportProgress(1, QStringLiteral("Инициализация..."));
    QDir data(engine.dataDir());
    if (!data.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("Не удалось создать папку данных %1").arg(engine.dataDir());
        return false;
    }
    engine.reportProgress(20, QStringLiteral("Загрузка..."));
    for (const char *folder : {"Resources", "Resources/Mail", "Services/Shops"})
        data.mkpath(QString::fromLatin1(folder));
    engine.statistics().reset();

    engine.reportProgress(30, QStringLiteral("Загрузка скинов..."));
    engine.configFile().load();

    engine.reportProgress(31, QStringLiteral("Обновление базы данных..."));
    store::Database &db = engine.database();
    QString why;
    if (!db.open(engine.dataPath(store::Database::fileName()), &why)) {
        if (error)
            *error = why;
        return false;
    }
    if (db.createdNew())
        engine.addEventLog(QStringLiteral("Создана новая база данных ") + store::Database::fileName());

    engine.reportProgress(35, QStringLiteral("Загрузка базы данных..."));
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

    engine.reportProgress(60, QStringLiteral("Загрузка сервисов..."));
    registerEngineListFiles(engine);
    engine.listFiles().loadListFiles();
    engine.statistics().reset();

    engine.reportProgress(70, QStringLiteral("Загрузка плагинов..."));
    data.mkpath(QStringLiteral("Plugins"));
    engine.reportProgress(80, QStringLiteral("Загрузка игр..."));
    data.mkpath(QStringLiteral("Games/Settings"));

    engine.reportProgress(100, QStringLiteral("Запуск..."));
    return true;
}

} // namespace mervok::engine

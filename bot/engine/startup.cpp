#include "bot/engine/startup.h"

#include <map>

#include <QDir>
#include <QSqlQuery>

#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/lifecycle.h"
#include "bot/engine/statistics.h"
#include "bot/engine/variablelist.h"
#include "bot/store/database.h"
#include "bot/store/listviewfile.h"
#include "bot/store/profiles.h"
#include "bot/store/table.h"

namespace mervok::engine {

namespace {

// The stage work registered by the features, kept with the engine like any service.
class StageWork : public Service
{
public:
    QString name() const override { return QStringLiteral("start-up stage work"); }
    std::multimap<int, std::function<void()>> work;
};

void runStageWork(Engine &engine, int percent)
{
    StageWork *stages = engine.service<StageWork>();
    if (!stages)
        return;
    const auto [first, last] = stages->work.equal_range(percent);
    for (auto it = first; it != last; ++it)
        it->second();
}

} // namespace

void Startup::addStageWork(Engine &engine, int percent, std::function<void()> work)
{
    StageWork *stages = engine.service<StageWork>();
    if (!stages)
        stages = engine.addService(std::make_unique<StageWork>());
    stages->work.emplace(percent, std::move(work));
}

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
    Lifecycle &life = Lifecycle::of(engine);
    store::ListFiles &files = life.listFiles();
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

    Records &records = life.records();
    files.add({Records::fileName(), QStringLiteral("Resources"),
               [&records](const QString &path) { return records.load(path); },
               [&records](const QString &path) { return records.save(path); }});
}

bool Startup::run(Engine &engine, QString *error)
{
    Lifecycle &life = Lifecycle::of(engine);
    life.reportProgress(1, QStringLiteral("Инициализация..."));
    QDir data(engine.dataDir());
    if (!data.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("Не удалось создать папку данных %1").arg(engine.dataDir());
        return false;
    }
    life.reportProgress(20, QStringLiteral("Загрузка..."));
    for (const char *folder : {"Resources", "Resources/Mail", "Services/Shops"})
        data.mkpath(QString::fromLatin1(folder));
    engine.statistics().reset();

    life.reportProgress(30, QStringLiteral("Загрузка скинов..."));
    life.loadSettingsFile();

    life.reportProgress(31, QStringLiteral("Обновление базы данных..."));
    store::Database &db = engine.database();
    QString why;
    if (!db.open(engine.dataPath(store::Database::fileName()), &why)) {
        if (error)
            *error = why;
        return false;
    }
    if (db.createdNew())
        engine.addEventLog(QStringLiteral("Создана новая база данных ") + store::Database::fileName());

    life.reportProgress(35, QStringLiteral("Загрузка базы данных..."));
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

    life.reportProgress(60, QStringLiteral("Загрузка сервисов..."));
    registerEngineListFiles(engine);
    life.listFiles().loadListFiles();
    engine.statistics().reset();

    life.reportProgress(70, QStringLiteral("Загрузка плагинов..."));
    data.mkpath(QStringLiteral("Plugins"));
    runStageWork(engine, 70);
    life.reportProgress(80, QStringLiteral("Загрузка игр..."));
    data.mkpath(QStringLiteral("Games/Settings"));
    runStageWork(engine, 80);

    life.reportProgress(100, QStringLiteral("Запуск..."));
    life.startTimers();
    return true;
}

} // namespace mervok::engine

#include "bot/engine/startup.h"

#include <QDir>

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
#include "bot/store/rows.h"
#include "bot/store/upgrade.h"
#include "common/textcodec.h"

namespace mervok::engine {

QString Startup::missingTableText(const QString &table)
{
    return QStringLiteral("В базе данных нет таблицы %1 (или она не открывается), без которой бот не может работать")
        .arg(table);
}

void Startup::resetUsers(Engine &engine)
{
    using store::Users;
    store::Rows &users = engine.rows(store::TableId::Users);
    if (!users.isOpen())
        return;
    // One statement per rule over all rows, in one transaction: this runs on every start, also
    // with a hundred thousand users.
    store::Database &db = engine.database();
    db.transaction();
    users.updateAll({}, {{Users::step, QStringLiteral("nil")}});
    if (!engine.fileOptions().saveLastUserRoom) {
        users.copyColumn(Users::Room, Users::lastRoom);
        users.updateAll({}, {{Users::Room, -1}});
    }
    if (engine.fileOptions().resetParentIcq)
        users.updateAll({}, {{Users::ParentICQ, 0}});
    db.commit();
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
    for (const char *folder : {"Resources", "Services/Shops"})
        data.mkpath(QString::fromLatin1(folder));
    mervok::text::makePrivateFolder(data.filePath(QStringLiteral("Resources/Mail"))); // users' mail
    engine.statistics().reset();

    engine.reportProgress(30, QStringLiteral("Загрузка скинов..."));
    engine.configFile().load();

    engine.reportProgress(31, QStringLiteral("Обновление базы данных..."));
    store::Database &db = engine.database();
    QString why;
    const auto server = store::ServerConnection::fromSettings(engine.configFile().settings(), engine.dataDir());
    if (!(server ? db.open(*server, &why) : db.open(engine.dataPath(store::Database::fileName()), &why))) {
        if (error)
            *error = why;
        return false;
    }
    if (db.createdNew()) {
        engine.addEventLog(QStringLiteral("Создана новая база данных ")
                           + (server ? server->displayName() : store::Database::fileName()));
    } else {
        // An older file gains the columns this version declares before any table is opened, so
        // that it is served rather than refused below. A table whose upgrade fails keeps its old
        // columns and the check below names what it lacks.
        // The upgrade window follows from the first column to be added on, so an up-to-date
        // file shows none.
        struct Shown
        {
            QString table = QStringLiteral("Обновление таблицы");
            QString column = QStringLiteral("Добавление полей...");
            int position = 0;
            int maximum = 0;
            bool begun = false;
        } state;
        const auto show = [&engine, &state] {
            if (state.begun)
                emit engine.databaseUpgrade(state.table, state.column, state.position, state.maximum);
        };
        store::UpgradeObserver shown;
        shown.tableLine = [&](const QString &line) {
            engine.reportProgress(31, line);
            state.table = line;
            show();
        };
        shown.columnLine = [&](const QString &line) {
            engine.reportProgress(32, line);
            state.column = line;
            show();
        };
        shown.progress = [&](int position, int maximum) {
            state.begun = true;
            state.position = position;
            state.maximum = maximum;
            show();
        };
        shown.eventLog = [&engine](const QString &line) { engine.addEventLog(line); };
        shown.error = [&engine](const QString &table, const QString &text) { engine.addError(-1, text, table); };
        const bool upgraded = store::DatabaseUpgrade(db, std::move(shown)).upgradeDatabase();
        if (state.begun)
            emit engine.databaseUpgradeEnded(upgraded);
    }

    engine.reportProgress(35, QStringLiteral("Загрузка базы данных..."));
    db.openTables([&engine](const QString &, const QString &text) { engine.addError(0, text, QString()); });
    // A table without a column the bot reads would make every user a stranger or every text
    // empty, silently: such a file is not served.
    QStringList problems = db.schemaProblems();
    // Without these the bot knows nobody, has no texts or no commands: it would answer every
    // message with empty or wrong texts, so it is not served either.
    for (const store::TableId essential : {store::TableId::Users, store::TableId::Settings, store::TableId::Commands}) {
        if (!engine.isOpen(essential))
            problems.append(missingTableText(engine.rows(essential).name()));
    }
    if (!problems.isEmpty()) {
        if (error)
            *error = problems.join(u'\n')
                     + QStringLiteral(". Файл базы данных оставлен без изменений, дальнейшая работа не возможна.");
        return false;
    }

    if (engine.isOpen(store::TableId::Users)) {
        resetUsers(engine);
        engine.users().setLastAssignedId(engine.users().nextId() - 1);
    }
    engine.profiles().chooseAtStartup(engine.dataPath(store::Profiles::choiceFileName()));
    if (engine.isOpen(store::TableId::Settings)) {
        EventLog &log = engine.eventLog();
        log.setSettingsOpen(true);
        log.setAddDate(engine.profileBool(store::Settings::AddDateInReport));
        log.setHtmlView(engine.profileInt(store::Settings::TypeReport) == 1);
        log.setMaxLines(int(engine.profileInt(store::Settings::MaxEvents)));
        engine.consoleOptions().eventLogHtml = log.htmlView();
    }
    engine.users().setRoomListTemplate(engine.fileOptions().userInRoom);

    engine.reportProgress(60, QStringLiteral("Загрузка сервисов..."));
    registerEngineListFiles(engine);
    engine.listFiles().loadListFiles();
    engine.statistics().reset();

    engine.reportProgress(70, QStringLiteral("Загрузка плагинов..."));
    data.mkpath(QStringLiteral("Plugins"));
    engine.runStartupWork(70);
    engine.reportProgress(80, QStringLiteral("Загрузка игр..."));
    data.mkpath(QStringLiteral("Games/Settings"));
    engine.runStartupWork(80);

    engine.reportProgress(100, QStringLiteral("Запуск..."));
    return true;
}

} // namespace mervok::engine

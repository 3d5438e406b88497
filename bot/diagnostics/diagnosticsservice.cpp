#include "bot/diagnostics/diagnosticsservice.h"


#include "bot/diagnostics/consoleexceptionhandler.h"
#include "bot/diagnostics/crashhandler.h"
#include "bot/diagnostics/exceptionlog.h"
#include "bot/diagnostics/selfcheck.h"
#include "bot/engine/clock.h"
#include "bot/engine/configfile.h"
#include "bot/engine/engine.h"
#include "bot/store/database.h"
#include "bot/store/profiles.h"
#include "bot/store/schema.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"
#include "bot/store/upgrade.h"
#include "bot/store/table.h"

namespace mervok::diagnostics {

namespace {

const QString kSettingsNotLoaded = QStringLiteral("Настройки не загружены.");

QString repairFailed(const QString &why)
{
    return QStringLiteral("Не удалось устранить ошибку/конфликт!\n\n") + why;
}

// The tables the "rt" links name, by the names the console gives them.
QString tableOfLink(const QString &name)
{
    if (name == u"ADOJokes")
        return QStringLiteral("Jokes");
    if (name == u"ADOShop")
        return QStringLiteral("Shop");
    if (name == u"ADOGroups")
        return QStringLiteral("Groups");
    if (name == u"MainF.USERS" || name == u"MainF.MainF.USERS") // the link names it with its owner
        return QStringLiteral("Users");
    return {};
}

} // namespace

DiagnosticsService::DiagnosticsService(engine::Engine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_list([&engine] { return engine.clock().now(); })
    , m_exceptionLog(std::make_unique<ExceptionLog>(engine.dataDir()))
{
    m_handler = std::make_unique<ConsoleExceptionHandler>(
        m_list, *m_exceptionLog, [&engine] { return engine.clock().now(); },
        ConsoleExceptionHandler::Repairs{[this] { reloadDatabase(); }, [this] { runSelfCheck(); },
                                         [this] {
                                             // Writes reach the file at once; a reopen drops what the
                                             // window's cursor still holds of the stale row.
                                             reopenTable(QStringLiteral("Users"));
                                         }});
    // Right after a start-up upgrade the new columns are empty in every old row: with the option
    // on they are filled with their types' empty values instead of being reported one by one.
    m_probes.fillAfterUpgrade = [&engine] {
        return engine.database().upgraded()
               && engine.configFile().settings().boolValue(store::ini::Settings::AutoCompleteAfterUpgradeDB);
    };
    m_probes.fillEmptyFields = [&engine](const QString &table) {
        if (const store::TableDef *def = store::Schema::table(table))
            store::fillEmptyValues(engine.database(), def->id, engine.clock().now());
    };
    engine.setErrorSink([this](int kind, const QString &text, const QString &source) {
        m_list.addError(kind, text, ErrorSource::fromEngineText(source));
    });
}

DiagnosticsService::~DiagnosticsService() = default;

void DiagnosticsService::setDebugMode(bool on)
{
    m_list.setDebugMode(on);
    if (on && !CrashHandler::isInstalled())
        CrashHandler::install(m_engine.dataDir());
    CrashHandler::setEnabled(on);
}

int DiagnosticsService::runSelfCheck()
{
    const int found = SelfCheck(m_engine, m_list, m_probes).run();
    m_engine.database().setUpgraded(false); // only the first check after the upgrade fills
    return found;
}

bool DiagnosticsService::checkToRun(const QStringList &arguments)
{
    if (arguments.value(1) != u"1")
        return false;
    using store::TableId;
    for (TableId table : {TableId::Users, TableId::Settings, TableId::Rooms, TableId::Commands}) {
        if (!m_engine.isOpen(table))
            return false;
    }
    // The automatic start is for a bot that has served before (a restart): with no users or no
    // rooms the operator starts it by hand. Connecting by hand is not held back by an empty list.
    if (m_engine.rows(TableId::Users).count() == 0 || m_engine.rows(TableId::Rooms).count() == 0)
        return false;
    if (runSelfCheck() != 0)
        return false;
    emit connectRequested();
    return true;
}

std::pair<QString, DiagnosticsService::BalloonIcon> DiagnosticsService::balloonText(int recorded, int lines,
                                                                                   bool anyAccountOnline)
{
    if (recorded > 0)
        return {(anyAccountOnline ? QStringLiteral("Возможны сбои в работе. Обнаружено ошибок/конфликтов: ")
                                  : QStringLiteral("Запуск бота невозможен. Обнаружено ошибок/конфликтов: "))
                    + QString::number(recorded),
                BalloonIcon::Error};
    if (lines == 0)
        return {anyAccountOnline ? QStringLiteral("Ошибок и конфликтов не обнаружено.")
                                 : QStringLiteral("Ошибок и конфликтов не обнаружено. Бот готов для запуска."),
                BalloonIcon::Info};
    return {(anyAccountOnline ? QStringLiteral("Возможны сбои в работе. Обнаружено конфликтов: ")
                              : QStringLiteral("Запуск бота невозможен. Обнаружено конфликтов: "))
                + QString::number(lines),
            BalloonIcon::Warning};
}

void DiagnosticsService::runCheckAction(bool anyAccountOnline)
{
    const int recorded = runSelfCheck();
    const auto [text, icon] = balloonText(recorded, m_list.lineCount(), anyAccountOnline);
    emit balloon(QStringLiteral("Проверка"), text, icon);
}

bool DiagnosticsService::reloadDatabase()
{
    store::Database &db = m_engine.database();
    const int profile = m_engine.profiles().activeRow();
    const QString path = db.path().isEmpty() ? m_engine.dataPath(store::Database::fileName()) : db.path();
    // The same database again: the server the tables are on, never a file named after it.
    const std::optional<store::ServerConnection> server = db.server();
    db.close();
    QString why;
    if (!(server ? db.open(*server, &why) : db.open(path, &why))) {
        m_list.addError(entryKind::error, why);
        return false;
    }
    db.openTables([this](const QString &, const QString &text) { m_list.addError(entryKind::error, text); });
    if (profile > 0)
        m_engine.profiles().setActiveRow(profile);
    else
        m_engine.profiles().chooseAtStartup(m_engine.dataPath(store::Profiles::choiceFileName()));
    return true;
}

bool DiagnosticsService::reopenTable(const QString &name)
{
    const store::TableDef *def = store::Schema::table(name);
    if (!def)
        return false;
    const bool profileTable = name == u"Shop" || name == u"Commands" || name == u"Settings";
    const int profile = profileTable ? m_engine.profiles().activeRow() : 0;
    if (!m_engine.database().reopenTable(def->id))
        return false;
    // A profile table's cursor belongs on the active profile's row.
    if (profile > 0)
        m_engine.database().table(name)->setRowNumber(profile);
    return true;
}

bool DiagnosticsService::fillField(const QString &tableName, int record, const QString &field, QString *error)
{
    store::Rows *table = m_engine.database().rows(tableName);
    const QString column = table && table->isOpen() ? table->columnName(field) : QString();
    if (!table || column.isEmpty() || record < 1) {
        if (error)
            *error = repairFailed(QStringLiteral("Нет поля ") + field);
        return false;
    }
    store::ColumnType type = store::ColumnType::Text;
    for (const store::ColumnInfo &c : table->columns()) {
        if (c.name == column)
            type = c.type;
    }
    QVariant value;
    switch (type) {
    case store::ColumnType::Text:
    case store::ColumnType::Memo:
        value = tableName == u"Users" && column == u"Group" ? QStringLiteral("Пользователи") : QStringLiteral("-");
        break;
    case store::ColumnType::YesNo: value = 0; break;
    case store::ColumnType::DateTime:
        value = m_engine.clock().now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        break;
    case store::ColumnType::Integer:
    case store::ColumnType::AutoNumber: value = 0; break;
    }
    // The record number counts rows in natural order, whatever view the window's cursor has.
    if (!table->update(table->idAt(record), {{store::Field::named(column), value}})) {
        if (error)
            *error = repairFailed(table->lastError());
        return false;
    }
    return true;
}

bool DiagnosticsService::disableSafeEnter()
{
    return m_engine.setProfileValue(store::Settings::SafeEnter, false);
}

bool DiagnosticsService::repair(const QString &href, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };

    if (href == u"bl") {
        if (!reloadDatabase())
            return fail(repairFailed(QStringLiteral("База данных не открыта")));
        runSelfCheck();
        return true;
    }
    if (href.startsWith(u"rt")) {
        const QString table = tableOfLink(href.mid(2));
        if (table.isEmpty() || !reopenTable(table))
            return fail(repairFailed(QStringLiteral("Таблица ") + href.mid(2) + QStringLiteral(" не открыта")));
        runSelfCheck();
        return true;
    }
    if (href.startsWith(u"ac")) {
        const auto column = store::Schema::findColumn(store::TableId::Commands, href.mid(2));
        if (!column || !m_engine.isOpen(store::TableId::Commands)
            || !m_engine.setProfileValue(*column, u'!' + column->qname()))
            return fail(QStringLiteral("Не удалось заполнить пустое поле команды."));
        runSelfCheck();
        return true;
    }
    if (href.startsWith(u"ef") || href.startsWith(u"re")) {
        const QString rest = href.mid(2);
        const int colon = int(rest.indexOf(u':'));
        // One record number, or the few an entry for many rows names.
        QList<int> records;
        for (const QString &number : rest.left(colon).split(u',')) {
            bool ok = false;
            records.append(number.toInt(&ok));
            if (!ok)
                records.clear();
            if (!ok)
                break;
        }
        if (colon < 0 || records.isEmpty())
            return fail(repairFailed(QStringLiteral("Неверная ссылка ") + href));
        const QString table = href.startsWith(u"ef") ? QStringLiteral("Users") : QStringLiteral("Rooms");
        for (int record : std::as_const(records)) {
            if (!fillField(table, record, rest.mid(colon + 1), error))
                return false;
        }
        runSelfCheck();
        return true;
    }
    if (href == u"securelogin") {
        if (!m_engine.isOpen(store::TableId::Settings)) {
            emit windowActionRequested(QStringLiteral("settings"));
            return fail(kSettingsNotLoaded);
        }
        if (!disableSafeEnter())
            return fail(QStringLiteral("Не удалось отключить безопасный вход."));
        emit connectRequested();
        return true;
    }
    if (href == u"securelogin_restart") {
        if (!m_engine.isOpen(store::TableId::Settings))
            return fail(kSettingsNotLoaded);
        m_restartWithoutSafeEnter = true;
        emit closeForRestartRequested();
        return true;
    }
    // The rest opens a page or a dialog of the window.
    emit windowActionRequested(href);
    return true;
}

void DiagnosticsService::shutdown(engine::Engine &engine)
{
    (void)engine;
    if (!m_restartWithoutSafeEnter)
        return;
    m_restartWithoutSafeEnter = false;
    if (!disableSafeEnter())
        emit messageBox(QStringLiteral(
            "Не удалось изменить настройки программы, бот будет запущен с предыдущими настройками."));
    emit restartRequested();
}

std::optional<DiagnosticsService::RepairDialog> DiagnosticsService::repairDialog(const QString &href)
{
    RepairDialog dialog;
    if (href.startsWith(u"ec") || href.startsWith(u"dc")) {
        dialog.header = QStringLiteral("Введите команды");
        dialog.table = QStringLiteral("Commands");
        dialog.fields = href.startsWith(u"ec") ? QStringList{href.mid(2)} : href.mid(2).split(u'|');
    } else if (href.startsWith(u"ei")) {
        dialog.header = QStringLiteral("Введите данные ICQ");
        dialog.table = QStringLiteral("Settings");
        dialog.fields = {href.mid(2)};
    } else {
        return std::nullopt;
    }
    const store::TableDef *def = store::Schema::table(dialog.table);
    if (!def || !m_engine.isOpen(def->id))
        return std::nullopt;
    const store::Row &profile = m_engine.profiles().row(def->id);
    for (QString &field : dialog.fields) {
        const QString column = m_engine.rows(def->id).columnName(field);
        if (column.isEmpty())
            return std::nullopt;
        field = column;
        const QString value = profile.text(store::Field::named(column));
        dialog.values.append(value.isEmpty() && dialog.table == u"Commands" ? u'!' + column : value);
    }
    return dialog;
}

bool DiagnosticsService::applyRepairDialog(int row, const RepairDialog &dialog, QString *error)
{
    const store::TableDef *def = store::Schema::table(dialog.table);
    if (!def || !m_engine.isOpen(def->id) || dialog.fields.size() != dialog.values.size()) {
        if (error)
            *error = repairFailed(QStringLiteral("Таблица ") + dialog.table + QStringLiteral(" не открыта"));
        return false;
    }
    store::Rows &table = m_engine.rows(def->id);
    const store::RowId profile = m_engine.profiles().activeId(def->id);
    for (int i = 0; i < dialog.fields.size(); ++i) {
        if (table.columnName(dialog.fields.at(i)).isEmpty()
            || !table.update(profile, {{store::Field::named(dialog.fields.at(i)), dialog.values.at(i)}})) {
            if (error)
                *error = repairFailed(table.lastError());
            return false;
        }
    }
    m_list.removeLine(row);
    return true;
}

QString DiagnosticsService::stackDetail(const QString &href)
{
    // "stack" + call stack + "|" + message + "|" + exception class + "|" + date.
    const QStringList parts = href.mid(5).split(u'|');
    return u'[' + parts.value(3) + QStringLiteral("] \n[") + parts.value(2) + QStringLiteral("] ") + parts.value(1)
           + u'\n' + parts.value(0);
}

} // namespace mervok::diagnostics

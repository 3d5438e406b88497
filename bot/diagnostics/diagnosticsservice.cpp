#include "bot/diagnostics/diagnosticsservice.h"

#include <QSqlError>
#include <QSqlQuery>

#include "bot/diagnostics/consoleexceptionhandler.h"
#include "bot/diagnostics/crashhandler.h"
#include "bot/diagnostics/exceptionlog.h"
#include "bot/diagnostics/selfcheck.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/database.h"
#include "bot/store/profiles.h"
#include "bot/store/schema.h"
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
                                             // cursor still holds of the stale row.
                                             reopenTable(QStringLiteral("Users"));
                                         }});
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
    return SelfCheck(m_engine, m_list, m_probes).run();
}

bool DiagnosticsService::checkToRun(const QStringList &arguments)
{
    if (arguments.value(1) != u"1")
        return false;
    for (const char *name : {"Users", "Settings", "Rooms", "Commands"}) {
        if (!m_engine.table(QString::fromLatin1(name)))
            return false;
    }
    // The automatic start is for a bot that has served before (a restart): with no users or no
    // rooms the operator starts it by hand. Connecting by hand is not held back by an empty list.
    if (m_engine.table(QStringLiteral("Users"))->recordCount() == 0
        || m_engine.table(QStringLiteral("Rooms"))->recordCount() == 0)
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
    db.close();
    QString why;
    if (!db.open(path, &why)) {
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
    store::Table *table = m_engine.database().table(name);
    if (!table)
        return false;
    const bool profileTable = name == u"Shop" || name == u"Commands" || name == u"Settings";
    const int profile = profileTable ? m_engine.profiles().activeRow() : 0;
    table->close();
    QString why;
    if (!table->open(&why))
        return false;
    // A profile table's cursor belongs on the active profile's row.
    if (profile > 0)
        table->setRowNumber(profile);
    return true;
}

bool DiagnosticsService::fillField(const QString &tableName, int record, const QString &field, QString *error)
{
    store::Table *table = m_engine.table(tableName);
    const QString column = table ? table->columnName(field) : QString();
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
    // The record number counts rows in natural order, whatever view the cursor has.
    QSqlQuery q(m_engine.database().connection());
    q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET ?)")
                  .arg(store::Schema::quoted(table->name()), store::Schema::quoted(column)));
    q.addBindValue(value);
    q.addBindValue(record - 1);
    if (!q.exec() || q.numRowsAffected() != 1) {
        if (error)
            *error = repairFailed(q.lastError().text());
        return false;
    }
    table->refresh();
    return true;
}

bool DiagnosticsService::disableSafeEnter()
{
    store::Table *settings = m_engine.table(QStringLiteral("Settings"));
    return settings && settings->setValue(QStringLiteral("SafeEnter"), false) && settings->post();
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
        store::Table *commands = m_engine.table(QStringLiteral("Commands"));
        const QString column = commands ? commands->columnName(href.mid(2)) : QString();
        if (column.isEmpty() || !commands->setValue(column, u'!' + column) || !commands->post())
            return fail(QStringLiteral("Не удалось заполнить пустое поле команды."));
        runSelfCheck();
        return true;
    }
    if (href.startsWith(u"ef") || href.startsWith(u"re")) {
        const QString rest = href.mid(2);
        const int colon = int(rest.indexOf(u':'));
        bool ok = false;
        const int record = rest.left(colon).toInt(&ok);
        if (colon < 0 || !ok)
            return fail(repairFailed(QStringLiteral("Неверная ссылка ") + href));
        const QString table = href.startsWith(u"ef") ? QStringLiteral("Users") : QStringLiteral("Rooms");
        if (!fillField(table, record, rest.mid(colon + 1), error))
            return false;
        runSelfCheck();
        return true;
    }
    if (href == u"securelogin") {
        if (!m_engine.table(QStringLiteral("Settings"))) {
            emit windowActionRequested(QStringLiteral("settings"));
            return fail(kSettingsNotLoaded);
        }
        if (!disableSafeEnter())
            return fail(QStringLiteral("Не удалось отключить безопасный вход."));
        emit connectRequested();
        return true;
    }
    if (href == u"securelogin_restart") {
        if (!m_engine.table(QStringLiteral("Settings")))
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
    store::Table *table = m_engine.table(dialog.table);
    if (!table)
        return std::nullopt;
    for (QString &field : dialog.fields) {
        const QString column = table->columnName(field);
        if (column.isEmpty())
            return std::nullopt;
        field = column;
        const QString value = table->text(column);
        dialog.values.append(value.isEmpty() && dialog.table == u"Commands" ? u'!' + column : value);
    }
    return dialog;
}

bool DiagnosticsService::applyRepairDialog(int row, const RepairDialog &dialog, QString *error)
{
    store::Table *table = m_engine.table(dialog.table);
    if (!table || dialog.fields.size() != dialog.values.size()) {
        if (error)
            *error = repairFailed(QStringLiteral("Таблица ") + dialog.table + QStringLiteral(" не открыта"));
        return false;
    }
    for (int i = 0; i < dialog.fields.size(); ++i) {
        if (table->columnName(dialog.fields.at(i)).isEmpty() || !table->setValue(dialog.fields.at(i), dialog.values.at(i))) {
            if (error)
                *error = repairFailed(table->lastError());
            return false;
        }
    }
    table->post();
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

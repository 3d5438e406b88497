#pragma once
// The diagnostics of the running bot: owns the error list and takes the engine's errors into it,
// runs the self-check (on request, as the start gate and for the automatic start) and carries out
// the repairs that the list's links name. The window shows the list and answers the signals.

#include <memory>
#include <optional>

#include <QObject>
#include <QStringList>

#include "bot/diagnostics/errorlist.h"
#include "bot/diagnostics/selfcheckprobes.h"
#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::diagnostics {

class ConsoleExceptionHandler;
class ExceptionLog;

class DiagnosticsService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    // Becomes the engine's error sink at once, so errors of the start-up are listed too.
    explicit DiagnosticsService(engine::Engine &engine, QObject *parent = nullptr);
    ~DiagnosticsService() override;

    QString name() const override { return QStringLiteral("diagnostics"); }
    void shutdown(engine::Engine &engine) override;

    ErrorList &errorList() { return m_list; }
    SelfCheckProbes &probes() { return m_probes; }
    ConsoleExceptionHandler &exceptionHandler() { return *m_handler; }
    ExceptionLog &exceptionLog() { return *m_exceptionLog; }

    // chDebug: run-time entries bring the tab forward, crashes and exceptions go to errors.log.
    void setDebugMode(bool on);

    // RunSelfCheck; the number of entries recorded.
    int runSelfCheck();
    // Connecting goes ahead only when the check finds nothing.
    bool startGate() { return runSelfCheck() == 0; }
    // CheckToRun: with the argument "1" the bot connects at once when the tables it needs are
    // open, there are rooms, and the check finds nothing. True when connecting may go ahead.
    bool checkToRun(const QStringList &arguments);

    enum class BalloonIcon { Info, Warning, Error };
    // The check action "Проверка бота на наличие ошибок": runs the check and tells the result.
    void runCheckAction(bool anyAccountOnline);
    // The balloon text for a check that recorded `recorded` entries with `lines` in the list.
    static std::pair<QString, BalloonIcon> balloonText(int recorded, int lines, bool anyAccountOnline);

    // The link handler. Repairs that change data run the check again. Links that need the window
    // (dialogs, pages) are passed on as windowActionRequested. False with the operator's message
    // in error when the repair failed; the entry then stays.
    bool repair(const QString &href, QString *error = nullptr);

    // The repair dialog of "ec", "dc" and "ei" links: the table and fields it edits, with their
    // current values (an empty command field starts as "!" + its name).
    struct RepairDialog
    {
        QString header;
        QString table; // "Commands" or "Settings"
        QStringList fields;
        QStringList values;
    };
    std::optional<RepairDialog> repairDialog(const QString &href);
    // "Исправить" of the dialog: saves the fields and takes the entry of that row off the list.
    bool applyRepairDialog(int row, const RepairDialog &dialog, QString *error = nullptr);

    // The detail text of a "stack" link: date, exception class and message, then the call stack.
    static QString stackDetail(const QString &href);

signals:
    void balloon(const QString &title, const QString &text, mervok::diagnostics::DiagnosticsService::BalloonIcon icon);
    // CreatePool, fix_regfields, cbii..., ec/dc/ei (the dialog), stack..., and the settings page
    // when securelogin finds no settings.
    void windowActionRequested(const QString &href);
    void connectRequested();
    // securelogin_restart: the window closes; the shutdown then starts the bot again.
    void closeForRestartRequested();
    void restartRequested();
    void messageBox(const QString &text);

private:
    bool reloadDatabase();
    bool reopenTable(const QString &name);
    bool fillField(const QString &table, int record, const QString &field, QString *error);
    bool disableSafeEnter();

    engine::Engine &m_engine;
    ErrorList m_list;
    SelfCheckProbes m_probes;
    std::unique_ptr<ExceptionLog> m_exceptionLog;
    std::unique_ptr<ConsoleExceptionHandler> m_handler;
    bool m_restartWithoutSafeEnter = false;
};

} // namespace mervok::diagnostics

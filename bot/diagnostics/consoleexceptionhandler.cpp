#include "bot/diagnostics/consoleexceptionhandler.h"

#include "bot/diagnostics/crashhandler.h"
#include "bot/diagnostics/errorlist.h"
#include "bot/diagnostics/exceptionlog.h"

namespace mervok::diagnostics {

ConsoleExceptionHandler::ConsoleExceptionHandler(ErrorList &list, ExceptionLog &log, std::function<QDateTime()> now,
                                                 Repairs repairs)
    : m_list(list)
    , m_log(log)
    , m_now(std::move(now))
    , m_repairs(std::move(repairs))
{
}

void ConsoleExceptionHandler::handle(const Caught &caught)
{
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
    const QString described =
        QStringLiteral("<font color=\"clBlue\">") + caught.exceptionClass + QStringLiteral("</font>: ") + caught.message;
    CrashHandler::writeException(caught.exceptionClass, caught.message, now);

    // A table left open while its command was changed: reloading the database cures it.
    if (caught.message == u"Операция не допускается, если объект открыт") {
        m_list.addError(entryKind::exception, described + QStringLiteral("   <a href=\"bl\">[Исправить]</a>"));
        if (m_autoRepair) {
            if (m_repairs.reloadDatabase)
                m_repairs.reloadDatabase();
            if (m_repairs.runSelfCheck)
                m_repairs.runSelfCheck();
        }
        return;
    }
    if (caught.message
            == u"Не удается найти строку для обновления. Некоторые значения могли быть изменены со времени ее последнего чтения"
        && m_autoRepair && m_repairs.cancelUsersChanges) {
        m_repairs.cancelUsersChanges();
    }
    if (caught.message == u"Слишком сложный запрос")
        m_list.addError(entryKind::exception, described);
    m_list.addError(entryKind::runtime, described, caught.source);
    m_log.append(caught.raiserClass, caught.exceptionClass, caught.message, now);
}

} // namespace mervok::diagnostics

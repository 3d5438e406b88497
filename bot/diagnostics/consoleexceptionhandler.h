#pragma once
// Turns an exception that nothing else handled into error-list entries, a line of the raising
// class's log and, in debug mode, an entry of errors.log; some known database failures also
// trigger their repair.

#include <functional>

#include <QDateTime>
#include <QString>

#include "bot/diagnostics/errorsource.h"

namespace mervok::diagnostics {

class ErrorList;
class ExceptionLog;

class ConsoleExceptionHandler
{
public:
    struct Caught
    {
        QString exceptionClass; // "EOleException"
        QString message;
        QString raiserClass;    // class of the object that raised it, names its log file
        ErrorSource source;     // that object as an error source
    };
    struct Repairs
    {
        std::function<void()> reloadDatabase;      // reconnect the file and reopen every table
        std::function<void()> runSelfCheck;
        std::function<void()> cancelUsersChanges;  // drop the pending edits of the Users table
    };

    ConsoleExceptionHandler(ErrorList &list, ExceptionLog &log, std::function<QDateTime()> now, Repairs repairs);

    // "Автоустранение при включенном боте"; on by design.
    void setAutoRepair(bool on) { m_autoRepair = on; }
    bool autoRepair() const { return m_autoRepair; }

    void handle(const Caught &caught);

private:
    ErrorList &m_list;
    ExceptionLog &m_log;
    std::function<QDateTime()> m_now;
    Repairs m_repairs;
    bool m_autoRepair = true;
};

} // namespace mervok::diagnostics

#pragma once
// The per-class exception logs "Errors/<class>.txt": the class name of the raising object on the
// first line, then one stamped line per exception. They grow without limit.

#include <QDateTime>
#include <QString>

namespace mervok::diagnostics {

class ExceptionLog
{
public:
    // dataDir: the folder beside the program where "Errors" lives.
    explicit ExceptionLog(const QString &dataDir);

    // The file of a class; a name that could leave the folder is reduced to plain characters.
    QString pathFor(const QString &raiserClass) const;

    // Appends "[date time] exceptionClass: message", creating the folder and the file as needed.
    bool append(const QString &raiserClass, const QString &exceptionClass, const QString &message,
                const QDateTime &when);

private:
    QString m_folder;
};

} // namespace mervok::diagnostics

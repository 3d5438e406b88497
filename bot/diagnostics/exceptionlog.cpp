#include "bot/diagnostics/exceptionlog.h"

#include <QDir>
#include <QFile>

#include "common/textcodec.h"

namespace mervok::diagnostics {

namespace {

// Class names are identifiers; anything else in one must not pick the file's folder.
QString safeFileStem(const QString &name)
{
    QString stem;
    for (QChar c : name)
        stem.append(c.isLetterOrNumber() || c == u'_' || c == u'-' ? c : u'_');
    return stem.isEmpty() ? QStringLiteral("_") : stem;
}

} // namespace

ExceptionLog::ExceptionLog(const QString &dataDir)
    : m_folder(QDir(dataDir).filePath(QStringLiteral("Errors")))
{
}

QString ExceptionLog::pathFor(const QString &raiserClass) const
{
    return QDir(m_folder).filePath(safeFileStem(raiserClass) + QStringLiteral(".txt"));
}

bool ExceptionLog::append(const QString &raiserClass, const QString &exceptionClass, const QString &message,
                          const QDateTime &when)
{
    if (!mervok::text::makePrivateFolder(m_folder))
        return false;
    QFile file(pathFor(raiserClass));
    const bool isNew = !file.exists() || file.size() == 0;
    // A log only grows; appending keeps every earlier line even if this write is cut short.
    if (!mervok::text::openPrivateAppend(file))
        return false;
    QString text;
    if (isNew)
        text = raiserClass + QStringLiteral("\r\n");
    const QString flatMessage = mervok::text::escapeControls(message);
    text += u'[' + when.date().toString(QStringLiteral("dd.MM.yyyy")) + u' '
            + when.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ") + exceptionClass
            + QStringLiteral(": ") + flatMessage + QStringLiteral("\r\n");
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace mervok::diagnostics

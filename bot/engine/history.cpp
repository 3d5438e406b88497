#include "bot/engine/history.h"

#include <QDir>
#include <QFile>

#include "common/textcodec.h"

namespace mervok::engine {

History::History(const QString &dataDir)
    : m_dir(QDir(dataDir).filePath(QStringLiteral("History")))
{
}

QString History::filePath(const QString &uin) const
{
    return QDir(m_dir).filePath(uin + QStringLiteral(".txt"));
}

void History::appendIncoming(const QString &uin, const QString &time, const QString &text, bool save)
{
    // The UIN names the file: only digits, so nothing from outside can lead the path elsewhere.
    if (uin.isEmpty() || uin.size() > 10 || !std::all_of(uin.cbegin(), uin.cend(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        }))
        return;
    // Users' messages: for the owner of the bot only.
    mervok::text::makePrivateFolder(m_dir);
    QFile file(filePath(uin));
    if (!mervok::text::openPrivateAppend(file))
        return;
    if (!save)
        return;
    // One line per message: line breaks inside the text would start lines of their own.
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    file.write((time + QStringLiteral(": ") + line + QStringLiteral("\r\n")).toUtf8());
}

} // namespace mervok::engine

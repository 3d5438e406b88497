#include "bot/diagnostics/errorlist.h"

#include <QRegularExpression>

#include "common/textcodec.h"

namespace mervok::diagnostics {

ErrorList::ErrorList(NowFunction now, QObject *parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : NowFunction([] { return QDateTime::currentDateTime(); }))
{
}

QString ErrorList::formatLine(int kind, const QString &text, const ErrorSource &source, const QDateTime &now)
{
    // One entry is one line, whatever a user put into the text (see mervok::text::escapeControls).
    const QString tail = mervok::text::escapeControls(source.markup() + QStringLiteral(": ") + text);
    switch (kind) {
    case entryKind::warning:
        return QStringLiteral("<img src=\"idx:33\"> <b>[Предупреждение]</b>") + tail;
    case entryKind::conflict:
        return QStringLiteral("<img src=\"idx:137\"> <b>[Конфликт]</b>") + tail;
    case entryKind::critical:
        return QStringLiteral("<img src=\"idx:66\"> <b>[Критическая ошибка]</b>") + tail;
    case entryKind::runtime:
        return QStringLiteral("<img src=\"idx:139\"> <b>[Ошибка]</b>") + tail + QStringLiteral(" <")
               + now.date().toString(QStringLiteral("dd.MM.yyyy")) + u' '
               + now.time().toString(QStringLiteral("HH:mm:ss")) + u'>';
    default:
        return QStringLiteral("<img src=\"idx:66\"> <b>[Ошибка]</b>") + tail;
    }
}

void ErrorList::addError(int kind, const QString &text, const ErrorSource &source)
{
    const QString line = formatLine(kind, text, source, m_now());
    m_lines.append(line);
    m_count = int(m_lines.size());
    emit lineAdded(int(m_lines.size()) - 1, line);
    if (kind == entryKind::runtime && m_debugMode) {
        emit errorTabRequested();
        emit soundRequested(QStringLiteral("Error.wav"));
    }
}

void ErrorList::reset()
{
    m_lines.clear();
    m_count = 0;
    emit cleared();
}

bool ErrorList::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return false;
    m_lines.removeAt(row);
    m_count = int(m_lines.size());
    emit lineRemoved(row);
    updateCaption();
    return true;
}

int ErrorList::rowOfLink(const QString &href) const
{
    for (int row = 0; row < m_lines.size(); ++row) {
        if (links(m_lines.at(row)).contains(href))
            return row;
    }
    return -1;
}

void ErrorList::updateCaption()
{
    const QString caption =
        m_count == 0 ? QStringLiteral("Ошибки") : QStringLiteral("Ошибки (") + QString::number(m_count) + u')';
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit captionChanged(m_caption);
}

QStringList ErrorList::links(const QString &line)
{
    static const QRegularExpression href(QStringLiteral("<a href=\"([^\"]*)\">"));
    QStringList out;
    for (auto it = href.globalMatch(line); it.hasNext();)
        out.append(it.next().captured(1));
    return out;
}

QString ErrorList::plainText(const QString &line)
{
    static const QRegularExpression link(QStringLiteral("<a href=\"[^\"]*\">[^<]*</a>"));
    // Tags start with a letter or "/"; the "<date time>" stamp of a run-time entry stays.
    static const QRegularExpression tag(QStringLiteral("</?[A-Za-z][^>]*>"));
    QString text = line;
    text.remove(link);
    text.remove(tag);
    for (const char16_t *label : {u"[Ошибка]: ", u"[Предупреждение]: ", u"[Конфликт]: "})
        text.remove(QString::fromUtf16(label));
    return text.trimmed();
}

} // namespace mervok::diagnostics

#include "bot/engine/records.h"

#include "bot/engine/clock.h"
#include "bot/store/textfile.h"

namespace mervok::engine {

namespace {

// The number a record's text starts with ("120 - Nick [5]" gives 120); 0 when there is none.
qint64 leadingNumber(const QString &text)
{
    qsizetype end = 0;
    const QString trimmed = text.trimmed();
    if (end < trimmed.size() && trimmed.at(end) == u'-')
        ++end;
    while (end < trimmed.size() && trimmed.at(end).isDigit())
        ++end;
    bool ok = false;
    const qint64 n = trimmed.left(end).toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

QString Records::caption(int row)
{
    switch (row) {
    case IncomingMessages: return QStringLiteral("Максимальное количество входящих сообщений за 1 запуск");
    case OutgoingMessages: return QStringLiteral("Максимальное количество исходящих сообщений за 1 запуск");
    case UsersOnline: return QStringLiteral("Максимальное количество пользователей онлайн");
    case Uptime: return QStringLiteral("Максимальная продолжительность работы чата");
    case UsersInRoom: return QStringLiteral("Максимальное количество пользователей в комнате");
    case MessageLength: return QStringLiteral("Максимальная длина сообщения");
    case NewUsers: return QStringLiteral("Максимальное количество зарегистрированных пользователей за 1 запуск");
    case RichestUser: return QStringLiteral("Самый богатый пользователь в чате");
    default: return QString();
    }
}

Records::Records(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

const Records::Record &Records::record(int row) const
{
    static const Record none;
    return row >= 0 && row < kRows ? m_rows[row] : none;
}

void Records::setRowEnabled(int row, bool enabled)
{
    if (row >= 0 && row < kRows && m_rows[row].enabled != enabled) {
        m_rows[row].enabled = enabled;
        emit recordChanged(row);
    }
}

bool Records::update(int row, qint64 value, const QString &text)
{
    if (!m_useRecords || row < 0 || row >= kRows || !m_rows[row].enabled)
        return false;
    Record &r = m_rows[row];
    if (value <= leadingNumber(r.value))
        return false;
    r.value = row == RichestUser && !text.isEmpty() ? text : QString::number(value);
    r.reached = m_clock.timeText() + u' ' + m_clock.dateText();
    emit recordChanged(row);
    return true;
}

bool Records::load(const QString &path)
{
    const auto text = store::readTextFile(path);
    if (!text)
        return false;
    const QStringList lines = store::splitLines(*text);
    for (int row = 0; row < qMin<qsizetype>(RichestUser, lines.size()); ++row) {
        const QString &line = lines.at(row);
        const qsizetype eq = line.indexOf(u'=');
        const qsizetype bar = line.lastIndexOf(u'|');
        if (eq < 0)
            continue;
        Record r;
        r.value = line.left(eq);
        r.reached = bar > eq ? line.mid(eq + 1, bar - eq - 1) : line.mid(eq + 1);
        r.enabled = bar > eq && line.mid(bar + 1, 1) == u'1';
        m_rows[row] = r;
        emit recordChanged(row);
    }
    return true;
}

bool Records::save(const QString &path) const
{
    QStringList lines;
    for (const Record &r : m_rows) {
        QString value = r.value;
        value.replace(u'\r', u' ').replace(u'\n', u' ');
        lines.append(value + u'=' + r.reached + (r.enabled ? QStringLiteral("|1") : QStringLiteral("|0")));
    }
    return store::writeTextLinesAtomic(path, lines);
}

} // namespace mervok::engine

#include "bot/mail/mailbox.h"

#include "bot/store/textfile.h"

namespace mervok::mail {

namespace {
const QString kInbox = QStringLiteral("INBOX");
const QString kOutbox = QStringLiteral("OUTBOX");
const QString kUnread = QStringLiteral("UNREAD");
const QString kRead = QStringLiteral("READ");
} // namespace

bool MailLine::matches(Box b) const
{
    if (!valid())
        return b == Box::All;
    switch (b) {
    case Box::Inbox: return box == kInbox;
    case Box::Outbox: return box == kOutbox;
    case Box::Unread: return unread;
    case Box::Read: return !unread;
    case Box::All: return true;
    }
    return false;
}

QString escapeField(const QString &field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == u'|')
            out += QStringLiteral("&#124;");
        else if (c == u'\n')
            out += QStringLiteral("&#10;");
        else if (c == u'\r')
            out += QStringLiteral("&#13;");
        else if (c == u'&' && i + 1 < field.size() && field.at(i + 1) == u'#')
            out += QStringLiteral("&#38;");
        else
            out += c;
    }
    return out;
}

QString unescapeField(const QString &field)
{
    static const struct
    {
        QLatin1StringView code;
        QChar c;
    } codes[] = {{QLatin1StringView("&#124;"), u'|'}, {QLatin1StringView("&#10;"), u'\n'},
                 {QLatin1StringView("&#13;"), u'\r'}, {QLatin1StringView("&#38;"), u'&'}};
    if (!field.contains(QLatin1StringView("&#")))
        return field;
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size();) {
        bool replaced = false;
        if (field.at(i) == u'&') {
            for (const auto &code : codes) {
                if (QStringView(field).mid(i).startsWith(code.code)) {
                    out += code.c;
                    i += code.code.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += field.at(i++);
    }
    return out;
}

MailLine parseMailLine(const QString &line)
{
    MailLine m;
    const QStringList f = line.split(u'|');
    if (f.size() < 5 || (f.first() != kInbox && f.first() != kOutbox)) {
        m.raw = line;
        return m;
    }
    m.box = f.first();
    m.name = unescapeField(f.at(1));
    m.stamp = f.at(2);
    // A line of an earlier version whose text held a "|" has more fields: they all are the text.
    m.text = unescapeField(f.mid(3, f.size() - 4).join(u'|'));
    m.unread = f.last() == kUnread;
    return m;
}

QString formatMailLine(const MailLine &m)
{
    if (!m.valid())
        return m.raw;
    return m.box + u'|' + escapeField(m.name) + u'|' + escapeField(m.stamp) + u'|' + escapeField(m.text) + u'|'
           + (m.unread ? kUnread : kRead);
}

QChar boxLetter(Box box)
{
    switch (box) {
    case Box::Inbox: return u'I';
    case Box::Outbox: return u'O';
    case Box::Unread: return u'U';
    case Box::Read: return u'R';
    case Box::All: return u'A';
    }
    return u'A';
}

bool boxOfLetter(QChar letter, Box *box)
{
    for (Box b : {Box::Inbox, Box::Outbox, Box::Unread, Box::Read, Box::All}) {
        if (boxLetter(b) == letter) {
            *box = b;
            return true;
        }
    }
    return false;
}

MailBox::MailBox(QString path)
    : m_path(std::move(path))
{
}

void MailBox::load()
{
    m_lines.clear();
    for (const QString &line : store::readTextLines(m_path)) {
        if (!line.isEmpty())
            m_lines.append(parseMailLine(line));
    }
}

bool MailBox::save(QString *error) const
{
    QStringList out;
    out.reserve(m_lines.size());
    for (const MailLine &m : m_lines)
        out.append(formatMailLine(m));
    return store::writeTextLinesAtomic(m_path, out, error, true);
}

int MailBox::count(Box box) const
{
    return int(std::count_if(m_lines.begin(), m_lines.end(), [box](const MailLine &m) { return m.matches(box); }));
}

int MailBox::indexOf(Box box, int n) const
{
    if (n < 1)
        return -1;
    int seen = 0;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).matches(box) && ++seen == n)
            return i;
    }
    return -1;
}

void MailBox::removeAll(Box box)
{
    m_lines.removeIf([box](const MailLine &m) { return m.valid() && m.matches(box); });
}

} // namespace mervok::mail

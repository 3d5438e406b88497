#pragma once
// One user's mail file: a line per message, "box|name|date time|text|flag", in the order filed.
//
// The line form has no room for a "|" or a line break inside a field, so such characters (and
// "&#", which would otherwise read as the start of one) are written as numeric character
// references: "|" as "&#124;", LF as "&#10;", CR as "&#13;", the "&" of "&#" as "&#38;". A text
// without them is written as it is, so the files of earlier versions read unchanged.

#include <QList>
#include <QString>

namespace mervok::mail {

enum class Box { Inbox, Outbox, Unread, Read, All };

struct MailLine
{
    QString box;   // "INBOX" or "OUTBOX"
    QString name;  // the other party as listed
    QString stamp; // "dd.MM.yyyy hh:mm:ss"
    QString text;
    bool unread = false;
    QString raw; // a line that is not in the five-field form: kept as it was
    bool valid() const { return raw.isNull(); }
    bool matches(Box box) const;
};

QString escapeField(const QString &field);
QString unescapeField(const QString &field);

MailLine parseMailLine(const QString &line);
QString formatMailLine(const MailLine &line);

// The box letter of a "mailactions" step and back.
QChar boxLetter(Box box);
bool boxOfLetter(QChar letter, Box *box);

class MailBox
{
public:
    // path: the file; nothing is read until load().
    explicit MailBox(QString path);
    void load(); // a missing file is an empty mailbox
    bool save(QString *error = nullptr) const;

    QList<MailLine> &lines() { return m_lines; }
    const QList<MailLine> &lines() const { return m_lines; }
    int count(Box box) const;
    // The index in lines() of the n-th (from 1) message of a box; -1 when there is none.
    int indexOf(Box box, int n) const;
    // Removes every message of a box.
    void removeAll(Box box);

private:
    QString m_path;
    QList<MailLine> m_lines;
};

} // namespace mervok::mail

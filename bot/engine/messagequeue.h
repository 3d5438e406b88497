#pragma once
// A queue of held messages as the console lists it (the incoming and the outgoing queue): the
// other party's UIN, the text, when it was queued and the bot account's UIN. In memory only.

#include <QList>
#include <QObject>
#include <QString>

namespace mervok::engine {

struct QueuedMessage
{
    quint32 uin = 0;     // "От кого" / "Кому"
    QString text;        // "Сообщение"
    QString date;        // "Дата": time and date, joined by one blank
    quint32 botUin = 0;  // "UIN бота"
};

class MessageQueue : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QList<QueuedMessage> &rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    void append(const QueuedMessage &row);
    QueuedMessage takeFirst();
    bool removeAt(int index);
    void clear();

signals:
    void changed();

private:
    QList<QueuedMessage> m_rows;
};

} // namespace mervok::engine

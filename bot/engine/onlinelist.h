#pragma once
// The online list: UINs in the chat, in order of entering. It reads like a list of UINs and tells
// its owner after every change, so the window can follow it without polling.

#include <functional>
#include <initializer_list>

#include <QList>
#include <QSet>

namespace mervok::engine {

class OnlineList
{
public:
    using const_iterator = QList<quint32>::const_iterator;

    // Called after each change.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    operator const QList<quint32> &() const { return m_uins; } // NOLINT: reads as the list it is
    const QList<quint32> &uins() const { return m_uins; }

    qsizetype size() const { return m_uins.size(); }
    bool isEmpty() const { return m_uins.isEmpty(); }
    bool contains(quint32 uin) const { return m_members.contains(uin); }
    qsizetype indexOf(quint32 uin) const { return m_members.contains(uin) ? m_uins.indexOf(uin) : -1; }
    quint32 at(qsizetype i) const { return m_uins.at(i); }
    const_iterator begin() const { return m_uins.cbegin(); }
    const_iterator end() const { return m_uins.cend(); }

    void append(quint32 uin)
    {
        m_uins.append(uin);
        m_members.insert(uin);
        changed();
    }
    OnlineList &operator<<(quint32 uin)
    {
        append(uin);
        return *this;
    }
    qsizetype removeAll(quint32 uin)
    {
        if (!m_members.contains(uin))
            return 0;
        const qsizetype n = m_uins.removeAll(uin);
        m_members.remove(uin);
        changed();
        return n;
    }
    void clear()
    {
        if (m_uins.isEmpty())
            return;
        m_uins.clear();
        m_members.clear();
        changed();
    }
    OnlineList &operator=(const QList<quint32> &uins)
    {
        m_uins = uins;
        m_members = QSet<quint32>(uins.cbegin(), uins.cend());
        changed();
        return *this;
    }
    OnlineList &operator=(std::initializer_list<quint32> uins) { return *this = QList<quint32>(uins); }
    // Tells the owner that a member's row changed (nick, room) though the list did not.
    void touch() { changed(); }

private:
    void changed()
    {
        if (m_changed)
            m_changed();
    }

    QList<quint32> m_uins;
    QSet<quint32> m_members;
    std::function<void()> m_changed;
};

} // namespace mervok::engine

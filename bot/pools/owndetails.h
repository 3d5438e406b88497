#pragma once
// The page of one pool's own account details: reads them from the server into the page and
// writes the page back.

#include <QObject>
#include <QPointer>

#include "bot/icq/icqclient.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::pools {

class PoolManager;

class OwnDetails : public QObject
{
    Q_OBJECT
public:
    OwnDetails(engine::Engine &engine, PoolManager &pools, QObject *parent = nullptr);

    // What the page shows when there is no pool at all.
    static QString noPoolText()
    {
        return QStringLiteral("Не создано ни одного пула <a href=\"CreatePool\">[Создать]</a>");
    }

    // The pool whose details the page shows; false when there is no such pool.
    bool choosePool(quint32 poolUin);
    quint32 poolUin() const { return m_poolUin; }

    // RequestInfo on the pool's own UIN; the page fills as the three answers come.
    bool request();
    bool save(const icq::GeneralInfo &general, const icq::MoreInfo &more, const QString &about);

    QString statusText() const { return m_status; }

signals:
    void statusTextChanged(const QString &text);
    void generalReceived(const mervok::icq::GeneralInfo &info);
    void moreReceived(const mervok::icq::MoreInfo &info);
    void aboutReceived(const QString &about);

private:
    void setStatus(const QString &text);
    icq::IcqClient *onlineClient() const;
    // The page fills in the window's handlers; a failure there is recorded, not thrown on.
    template<class Fill>
    void fill(quint32 uin, const char *number, Fill fillPage);

    engine::Engine &m_engine;
    PoolManager &m_pools;
    quint32 m_poolUin = 0;
    QPointer<icq::IcqClient> m_client;
    QString m_status;
};

} // namespace mervok::pools

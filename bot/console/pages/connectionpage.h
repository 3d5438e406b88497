#pragma once
// The "Соединение" page: the login server, port and time-out of every account, reconnecting, and
// the proxy. The options live in the account pools and start each run with their designed values.

#include "../formpage.h"

namespace mervok::pools {
class PoolManager;
}

namespace mervok::console {

class ConnectionPage : public FormPage
{
    Q_OBJECT
public:
    ConnectionPage(PageContext &context, pools::PoolManager &pools, QWidget *parent = nullptr);

private:
    void showProxyFields();

    pools::PoolManager &m_pools;
    QList<QWidget *> m_proxyFields;
    QList<QWidget *> m_authFields;
};

} // namespace mervok::console

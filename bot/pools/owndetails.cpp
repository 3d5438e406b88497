#include "bot/pools/owndetails.h"

#include "bot/engine/engine.h"
#include "bot/pools/poolmanager.h"

namespace mervok::pools {

OwnDetails::OwnDetails(engine::Engine &engine, PoolManager &pools, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_pools(pools)
{
    if (pools.poolCount() == 0)
        m_status = noPoolText();
}

bool OwnDetails::choosePool(quint32 poolUin)
{
    if (m_client)
        m_client->QObject::disconnect(this);
    m_client = m_pools.client(poolUin);
    m_poolUin = m_client ? poolUin : 0;
    if (!m_client) {
        if (m_pools.poolCount() == 0)
            setStatus(noPoolText());
        return false;
    }
    using icq::IcqClient;
    connect(m_client, &IcqClient::userGeneralInfo, this, [this](quint32 uin, const icq::GeneralInfo &info) {
        fill(uin, "1", [&] { emit generalReceived(info); });
    });
    connect(m_client, &IcqClient::userInfoMore, this, [this](quint32 uin, const icq::MoreInfo &info) {
        fill(uin, "2", [&] { emit moreReceived(info); });
    });
    connect(m_client, &IcqClient::userInfoAbout, this, [this](quint32 uin, const QString &about) {
        fill(uin, "3", [&] { emit aboutReceived(about); });
    });
    return true;
}

template<class Fill>
void OwnDetails::fill(quint32 uin, const char *number, Fill fillPage)
{
    // Answers about other users (the chat's own look-ups) are not for this page.
    if (!m_client || uin != m_client->uin())
        return;
    try {
        fillPage();
    } catch (...) {
        m_engine.addError(engine::errorKind::command,
                          QStringLiteral("Не удалось получить личные данные (%1)").arg(QLatin1String(number)));
    }
}

icq::IcqClient *OwnDetails::onlineClient() const
{
    return m_client && m_client->loggedIn() ? m_client.data() : nullptr;
}

bool OwnDetails::request()
{
    if (m_pools.poolCount() == 0) {
        setStatus(noPoolText());
        return false;
    }
    setStatus(QStringLiteral("Запрос данных..."));
    icq::IcqClient *c = onlineClient();
    if (!c) {
        setStatus(QStringLiteral("Не удалось получить данные"));
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось получить личную информацию"),
                          QString::number(m_poolUin));
        return false;
    }
    c->requestInfo(c->uin());
    setStatus(QStringLiteral("Данные успешно получены"));
    return true;
}

bool OwnDetails::save(const icq::GeneralInfo &general, const icq::MoreInfo &more, const QString &about)
{
    if (m_pools.poolCount() == 0) {
        setStatus(noPoolText());
        return false;
    }
    setStatus(QStringLiteral("Обновление информации..."));
    icq::IcqClient *c = onlineClient();
    if (!c) {
        setStatus(QStringLiteral("Ошибка"));
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось сохранить личную информацию"),
                          QString::number(m_poolUin));
        return false;
    }
    c->setSelfInfoGeneral(general);
    c->setSelfInfoMore(more);
    c->setSelfInfoAbout(about);
    setStatus(QStringLiteral("Информация сохранена"));
    return true;
}

void OwnDetails::setStatus(const QString &text)
{
    m_status = text;
    emit statusTextChanged(text);
}

} // namespace mervok::pools

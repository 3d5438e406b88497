#include "bot/news/announceservice.h"

#include "bot/engine/clock.h"
#include "bot/engine/configfile.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/store/rows.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"

namespace mervok::news {

namespace keys = store::ini::Announce;
using store::Users;

AnnounceService::AnnounceService(engine::Engine &engine)
    : m_engine(engine)
{
}

AnnounceService::~AnnounceService()
{
    if (m_timer)
        m_engine.clock().cancel(m_timer);
}

void AnnounceService::start(engine::Engine &engine)
{
    const store::SettingsIni &s = engine.configFile().settings();
    m_options.text = s.value(keys::Text);
    m_options.interval = std::max(1, s.intValue(keys::Interval));
    m_options.sendToAll = s.boolValue(keys::SendToAll) || !s.boolValue(keys::SendToGroup);
    m_options.group = s.value(keys::Group);
    connect(&engine.configFile(), &engine::ConfigFile::aboutToSave, this, [this] { save(); });
    setEnabled(s.boolValue(keys::Enabled));
}

void AnnounceService::shutdown(engine::Engine &)
{
    if (m_timer)
        m_engine.clock().cancel(m_timer);
    m_timer = 0;
    save();
}

void AnnounceService::save()
{
    store::SettingsIni &s = m_engine.configFile().settings();
    s.setValue(keys::Text, m_options.text);
    s.setIntValue(keys::Interval, m_options.interval);
    s.setBoolValue(keys::Enabled, m_options.enabled);
    s.setBoolValue(keys::SendToAll, m_options.sendToAll);
    s.setBoolValue(keys::SendToGroup, !m_options.sendToAll);
    s.setValue(keys::Group, m_options.group);
}

void AnnounceService::setEnabled(bool on)
{
    m_options.enabled = on;
    restartTimer();
}

void AnnounceService::setInterval(int minutes)
{
    m_options.interval = std::max(1, minutes);
    if (m_options.enabled)
        restartTimer();
}

void AnnounceService::restartTimer()
{
    if (m_timer)
        m_engine.clock().cancel(m_timer);
    m_timer = 0;
    if (m_options.enabled)
        m_timer = m_engine.clock().schedule(qint64(m_options.interval) * kMinuteMs, [this] { announce(); }, true);
}

int AnnounceService::announce()
{
    if (m_options.text.isEmpty())
        return 0;
    QList<quint32> uins;
    if (m_options.sendToAll) {
        uins = m_engine.onlineList().uins();
    } else {
        if (m_options.group.isEmpty() || !m_engine.users().isOpen())
            return 0;
        for (const QVariant &v : m_engine.users().rows().list(Users::UIN, store::Condition::equals(Users::Group, m_options.group)))
            uins.append(v.toUInt());
    }
    // To many users: through the accounts' paced lanes.
    for (quint32 uin : uins)
        m_engine.delivery().sendChatLine(uin, m_options.text);
    return int(uins.size());
}

} // namespace mervok::news

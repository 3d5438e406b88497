#include "bot/pools/autostatuschanger.h"

#include <algorithm>

#include <QRandomGenerator>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/pools/poolmanager.h"
#include "bot/pools/statustable.h"

namespace mervok::pools {

AutoStatusChanger::AutoStatusChanger(engine::Engine &engine, PoolManager &pools, Random random, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_pools(pools)
    , m_random(std::move(random))
{
    if (!m_random)
        m_random = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
}

AutoStatusChanger::~AutoStatusChanger()
{
    if (m_timer)
        m_engine.clock().cancel(m_timer);
}

void AutoStatusChanger::update()
{
    const PoolOptions &o = m_pools.options();
    const int minutes = std::clamp(o.autoChangeMinutes, 1, 120);
    if (m_timer && (!o.autoChangeStatus || minutes != m_minutes)) {
        m_engine.clock().cancel(m_timer);
        m_timer = 0;
    }
    if (o.autoChangeStatus && !m_timer) {
        m_minutes = minutes;
        m_timer = m_engine.clock().schedule(qint64(minutes) * 60 * 1000, [this] { changeNow(); }, true);
    }
}

void AutoStatusChanger::changeNow()
{
    if (!m_pools.anyOnline())
        return;
    const PoolOptions &o = m_pools.options();
    StatusChoice &choice = m_pools.statusChoice();
    if (o.changeDefStatus) {
        choice.status = m_random(StatusTable::statusCount());
        m_engine.addEventLog(QStringLiteral("Автосмена статуса на \"") + StatusTable::statusCaption(choice.status) + u'"');
    }
    if (o.changeXStatus) {
        choice.xStatus = m_random(StatusTable::xStatusCount());
        m_engine.addEventLog(QStringLiteral("Автосмена X-статуса на \"") + StatusTable::xStatusCaption(choice.xStatus)
                             + u'"');
    }
    m_pools.applyStatus();
}

} // namespace mervok::pools

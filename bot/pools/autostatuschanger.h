#pragma once
// The automatic status change: every few minutes, while a pool is online, a status and an
// X-status chosen at random are applied to all pools.

#include <functional>

#include <QObject>

namespace mervok::engine {
class Clock;
class Engine;
} // namespace mervok::engine

namespace mervok::pools {

class PoolManager;

class AutoStatusChanger : public QObject
{
    Q_OBJECT
public:
    // A number from 0 to bound - 1.
    using Random = std::function<int(int bound)>;

    AutoStatusChanger(engine::Engine &engine, PoolManager &pools, Random random = {}, QObject *parent = nullptr);
    ~AutoStatusChanger() override;

    // Starts or stops the timer by the options chUseAutoChangeStatus and its interval (1 to 120
    // minutes); call after either changes.
    void update();
    bool isRunning() const { return m_timer != 0; }

    // One tick of the timer.
    void changeNow();

private:
    engine::Engine &m_engine;
    PoolManager &m_pools;
    Random m_random;
    int m_timer = 0;
    int m_minutes = 0;
};

} // namespace mervok::pools

#pragma once
// The periodic announcement: one operator-written text sent again and again on a timer, to
// everybody in the chat or to every registered user of one group, through the paced chat lanes.
// The interval is counted in minutes, as the console labels it.
//
// Depends on: the engine (Settings.ini, the clock, the online list, users, delivery).

#include <QObject>
#include <QString>

#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::news {

struct AnnounceOptions
{
    QString text;
    int interval = 5; // minutes
    bool enabled = false;
    bool sendToAll = true; // else to the group
    QString group;
};

class AnnounceService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    explicit AnnounceService(engine::Engine &engine);
    ~AnnounceService() override;

    QString name() const override { return QStringLiteral("announce"); }
    void start(engine::Engine &engine) override;
    void shutdown(engine::Engine &engine) override;

    const AnnounceOptions &options() const { return m_options; }
    // Switching the service on (re)starts the period; the first announcement comes one full
    // period later.
    void setEnabled(bool on);
    // A new period; the timer keeps its on/off state.
    void setInterval(int minutes);
    void setText(const QString &text) { m_options.text = text; }
    void setSendToAll(bool all) { m_options.sendToAll = all; }
    void setGroup(const QString &group) { m_options.group = group; }

    // One tick: the announcement to its recipients; the number of users it went to.
    int announce();

    static constexpr qint64 kMinuteMs = 60 * 1000;

private:
    void restartTimer();
    void save();

    engine::Engine &m_engine;
    AnnounceOptions m_options;
    int m_timer = 0;
};

} // namespace mervok::news

#pragma once
// The bot without a window: loads everything, writes the event log to standard output, runs until
// SIGINT or SIGTERM, then shuts down as closing the window does.

#include <QString>

namespace mervok::engine {

class Headless
{
public:
    static int run(const QString &dataDir, bool fakeClock);
};

} // namespace mervok::engine

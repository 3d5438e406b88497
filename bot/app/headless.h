#pragma once
// The bot without a window: loads everything, writes the event log and the error list to standard
// output, runs until SIGINT or SIGTERM, then shuts down as closing the window does.

#include <QString>

namespace mervok::app {

class Headless
{
public:
    struct Options
    {
        bool fakeClock = false;
        // "HOST" or "HOST:PORT" of the login server; empty keeps the pools' own option.
        QString icqServer;
    };

    static int run(const QString &dataDir, const Options &options);
    static int run(const QString &dataDir, bool fakeClock);

    // An error-list or HTML event-log line as the operator reads it on a terminal: tags dropped
    // (link labels kept), line breaks as blanks, entities decoded.
    static QString plainErrorLine(const QString &line);
};

} // namespace mervok::app

#pragma once
// How the program was started, for the services that behave differently without a window.

#include <QString>

namespace mervok::engine {

struct RunOptions
{
    // --headless: nobody is there to connect or reconnect by hand.
    bool headless = false;
    // --icq-server HOST[:PORT]: the login server for this run; empty keeps the configured one.
    QString icqServer;
};

} // namespace mervok::engine

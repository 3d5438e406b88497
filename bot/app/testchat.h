#pragma once
// The test window on a terminal: UIN<TAB>TEXT lines in, every text the bot sends out as
// UIN<TAB>TEXT, a "." line after each input line; for scripted runs without a network.

#include <iosfwd>

#include <QString>

namespace mervok::engine {

struct ConsoleOptions;

class TestChat
{
public:
    // Runs until the end of input, then shuts the bot down as closing the window does.
    static int run(const QString &dataDir, bool fakeClock, std::istream &in, std::ostream &out, std::ostream &err);

    // One text as one line: LF or CR LF as \n, a lone CR as \r, a backslash as \\.
    static QString escape(const QString &text);
    static QString unescape(const QString &line);

    // The directive "#set NAME VALUE": a boolean console option to 0 or 1. Returns the refusal for
    // an unknown name or value (the option is then left alone), empty when it was set.
    static QString setConsoleOption(ConsoleOptions &options, const QString &name, const QString &value);
};

} // namespace mervok::engine

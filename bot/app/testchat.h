#pragma once
// The test window on a terminal: UIN<TAB>TEXT lines in, every text the bot sends out as
// UIN<TAB>TEXT, a "." line after each input line; for scripted runs without a network.

#include <iosfwd>
#include <optional>

#include <QString>

namespace mervok::engine {
struct ConsoleOptions;
}

namespace mervok::app {

using engine::ConsoleOptions;

class TestChat
{
public:
    // Runs until the end of input, then shuts the bot down as closing the window does.
    static int run(const QString &dataDir, bool fakeClock, std::istream &in, std::ostream &out, std::ostream &err);

    // One text as one line: LF or CR LF as \n, a lone CR as \r, a backslash as \\.
    static QString escape(const QString &text);
    static QString unescape(const QString &line);

    // A UIN of an input line: 1 to 10 digits, from 1 to 4294967295, nothing else.
    static std::optional<quint32> parseUin(const QString &text);
    // The seconds of "#advance": a whole number from 0 to ten years.
    static constexpr qint64 kMaxAdvanceSeconds = 10LL * 366 * 24 * 3600;
    static std::optional<qint64> parseAdvanceSeconds(const QString &text);

    // The directive "#set NAME VALUE": a boolean console option to 0 or 1. Returns the refusal for
    // an unknown name or value (the option is then left alone), empty when it was set.
    static QString setConsoleOption(ConsoleOptions &options, const QString &name, const QString &value);
};

} // namespace mervok::app

#pragma once
// Debug mode's "errors.log": while it is on, crash signals and uncaught exceptions are written
// there with the call stack, and the exceptions the console catches can be added with theirs. A
// crash while an activity is set (a plug-in call) is written there whether or not it is on.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace mervok::diagnostics {

class CrashHandler
{
public:
    // Installs the crash signal handlers and the terminate handler once per process; the file is
    // "errors.log" in dataDir. Nothing is written until debug mode is switched on, except a crash
    // during an activity (below).
    static void install(const QString &dataDir);
    // Puts the handlers that were there before back (for tests and a clean shutdown).
    static void uninstall();
    static bool isInstalled();

    static void setEnabled(bool on);
    static bool isEnabled();
    static QString logPath();

    // An exception the console caught: "[date time] class: message" and the stack of the catch.
    // Written only while debug mode is on; false when nothing was written.
    static bool writeException(const QString &exceptionClass, const QString &message, const QDateTime &when);

    // What the bot is doing that a crash report must name (the plug-in export being called); a
    // crash while it is set is written even with debug mode off, once the handler is installed. An
    // empty text for nothing. Kept in a fixed buffer the signal handler can read; longer texts are
    // cut. Returns the text it replaces, so a nested call can put it back.
    static QByteArray setActivity(const QByteArray &text);
    static QByteArray activity();
};

} // namespace mervok::diagnostics

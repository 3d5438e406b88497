#pragma once
// One call into a plug-in export: while it runs the crash handler's report names the library and
// the export, and whatever the plug-in throws stays here.

#include <exception>

#include <QByteArray>
#include <QString>

namespace mervok::plugins {

class PluginCall
{
public:
    // Names the call for a crash report until the object goes; a nested call puts the outer name
    // back when it ends.
    PluginCall(const QString &file, const char *exportName);
    ~PluginCall();
    PluginCall(const PluginCall &) = delete;
    PluginCall &operator=(const PluginCall &) = delete;

    // Runs body under the marker; false with the reason in why when it threw.
    template <typename Body>
    static bool run(const QString &file, const char *exportName, Body &&body, QString *why = nullptr) noexcept
    {
        try {
            PluginCall call(file, exportName);
            body();
            return true;
        } catch (const std::exception &e) {
            if (why)
                *why = QString::fromLocal8Bit(e.what());
        } catch (...) {
            if (why)
                *why = QStringLiteral("unknown exception");
        }
        return false;
    }

private:
    QByteArray m_previous;
};

} // namespace mervok::plugins

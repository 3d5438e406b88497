#include "bot/plugins/plugincall.h"

#include "bot/diagnostics/crashhandler.h"

namespace mervok::plugins {

PluginCall::PluginCall(const QString &file, const char *exportName)
    : m_previous(diagnostics::CrashHandler::setActivity(QByteArrayLiteral("plug-in \"") + file.toUtf8() +
                                                        QByteArrayLiteral("\", export ") + exportName))
{}

PluginCall::~PluginCall()
{
    diagnostics::CrashHandler::setActivity(m_previous);
}

} // namespace mervok::plugins

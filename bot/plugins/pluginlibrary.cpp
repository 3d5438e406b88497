#include "bot/plugins/pluginlibrary.h"

#include <QFileInfo>

#include "bot/plugins/plugincall.h"
#include "bot/plugins/plugintext.h"
#include "mervokplugin.h"

namespace mervok::plugins {

PluginLibrary::PluginLibrary(const QString &absolutePath)
    : m_path(QFileInfo(absolutePath).absoluteFilePath()), m_library(m_path)
{}

PluginLibrary::~PluginLibrary()
{
    if (m_library.isLoaded() && !m_keepLoaded)
        m_library.unload();
}

bool PluginLibrary::load()
{
    return m_library.isLoaded() || m_library.load();
}

QString PluginLibrary::fileName() const
{
    return QFileInfo(m_path).fileName();
}

bool PluginLibrary::has(const char *exportName) const
{
    return m_library.isLoaded() && m_library.resolve(exportName) != nullptr;
}

QString PluginLibrary::info(const char *exportName) const
{
    const auto function = resolve<MervokInfoFunction>(exportName);
    if (function == nullptr)
        return {};
    QString text;
    PluginCall::run(fileName(), exportName, [&] { text = fromPluginText(function()); });
    return text;
}

} // namespace mervok::plugins

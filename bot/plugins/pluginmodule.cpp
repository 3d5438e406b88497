#include "bot/plugins/pluginhost.h"

#include <string>

#include <QDir>
#include <QFileInfo>

#include "bot/plugins/plugincall.h"
#include "bot/plugins/pluginlibrary.h"
#include "mervokplugin.h"

namespace mervok::plugins {

// --- The module call -------------------------------------------------------------------------------

std::optional<QString> PluginHost::moduleCall(const QString &file, const QString &text)
{
    const std::shared_ptr<PluginLibrary> lib = library(Folder::Modules, file);
    if (!lib || !lib->has("InitPlugin"))
        return std::nullopt;
    const auto execute = lib->resolve<MervokExecuteDllFunction>("ExecuteDLL");
    if (!execute)
        return std::nullopt;
    std::u16string in(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
    uint16_t *out = nullptr;
    if (!PluginCall::run(file, "ExecuteDLL", [&] { out = execute(reinterpret_cast<const uint16_t *>(in.c_str())); }))
        return std::nullopt;
    if (out == nullptr)
        return QString();
    // The allocator never makes an empty text (that is NULL): a length of 0 is a foreign block,
    // which is left alone rather than freed.
    const size_t length = mervok_text16_length(out);
    if (length == 0)
        return std::nullopt;
    QString result(reinterpret_cast<const QChar *>(out), qsizetype(length));
    mervok_text16_free(out);
    return result;
}

bool PluginHost::filterModuleExists() const
{
    return QFileInfo(QDir(folderPath(Folder::Modules)).filePath(filterModuleFile())).isFile();
}

QString PluginHost::runFilterModule(const QString &text)
{
    if (!filterModuleExists())
        return text;
    return moduleCall(filterModuleFile(), text).value_or(text);
}

} // namespace mervok::plugins

#pragma once
// One plug-in library file, loaded by its absolute path, with its exports looked up by name and
// its information texts read from Windows-1251.

#include <QLibrary>
#include <QString>

namespace mervok::plugins {

class PluginLibrary
{
public:
    explicit PluginLibrary(const QString &absolutePath);
    // Unloads the library unless a window of it may still exist (keepLoaded).
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary &) = delete;
    PluginLibrary &operator=(const PluginLibrary &) = delete;

    bool load();
    bool isLoaded() const { return m_library.isLoaded(); }
    QString errorString() const { return m_library.errorString(); }
    QString path() const { return m_path; }
    // The file name with its extension ("hostlook.so"), as the lists and Plugins.ini name it.
    QString fileName() const;

    bool has(const char *exportName) const;
    template <typename Function> Function resolve(const char *exportName) const
    {
        return reinterpret_cast<Function>(m_library.resolve(exportName));
    }

    // An information export (PluginType ... PluginCmd), called under the crash marker; empty when
    // the export is missing, returns NULL or throws.
    QString info(const char *exportName) const;

    // The library has shown a window, whose code lives in it: it is never unloaded by this object.
    void keepLoaded() { m_keepLoaded = true; }
    bool keptLoaded() const { return m_keepLoaded; }

private:
    QString m_path;
    mutable QLibrary m_library;
    bool m_keepLoaded = false;
};

} // namespace mervok::plugins

#pragma once
// A small plug-in host for the tests: installs a built plug-in library into a data folder laid
// out like the bot's (Plugins/, Games/), loads it by file path with QLibrary and calls its
// exports by name, passing and releasing strings the way the bot does.

#include <optional>

#include <QLibrary>
#include <QString>
#include <QStringList>

#include "mervokplugin.h"

namespace mervok::tests {

// What the host makes of a game's result: "$" deleted, recipients before the first "|".
struct GameDelivery
{
    QStringList recipients;
    QString text;
};
GameDelivery deliveryOf(const QString &result);

class TestPluginHost
{
public:
    // The built library <name>.so, copied to <dataFolder>/<folder>/ and loaded from there.
    TestPluginHost(const QString &name, const QString &dataFolder, const QString &folder);

    // The built library file, from the test's build tree.
    static QString builtLibrary(const QString &name);

    bool load();
    QString errorString() const { return m_library.errorString(); }
    QString libraryPath() const { return m_library.fileName(); }
    QString pluginFolder() const;

    bool hasExport(const char *name) const;

    // An information export decoded from Windows-1251; nothing when the export is missing.
    std::optional<QString> info(const char *name) const;
    std::optional<QByteArray> infoBytes(const char *name) const;

    // The slot starts with `initial` (NULL when not given); the result is what the slot holds
    // afterwards, nothing for NULL.
    std::optional<QString> pluginText(const std::optional<QString> &initial = std::nullopt);
    std::optional<QByteArray> pluginTextBytes();
    std::optional<QString> command(const QString &parameter);

    // The parameter file of a CMD plug-in, as the host writes it before PluginText.
    void writeParameterFile(const QString &parameter) const;
    QString parameterFilePath() const;

    void initPlugin();
    QString runGame(const QString &message, quint32 uin, const QString &playerInfo);
    MervokSettingsWindow *showSettingsForm();
    void finishPlugin();

private:
    template <typename Function>
    Function resolve(const char *name) const
    {
        return reinterpret_cast<Function>(const_cast<QLibrary &>(m_library).resolve(name));
    }

    QString m_name;
    mutable QLibrary m_library;
};

} // namespace mervok::tests

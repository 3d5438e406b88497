#pragma once
// The settings-file options as the window's bindings see them, kept in the engine's Settings.ini.

#include <functional>

#include "optionstore.h"

namespace mervok::store {
class SettingsIni;
}

namespace mervok::console {

class SettingsIniOptions : public OptionStore
{
public:
    // changed runs after every edit, so the engine's timers and switches follow at once.
    explicit SettingsIniOptions(store::SettingsIni &ini, std::function<void()> changed = {});
    QVariant option(const QString &section, const QString &key) const override;
    void setOption(const QString &section, const QString &key, const QVariant &value) override;

private:
    store::SettingsIni &m_ini;
    std::function<void()> m_changed;
};

} // namespace mervok::console

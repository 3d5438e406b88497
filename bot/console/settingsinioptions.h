#pragma once
// The settings-file options as the window's bindings see them, kept in the engine's Settings.ini.

#include "optionstore.h"

namespace mervok::store {
class SettingsIni;
}

namespace mervok::console {

class SettingsIniOptions : public OptionStore
{
public:
    explicit SettingsIniOptions(store::SettingsIni &ini);
    QVariant option(const QString &section, const QString &key) const override;
    void setOption(const QString &section, const QString &key, const QVariant &value) override;

private:
    store::SettingsIni &m_ini;
};

} // namespace mervok::console

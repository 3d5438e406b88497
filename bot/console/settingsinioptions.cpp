#include "settingsinioptions.h"

#include "bot/store/settingsini.h"

namespace mervok::console {

SettingsIniOptions::SettingsIniOptions(store::SettingsIni &ini, std::function<void()> changed)
    : m_ini(ini)
    , m_changed(std::move(changed))
{
}

QVariant SettingsIniOptions::option(const QString &section, const QString &key) const
{
    return m_ini.value(section, key);
}

void SettingsIniOptions::setOption(const QString &section, const QString &key, const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        m_ini.setBoolValue(section, key, value.toBool());
    else
        m_ini.setValue(section, key, value.toString());
    if (m_changed)
        m_changed();
}

} // namespace mervok::console

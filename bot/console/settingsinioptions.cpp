#include "settingsinioptions.h"

#include "bot/store/settingsini.h"

namespace mervok::console {

SettingsIniOptions::SettingsIniOptions(store::SettingsIni &ini)
    : m_ini(ini)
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
}

} // namespace mervok::console

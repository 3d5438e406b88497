#include "bot/update/updateaddresses.h"

#include "bot/store/settingsini.h"
#include "bot/update/versionfile.h"

namespace mervok::update {

UpdateAddresses UpdateAddresses::fromSettings(const store::SettingsIni &settings)
{
    return from([&settings](const QString &key) { return settings.value(QString::fromLatin1(kSection), key); });
}

QUrl UpdateAddresses::address(const QString &text)
{
    return webAddress(text);
}

} // namespace mervok::update

#include "bot/pools/statuschoice.h"

#include "bot/pools/statustable.h"
#include "bot/store/inifile.h"

namespace mervok::pools {

namespace {
const QString kBot = QStringLiteral("Bot");

int numberIn(const store::IniFile &ini, const QString &key, int count)
{
    bool ok = false;
    const int n = ini.value(kBot, key).trimmed().toInt(&ok);
    return ok && n >= 0 && n < count ? n : 0;
}
} // namespace

void StatusChoice::load(const QString &path)
{
    store::IniFile ini;
    ini.load(path);
    status = numberIn(ini, QStringLiteral("Status"), StatusTable::statusCount());
    xStatus = numberIn(ini, QStringLiteral("XStatus"), StatusTable::xStatusCount());
}

bool StatusChoice::save(const QString &path, QString *error) const
{
    store::IniFile ini;
    ini.load(path);
    ini.setValue(kBot, QStringLiteral("Status"), QString::number(status));
    ini.setValue(kBot, QStringLiteral("XStatus"), QString::number(xStatus));
    return ini.save(path, error);
}

QString StatusChoice::xStatusLabel() const
{
    QString label = StatusTable::xStatusCaption(xStatus);
    if (!xStatusText.isEmpty())
        label += QStringLiteral(" [") + xStatusText + u']';
    return label.left(50);
}

} // namespace mervok::pools

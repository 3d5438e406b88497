#include "bot/antiflood/antiflood.h"

#include <QDir>

#include "bot/engine/clock.h"
#include "bot/engine/configfile.h"
#include "bot/engine/engine.h"
#include "bot/engine/hooks.h"
#include "bot/engine/message.h"
#include "bot/store/settingskeys.h"

namespace mervok::antiflood {

namespace keys = store::ini::Settings;

QString AntiFlood::temporaryBanText(int days)
{
    return QStringLiteral("Вы были забанены за флуд на ") + QString::number(days) + QStringLiteral(" дней");
}

AntiFlood::AntiFlood(engine::Engine &engine, Penalties &penalties)
    : m_engine(engine)
    , m_penalties(penalties)
    , m_stamps(QDir(engine.dataDir()).filePath(QStringLiteral("Resources/") + FloodStamps::fileName()))
{
}

void AntiFlood::start(engine::Engine &engine)
{
    engine.hooks().floodCheck.add(name(), [this](engine::Message &m) { return check(m.uin); });
    // Switching the feature off stops all writing: what is pending goes out now.
    connect(&engine.configFile(), &engine::ConfigFile::changed, this, [this] {
        if (!isOn())
            flush();
    });
}

void AntiFlood::shutdown(engine::Engine &engine)
{
    engine.hooks().floodCheck.remove(name());
    flush();
}

bool AntiFlood::isOn() const
{
    return m_engine.configFile().settings().boolValue(keys::AntiFloodSystem);
}

bool AntiFlood::check(quint32 uin)
{
    if (!isOn())
        return false;
    const QString name = QString::number(uin);
    // The file is the truth: an edit on disk since our last write is read first.
    m_stamps.refresh();
    ensureEntry(name);
    if (isFlood(uin, name))
        return true;
    stamp(name);
    return false;
}

void AntiFlood::ensureEntry(const QString &uin)
{
    if (m_stamps.contains(uin))
        return;
    const int interval = m_engine.configFile().settings().intValue(keys::AntiFloodInterval);
    // Back by more than the interval, so a first message is never flood.
    const QTime earlier = m_engine.clock().now().time().addSecs(-(qint64(interval) + 1));
    if (m_stamps.addIfMissing(uin, FloodStamps::format(earlier)))
        scheduleSave();
}

bool AntiFlood::isFlood(quint32 uin, const QString &name)
{
    if (!isOn())
        return false;
    const std::optional<QString> value = m_stamps.value(name);
    if (!value)
        return false;
    const std::optional<QTime> stamp = FloodStamps::parse(*value);
    if (!stamp) {
        // A hand-edited line that is no time of day: nothing to judge by. The message is
        // accepted (an operator's typo must not silence a user) and its stamp, renewed next,
        // repairs the line.
        m_engine.addError(engine::errorKind::command,
                          QStringLiteral("AntiFlood.txt: отметка \"") + *value + QStringLiteral("\" пользователя ") + name
                              + QStringLiteral(" не является временем; сообщение принято, отметка обновлена"));
        return false;
    }
    const QTime now = m_engine.clock().now().time();
    // Clock fields only: another hour or minute is never flood, whatever the distance.
    if (now.hour() != stamp->hour() || now.minute() != stamp->minute())
        return false;
    const int interval = m_engine.configFile().settings().intValue(keys::AntiFloodInterval);
    const int d = now.second() - stamp->second();
    if (interval < d)
        return false;
    punish(uin);
    return true;
}

void AntiFlood::punish(quint32 uin)
{
    const store::SettingsIni &ini = m_engine.configFile().settings();
    if (ini.boolValue(keys::AntiFloodBan)) {
        const int days = ini.intValue(keys::AntiFloodBanTime);
        m_penalties.ban(uin, days, banReason(), banIssuer());
        m_engine.sendToUser(uin, days == 0 ? permanentBanText() : temporaryBanText(days));
    } else if (ini.boolValue(keys::SendAntiFloodMsg)) {
        m_engine.sendToUser(uin, ini.value(keys::AntiFloodMsg));
    }
    if (ini.boolValue(keys::AntiFloodAddToBL))
        m_penalties.addToBlackList(uin);
}

void AntiFlood::stamp(const QString &uin)
{
    if (m_stamps.setValue(uin, FloodStamps::format(m_engine.clock().now().time())))
        scheduleSave();
}

void AntiFlood::scheduleSave()
{
    if (m_saveScheduled)
        return;
    m_saveScheduled = true;
    QMetaObject::invokeMethod(this, &AntiFlood::flush, Qt::QueuedConnection);
}

void AntiFlood::flush()
{
    m_saveScheduled = false;
    if (!m_stamps.isDirty())
        return;
    QString error;
    if (m_stamps.save(&error)) {
        m_reportedSaveFailure = false;
    } else if (!m_reportedSaveFailure) {
        // Once until a write succeeds again: a full disk would otherwise fill the error list.
        m_reportedSaveFailure = true;
        m_engine.addError(engine::errorKind::command,
                          QStringLiteral("Не удалось записать файл ") + m_stamps.path() + QStringLiteral(": ") + error);
    }
}

} // namespace mervok::antiflood

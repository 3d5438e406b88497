#include "bot/antiflood/penalties.h"

#include <QDir>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/hooks.h"
#include "bot/store/columns.h"
#include "bot/store/textfile.h"
#include "bot/users/userdirectory.h"

namespace mervok::antiflood {

using store::Users;

Penalties::Penalties(engine::Engine &engine)
    : m_engine(engine)
{
}

void Penalties::ban(quint32 uin, int days, const QString &reason, const QString &issuer)
{
    const engine::Hooks &hooks = m_engine.hooks();
    if (hooks.banUser) {
        hooks.banUser(uin, days, reason, issuer);
        return;
    }
    if (days == 0)
        m_engine.users().update(uin, {{Users::Ban, true}});
    else
        writeTemporaryBan(uin, days, reason, issuer);
}

void Penalties::writeTemporaryBan(quint32 uin, int days, const QString &reason, const QString &issuer)
{
    // "UIN|until|reason|issuer", one line per UIN: an existing line takes the new fields.
    const QString path = QDir(m_engine.dataDir()).filePath(QStringLiteral("Resources/") + tempBanFileName());
    const QString until = m_engine.clock().now().date().addDays(days).toString(QStringLiteral("dd.MM.yyyy"));
    const QString name = QString::number(uin);
    const QString line = name + u'|' + until + u'|' + reason + u'|' + issuer;
    QStringList lines = store::readTextLines(path);
    bool replaced = false;
    for (QString &l : lines) {
        if (l.section(u'|', 0, 0) == name) {
            l = line;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        lines.append(line);
    QString error;
    if (!store::writeTextLinesAtomic(path, lines, &error))
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось записать файл ") + path + u' ' + error);
}

void Penalties::addToBlackList(quint32 uin)
{
    const engine::Hooks &hooks = m_engine.hooks();
    if (hooks.addToBlackList) {
        hooks.addToBlackList(uin);
        return;
    }
    // One line per UIN: a flood goes on for many messages, the list must not grow with them.
    QStringList lines = store::splitLines(m_engine.profileText(store::Settings::BlackList));
    const QString line = QString::number(uin);
    if (lines.contains(line))
        return;
    lines.removeAll(QString());
    lines.append(line);
    m_engine.setProfileValue(store::Settings::BlackList, lines.join(QStringLiteral("\r\n")));
}

void Penalties::systemKick(quint32 uin)
{
    const engine::Hooks &hooks = m_engine.hooks();
    if (hooks.systemKick) {
        hooks.systemKick(uin);
        return;
    }
    m_engine.users().update(uin, {{Users::Room, 0}, {Users::OnlineTime, 0}});
    m_engine.onlineList().removeAll(uin);
}

} // namespace mervok::antiflood

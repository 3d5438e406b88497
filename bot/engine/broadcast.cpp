#include "bot/engine/broadcast.h"

#include <QSqlQuery>

#include "bot/engine/engine.h"
#include "bot/engine/smileys.h"
#include "bot/engine/statistics.h"
#include "bot/store/database.h"

namespace mervok::engine {

int Broadcast::send(Engine &engine, const QString &text, int room)
{
    const QString adminNick = engine.profileText(QStringLiteral("Admin Nick"));
    const QString line = adminNick + engine.profileText(QStringLiteral("SymbolInMsg")) + u' ' + text;
    QList<quint32> targets;
    if (room > 0) {
        if (engine.table(QStringLiteral("Users"))) {
            QSqlQuery q(engine.database().connection());
            q.prepare(QStringLiteral("SELECT \"UIN\" FROM \"Users\" WHERE \"Room\" = ? ORDER BY rowid"));
            q.addBindValue(room);
            if (q.exec()) {
                while (q.next()) {
                    const quint32 u = q.value(0).toUInt();
                    if (u && !targets.contains(u))
                        targets.append(u);
                }
            }
        }
    } else {
        targets = engine.onlineList();
    }
    for (quint32 uin : targets) {
        engine.sendToUser(uin, line);
        engine.statistics().addChatLineOut();
    }
    if (!text.isEmpty() && engine.anyAccountOnline()) {
        emit engine.chatLine(QStringLiteral("<b>") + adminNick + QStringLiteral("</b>")
                             + engine.profileText(QStringLiteral("SymbolInMsg")) + u' ' + Smileys::convert(text));
    }
    engine.statistics().redraw();
    return int(targets.size());
}

} // namespace mervok::engine

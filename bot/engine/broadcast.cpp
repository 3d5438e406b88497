#include "bot/engine/broadcast.h"

#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/engine/smileys.h"
#include "bot/engine/statistics.h"
#include "bot/store/rows.h"

namespace mervok::engine {

int Broadcast::send(Engine &engine, const QString &text, int room)
{
    const QString adminNick = engine.profileText(store::Settings::AdminNick);
    const QString line = adminNick + engine.profileText(store::Settings::SymbolInMsg) + u' ' + text;
    QList<quint32> targets;
    if (room > 0) {
        const QVariantList inRoom =
            engine.rows(store::TableId::Users).list(store::Users::UIN, store::Condition::equals(store::Users::Room, room));
        for (const QVariant &v : inRoom) {
            const quint32 u = v.toUInt();
            if (u && !targets.contains(u))
                targets.append(u);
        }
    } else {
        targets = engine.onlineList();
    }
    for (quint32 uin : targets) {
        // To many users: through the accounts' paced chat lanes.
        engine.delivery().sendChatLine(uin, line);
        engine.statistics().addChatLineOut();
    }
    if (!text.isEmpty() && engine.anyAccountOnline()) {
        emit engine.chatLine(QStringLiteral("<b>") + adminNick + QStringLiteral("</b>")
                             + engine.profileText(store::Settings::SymbolInMsg) + u' ' + Smileys::convert(text));
    }
    engine.statistics().redraw();
    return int(targets.size());
}

} // namespace mervok::engine

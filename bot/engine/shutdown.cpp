#include "bot/engine/shutdown.h"

#include <QDir>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/variablelist.h"
#include "bot/store/database.h"
#include "bot/store/profiles.h"
#include "bot/store/textfile.h"

namespace mervok::engine {

void Shutdown::run(Engine &engine)
{
    engine.variables().save(engine.dataPath(QStringLiteral("Resources/") + VariableList::fileName()));
    engine.profiles().saveChoice(engine.dataPath(store::Profiles::choiceFileName()));

    const QStringList log = engine.eventLog().lines();
    if (!log.isEmpty()) {
        QDir(engine.dataDir()).mkpath(QStringLiteral("Logs"));
        const QString path = engine.dataPath(QStringLiteral("Logs/") + engine.clock().dateText() + QStringLiteral(".log"));
        // The day's earlier runs stay in the file.
        QStringList lines = store::readTextLines(path);
        lines += log;
        store::writeTextLinesAtomic(path, lines);
    }
    engine.database().close();
}

} // namespace mervok::engine

#include "bot/engine/shutdown.h"

#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/configfile.h"
#include "bot/store/listfiles.h"
#include "bot/store/database.h"
#include "bot/store/profiles.h"

namespace mervok::engine {

void Shutdown::run(Engine &engine)
{
    // The services have stopped their timers, saved their own files (the account pools theirs),
    // and carried out a requested restart, in their shutdown, which runs first.
    engine.configFile().save();
    // Rows are written as they change.
    engine.listFiles().saveListFiles();
    engine.profiles().saveChoice(engine.dataPath(store::Profiles::choiceFileName()));
    if (engine.consoleOptions().saveLogs)
        engine.eventLog().saveToFile();
    engine.database().close();
}

} // namespace mervok::engine

#include "bot/engine/shutdown.h"

#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/lifecycle.h"
#include "bot/store/database.h"
#include "bot/store/profiles.h"

namespace mervok::engine {

void Shutdown::run(Engine &engine)
{
    Lifecycle &life = Lifecycle::of(engine);
    life.stopTimers();

    // The account pools have saved themselves in their service's shutdown, which runs first.
    life.saveSettingsFile();
    // Rows are written as they change; the window puts its list choices into the profile here.
    emit life.savingProfile();
    life.listFiles().saveListFiles();
    engine.profiles().saveChoice(engine.dataPath(store::Profiles::choiceFileName()));
    if (life.saveLogs())
        engine.eventLog().saveToFile();
    life.saveChatView();
    life.performRestart();
    engine.database().close();
}

} // namespace mervok::engine

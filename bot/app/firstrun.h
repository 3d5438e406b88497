#pragma once
// The first run of the window: a pool list without an account that has a password cannot
// connect, so the first-run dialog asks for one and for the server; its answer goes into the
// pool list and the pools' server option, and the bot connects.

#include "bot/console/firstrundialog.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::pools {
class PoolManager;
}

namespace mervok::app::FirstRun {

// No pool has a password.
bool needed(const pools::PoolManager &pools);
// The dialog's first values: the server option and the first pool's number.
console::FirstRunDialog::Answer startValues(pools::PoolManager &pools);
// The account replaces a pool without a password (the default one the bot made) or joins the
// list; the server becomes the pools' server. Both are written to their files.
bool apply(engine::Engine &engine, pools::PoolManager &pools, const console::FirstRunDialog::Answer &answer,
           QString *why);

} // namespace mervok::app::FirstRun

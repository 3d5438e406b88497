#pragma once
// The application root's one list of the bot's long-lived parts and features: each is created here
// in order, registered with the engine (which runs their start in this order and their shutdown in
// reverse) and connected to the parts it works with. Nothing looks another part up: what a part
// needs it is given here.

#include "bot/console/pagecontext.h"
#include "bot/news/newsservices.h"
#include "bot/economy/economy.h"
#include "bot/pools/poolmanager.h"
#include "bot/services/services.h"

namespace mervok::engine {
class ChatView;
class Engine;
class Restart;
class SaveTimers;
class SoundPlayer;
class TemplateList;
} // namespace mervok::engine

namespace mervok::antiflood {
class AntiFlood;
class Penalties;
class WordFilter;
} // namespace mervok::antiflood
namespace mervok::commands {
class CommandService;
}
namespace mervok::diagnostics {
class DiagnosticsService;
}
namespace mervok::groups {
class GroupService;
}
namespace mervok::mail {
class MailService;
}
namespace mervok::notes {
class NotesService;
}
namespace mervok::polls {
class PollService;
}
namespace mervok::plugins {
class PluginHost;
}
namespace mervok::registration {
class RegistrationService;
}
namespace mervok::rooms {
class RoomService;
}
namespace mervok::moderation {
class ModerationService;
}

namespace mervok::usercommands {
class UserCommandService;
}
namespace mervok::quiz {
class QuizService;
}

namespace mervok::app {

struct Features
{
    engine::Restart *restart = nullptr;
    engine::SaveTimers *timers = nullptr;
    engine::ChatView *chatView = nullptr;
    engine::SoundPlayer *sounds = nullptr;
    commands::CommandService *commands = nullptr;
    diagnostics::DiagnosticsService *diagnostics = nullptr;
    groups::GroupService *groups = nullptr;
    pools::PoolManager *pools = nullptr;
    engine::TemplateList *templates = nullptr;
    rooms::RoomService *rooms = nullptr;
    services::ChatServices services;
    plugins::PluginHost *plugins = nullptr;
    registration::RegistrationService *registration = nullptr;
    mail::MailService *mail = nullptr;
    notes::NotesService *notes = nullptr;
    polls::PollService *polls = nullptr;
    moderation::ModerationService *moderation = nullptr;
    news::NewsServices news;
    usercommands::UserCommandService *userCommands = nullptr;
    economy::Economy economy;
    quiz::QuizService *quiz = nullptr;
    antiflood::Penalties *penalties = nullptr;
    antiflood::AntiFlood *antiFlood = nullptr;
    antiflood::WordFilter *wordFilter = nullptr;

    // What the window's pages are given of them.
    console::ConsoleServices console() const;
};

struct WiringOptions
{
    // The account pools' clients; unset: OSCAR clients on the network.
    pools::PoolManager::ClientFactory clientFactory = {};
};

// Called once, before Engine::start.
Features wireFeatures(engine::Engine &engine, const WiringOptions &options = {});

} // namespace mervok::app

#include "bot/app/wiring.h"

#include "bot/antiflood/antiflood.h"
#include "bot/antiflood/penalties.h"
#include "bot/antiflood/wordfilter.h"
#include "bot/commands/commandservice.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/chatview.h"
#include "bot/engine/engine.h"
#include "bot/engine/restart.h"
#include "bot/engine/savetimers.h"
#include "bot/engine/soundplayer.h"
#include "bot/engine/templatelist.h"
#include "bot/groups/groupservice.h"
#include "bot/mail/mailservice.h"
#include "bot/notes/notesservice.h"
#include "bot/polls/pollservice.h"
#include "bot/moderation/moderationservice.h"
#include "bot/plugins/pluginhost.h"
#include "bot/quiz/quizservice.h"
#include "bot/registration/registrationservice.h"
#include "bot/rooms/roomservice.h"
#include "bot/usercommands/usercommandservice.h"

namespace mervok::app {

console::ConsoleServices Features::console() const
{
    console::ConsoleServices s;
    s.pools = pools;
    s.diagnostics = diagnostics;
    s.commands = commands;
    s.groups = groups;
    s.templates = templates;
    s.rooms = rooms;
    s.chatView = chatView;
    s.timers = timers;
    s.autoReplies = services.autoReplies;
    s.siteParse = services.siteParse;
    s.plugins = plugins;
    s.registration = registration;
    s.polls = polls;
    s.mail = mail;
    s.notes = notes;
    s.moderation = moderation;
    s.news = news;
    s.userCommands = userCommands;
    s.economy = economy;
    s.quiz = quiz;
    s.antiFlood = antiFlood;
    s.wordFilter = wordFilter;
    return s;
}

Features wireFeatures(engine::Engine &engine, const WiringOptions &options)
{
    Features f;
    // The engine's own parts first. The restart is registered first so that its shutdown, which
    // starts the next run, comes after every other part has saved.
    f.restart = engine.addService(std::make_unique<engine::Restart>(engine));
    f.timers = engine.addService(std::make_unique<engine::SaveTimers>(engine, engine.configFile(), engine.records()));
    f.chatView = engine.addService(std::make_unique<engine::ChatView>(engine));
    f.sounds = new engine::SoundPlayer(engine.dataDir(), &engine);
    engine.hooks().playSound.set(QStringLiteral("sounds"), [sounds = f.sounds](const QString &file) { sounds->play(file); });

    // Then one line per feature: create its service and let it install its stage handlers and
    // answers; the connections between features follow. Keep the list short: the code lives with
    // the feature. A service keeps its Settings.ini section through engine.configFile() (read it in
    // start, write it back on aboutToSave), registers its list files with engine.listFiles() in
    // start, reads time only from engine.clock(), and answers questions through engine.hooks().
    // What it needs of another feature is passed to it here, never looked up.
    f.commands = engine.addService(std::make_unique<commands::CommandService>(engine));
    f.diagnostics = engine.addService(std::make_unique<diagnostics::DiagnosticsService>(engine));
    f.groups = engine.addService(std::make_unique<groups::GroupService>());
    f.pools = engine.addService(std::make_unique<pools::PoolManager>(engine, options.clientFactory));
    f.templates = engine.addService(std::make_unique<engine::TemplateList>());
    f.rooms = engine.addService(std::make_unique<rooms::RoomService>(engine, f.commands, f.groups, f.pools));
    f.services = services::addChatServices(engine, &f.pools->options());
    f.plugins = engine.addService(std::make_unique<plugins::PluginHost>(engine, f.commands));
    f.registration = engine.addService(
        std::make_unique<registration::RegistrationService>(engine, f.commands, f.diagnostics, f.pools));
    f.mail = engine.addService(std::make_unique<mail::MailService>(engine, f.commands));
    f.notes = engine.addService(std::make_unique<notes::NotesService>(engine, f.commands));
    f.polls = engine.addService(std::make_unique<polls::PollService>(engine, f.commands));
    f.moderation = engine.addService(
        std::make_unique<moderation::ModerationService>(engine, f.commands, f.rooms, f.pools));

    f.news = news::addNewsServices(engine, f.commands);
    f.userCommands = engine.addService(std::make_unique<usercommands::UserCommandService>(engine, f.commands, f.rooms));
    f.economy = economy::addEconomy(engine, f.commands, f.rooms, f.pools);
    f.quiz = engine.addService(std::make_unique<quiz::QuizService>(engine, f.rooms));
    f.penalties = engine.addService(std::make_unique<antiflood::Penalties>(engine));
    f.antiFlood = engine.addService(std::make_unique<antiflood::AntiFlood>(engine, *f.penalties));
    f.wordFilter = engine.addService(std::make_unique<antiflood::WordFilter>(engine, *f.penalties));

    // The restart of "securelogin_restart" is carried out by the shutdown that follows.
    QObject::connect(f.diagnostics, &diagnostics::DiagnosticsService::restartRequested, f.restart,
                     &engine::Restart::request);
    f.pools->useDiagnostics(*f.diagnostics);
    return f;
}

} // namespace mervok::app

#pragma once
// What a page sees of the bot: the database and profiles, the settings-file options, the engine's
// answers the window needs, the operator prompts, and the helpers that bind controls to storage.

#include <functional>

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include "binding.h"
#include "bot/news/newsservices.h"
#include "bot/economy/economy.h"

class QWidget;

namespace mervok::store {
class Database;
class Profiles;
class Table;
} // namespace mervok::store

namespace mervok::engine {
class ChatView;
class Engine;
class SaveTimers;
class TemplateList;
} // namespace mervok::engine
namespace mervok::commands {
class CommandService;
}
namespace mervok::diagnostics {
class DiagnosticsService;
}
namespace mervok::groups {
class GroupService;
}
namespace mervok::pools {
class PoolManager;
}
namespace mervok::services {
class AutoReplyService;
class SiteParseService;
} // namespace mervok::services
namespace mervok::rooms {
class RoomService;
}
namespace mervok::plugins {
class PluginHost;
}
namespace mervok::moderation {
class ModerationService;
}
namespace mervok::antiflood {
class AntiFlood;
class WordFilter;
} // namespace mervok::antiflood
namespace mervok::registration {
class RegistrationService;
}
namespace mervok::polls {
class PollService;
}
namespace mervok::mail {
class MailService;
}
namespace mervok::notes {
class NotesService;
}
namespace mervok::usercommands {
class UserCommandService;
}
namespace mervok::quiz {
class QuizService;
}

namespace mervok::console {

class ListEditor;
class OptionStore;
class Prompter;
class SkinCatalog;

// The bot's parts and features the pages work with, as the application root created them; each is
// null when the bot runs without it (tests of single pages).
struct ConsoleServices
{
    pools::PoolManager *pools = nullptr;
    diagnostics::DiagnosticsService *diagnostics = nullptr;
    commands::CommandService *commands = nullptr;
    groups::GroupService *groups = nullptr;
    engine::TemplateList *templates = nullptr;
    rooms::RoomService *rooms = nullptr;
    engine::ChatView *chatView = nullptr;
    engine::SaveTimers *timers = nullptr;
    services::AutoReplyService *autoReplies = nullptr;
    services::SiteParseService *siteParse = nullptr;
    plugins::PluginHost *plugins = nullptr;
    registration::RegistrationService *registration = nullptr;
    polls::PollService *polls = nullptr;
    mail::MailService *mail = nullptr;
    notes::NotesService *notes = nullptr;
    moderation::ModerationService *moderation = nullptr;
    news::NewsServices news;
    usercommands::UserCommandService *userCommands = nullptr;
    economy::Economy economy;
    quiz::QuizService *quiz = nullptr;
    antiflood::AntiFlood *antiFlood = nullptr;
    antiflood::WordFilter *wordFilter = nullptr;
};

class PageContext
{
public:
    // The running bot; null only in tests of single controls.
    engine::Engine *engine = nullptr;
    ConsoleServices services;
    store::Database *database = nullptr;
    store::Profiles *profiles = nullptr;
    OptionStore *options = nullptr;
    Prompter *prompter = nullptr;
    SkinCatalog *skins = nullptr;
    QString dataDir;
    QWidget *window = nullptr;

    // Whether any bot account is logged in to ICQ (the engine's account pools answer this).
    std::function<bool()> loggedIn = [] { return false; };
    // A line for the window's status bar.
    std::function<void(const QString &)> showStatus = [](const QString &) {};
    // Writes Settings.ini and the list files and posts the Commands row ("Сохранить изменения");
    // false with the error's class name and message when something could not be written.
    std::function<bool(QString *errorClass, QString *errorText)> saveAll;

    store::Table *table(const QString &name) const;
    // The bot's clock (so --fake-clock and the tests' clock govern the pages too); the wall clock
    // only in tests of single controls, which run without an engine.
    QDateTime now() const;

    // Bindings of controls; each is kept so it can be shown again when its storage changes.
    Binding *bindProfile(QWidget *control, const QString &column);
    Binding *bindCommand(QWidget *control, const QString &column);
    Binding *bindOption(QWidget *control, const QString &section, const QString &key);
    // A list editor; store, when given, writes the list after every change (see ListBinding).
    Binding *bindList(ListEditor *editor, std::function<bool(QString *error)> store = {});
    void adopt(Binding *binding);
    // Shows the stored values again, of one kind or of all.
    void reload(BindingKind kind);
    void reloadAll();
    QList<Binding *> bindings() const;

private:
    QList<QPointer<Binding>> m_bindings;
};

} // namespace mervok::console

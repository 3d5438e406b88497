#include "bot/plugins/pluginhost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "bot/commands/commandservice.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/message.h"
#include "bot/engine/startup.h"
#include "bot/engine/stepmachine.h"
#include "bot/engine/stepmenu.h"
#include "bot/plugins/plugincall.h"
#include "bot/plugins/pluginlibrary.h"
#include "bot/plugins/plugintext.h"
#include "bot/store/inifile.h"
#include "bot/store/textfile.h"
#include "bot/users/userdirectory.h"
#include "mervokplugin.h"

namespace mervok::plugins {

namespace {

#if defined(_WIN32)
const QString kLibrarySuffix = QStringLiteral(".dll");
#else
const QString kLibrarySuffix = QStringLiteral(".so");
#endif

const QString kUsersGroup = QStringLiteral("Пользователи");
const QString kNotAllowed = QStringLiteral("Вы не можете воспользоваться этой командой.");
const QString kNotAGame = QStringLiteral("Данный плагин не является игровым");
const QString kNoSettings = QStringLiteral("У плагина нет настроек");
const QString kGameStepPrefix = QStringLiteral("game");
const QString kBrowseGamesStep = QStringLiteral("browsegames");
constexpr qint64 kGameWaitMs = 450;

// Plug-ins that restart or control the bot: until the operator says otherwise, only the
// administrators may use them.
bool controlsTheBot(const QString &file)
{
    return QFileInfo(file).completeBaseName().compare(QStringLiteral("rebooter"), Qt::CaseInsensitive) == 0;
}

// A library is named by a plain file name of its folder, never by a path that leads elsewhere.
bool isPlainFileName(const QString &file)
{
    return !file.isEmpty() && file != u"." && file != u".." && !file.contains(u'/') && !file.contains(u'\\');
}

bool compatible(const QString &core)
{
    bool ok = false;
    const int version = core.trimmed().toInt(&ok);
    return ok && version >= MERVOK_PLUGIN_OLDEST_COMPATIBLE_VERSION && version <= MERVOK_PLUGIN_INTERFACE_VERSION;
}

} // namespace

PluginHost::PluginHost(engine::Engine &engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    engine::Startup::addStageWork(engine, 70, [this] { loadPlugins(); });
    engine::Startup::addStageWork(engine, 80, [this] { loadGames(); });

    engine.addStageHandler(engine::Stage::PluginCommand, 0, QStringLiteral("plug-in commands"),
                           [this](engine::Message &m) {
                               dispatch(m.uin, m.text);
                               return false; // processing goes on whatever the plug-in did
                           });
    engine::Hooks &hooks = engine.hooks();
    hooks.pluginsLoaded = [this] { return anyPluginLoaded(); };
    hooks.filterModuleExists = [this] { return filterModuleExists(); };
    hooks.runFilterModule = [this](const QString &text) { return runFilterModule(text); };
    installSteps();
}

PluginHost::~PluginHost() = default;

void installPluginHost(engine::Engine &engine)
{
    engine.addService(std::make_unique<PluginHost>(engine));
}

QString PluginHost::folderName(Folder folder)
{
    switch (folder) {
    case Folder::Plugins:
        return QStringLiteral("Plugins");
    case Folder::Games:
        return QStringLiteral("Games");
    case Folder::Modules:
        return QStringLiteral("Modules");
    }
    return {};
}

QString PluginHost::folderPath(Folder folder) const
{
    return m_engine.dataPath(folderName(folder));
}

QString PluginHost::filterModuleFile()
{
    return QStringLiteral("Purifex") + kLibrarySuffix;
}

QString PluginHost::defaultGroups(const QString &file)
{
    return controlsTheBot(file) ? administratorsGroup() + u',' : kUsersGroup;
}

QString PluginHost::joinGroups(const QStringList &groups)
{
    QString joined;
    for (const QString &group : groups)
        joined += group + u',';
    return joined;
}

QStringList PluginHost::splitGroups(const QString &groups)
{
    return groups.split(u',', Qt::SkipEmptyParts);
}

// --- The lists -----------------------------------------------------------------------------------

std::optional<PluginRow> PluginHost::readRow(PluginLibrary &library, const QString &file) const
{
    if (!library.has("PluginName"))
        return std::nullopt;
    PluginRow row;
    row.file = file;
    row.name = library.info("PluginName");
    row.version = library.info("PluginVersion");
    row.state = compatible(library.info("PluginCore")) ? PluginState::Enabled : PluginState::Incompatible;
    row.author = library.info("PluginAuthor");
    row.description = library.info("PluginDiscreption");
    row.command = library.info("PluginCmd");
    row.kind = library.info("PluginType");
    row.groups = defaultGroups(file);
    return row;
}

namespace {

QStringList libraryFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*") + kLibrarySuffix}, QDir::Files, QDir::Name);
}

} // namespace

void PluginHost::loadPlugins()
{
    try {
        m_plugins.clear();
        m_kindIndex.clear();
        const QString folder = folderPath(Folder::Plugins);
        QDir().mkpath(folder);
        const QStringList files = libraryFiles(folder);
        for (const QString &file : files)
            m_kindIndex.append(file + QStringLiteral("=") + QStringLiteral(MERVOK_KIND_REPLY));

        store::IniFile settings;
        settings.load(QDir(folder).filePath(settingsFileName()));
        const QStringList sections = settings.sections();
        for (const QString &file : files) {
            PluginLibrary library(QDir(folder).filePath(file));
            std::optional<PluginRow> row = library.load() ? readRow(library, file) : std::nullopt;
            if (!row) {
                // Shown in the log rather than a box: at start-up there is nobody to confirm it yet.
                m_engine.addEventLog(QStringLiteral("Плагин не найден: ") + file);
                continue;
            }
            if (sections.contains(file, Qt::CaseInsensitive)) {
                // An empty word would match every chat line.
                const QString command = settings.value(file, QStringLiteral("Cmd")).trimmed();
                if (!command.isEmpty())
                    row->command = command;
                row->groups = settings.value(file, QStringLiteral("Groups"), kUsersGroup);
            }
            m_plugins.append(*row);
            m_kindIndex.append(row->name + u'=' + row->kind);
        }
    } catch (...) {
        m_engine.addEventLog(QStringLiteral("Не удалось загрузить плагины"));
    }
    emit listsChanged();
}

void PluginHost::loadGames()
{
    try {
        m_games.clear();
        m_gameIndex.clear();
        const QString folder = folderPath(Folder::Games);
        QDir().mkpath(QDir(folder).filePath(QStringLiteral("Settings")));
        for (const QString &file : libraryFiles(folder)) {
            PluginLibrary library(QDir(folder).filePath(file));
            std::optional<PluginRow> row = library.load() ? readRow(library, file) : std::nullopt;
            if (!row) {
                m_engine.addEventLog(QStringLiteral("Плагин не найден: ") + file);
                continue;
            }
            m_gameIndex.append(file + QStringLiteral("=") + QStringLiteral(MERVOK_KIND_GAME));
            m_games.append(*row);
        }
    } catch (...) {
        m_engine.addEventLog(QStringLiteral("Не удалось загрузить список игр"));
    }
    emit listsChanged();
}

bool PluginHost::savePluginSettings()
{
    const QString path = QDir(folderPath(Folder::Plugins)).filePath(settingsFileName());
    store::IniFile settings;
    settings.load(path);
    for (const PluginRow &row : m_plugins) {
        settings.setValue(row.file, QStringLiteral("Cmd"), row.command);
        settings.setValue(row.file, QStringLiteral("Groups"), row.groups);
    }
    QDir().mkpath(folderPath(Folder::Plugins));
    return settings.save(path);
}

void PluginHost::shutdown(engine::Engine &)
{
    savePluginSettings();
    // The games close their windows; then every library whose code no window still runs goes.
    const QString games = QDir(folderPath(Folder::Games)).absolutePath() + u'/';
    for (const auto &[path, library] : m_loaded) {
        if (!path.startsWith(games))
            continue;
        if (const auto finish = library->resolve<MervokFinishPluginFunction>("FinishPlugin"))
            PluginCall::run(library->fileName(), "FinishPlugin", [&] { finish(); });
    }
    m_loaded.clear();
}

std::shared_ptr<PluginLibrary> PluginHost::library(Folder folder, const QString &file)
{
    if (!isPlainFileName(file))
        return nullptr;
    const QString path = QDir(folderPath(folder)).absoluteFilePath(file);
    if (const auto it = m_loaded.find(path); it != m_loaded.end())
        return it->second;
    auto library = std::make_shared<PluginLibrary>(path);
    if (!library->load())
        return nullptr;
    m_loaded.emplace(path, library);
    return library;
}

// --- The console's operations --------------------------------------------------------------------

void PluginHost::setEnabled(Folder list, int row, bool on)
{
    QList<PluginRow> &r = rows(list);
    if (row < 0 || row >= r.size() || r[row].state == PluginState::Incompatible)
        return;
    r[row].state = on ? PluginState::Enabled : PluginState::Disabled;
    emit listsChanged();
}

void PluginHost::removeRow(Folder list, int row)
{
    QList<PluginRow> &r = rows(list);
    if (row < 0 || row >= r.size())
        return;
    const PluginRow removed = r.takeAt(row);
    if (list == Folder::Games) {
        // The library stays loaded: the running game and its window live in it.
        m_gameIndex.removeAt(row);
    } else {
        m_kindIndex.removeOne(removed.name + u'=' + removed.kind);
        const QString path = QDir(folderPath(list)).absoluteFilePath(removed.file);
        if (const auto it = m_loaded.find(path); it != m_loaded.end() && !it->second->keptLoaded())
            m_loaded.erase(it); // a call still running keeps its own reference
    }
    emit listsChanged();
}

bool PluginHost::deleteFile(Folder list, int row, QString *error)
{
    const QList<PluginRow> &r = rows(list);
    if (row < 0 || row >= r.size() || !isPlainFileName(r[row].file))
        return false;
    QFile file(QDir(folderPath(list)).filePath(r[row].file));
    // A loaded library keeps running from memory; the file is only gone from the disk.
    if (file.remove())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool PluginHost::setAccess(int row, const QString &command, const QStringList &groups)
{
    if (row < 0 || row >= m_plugins.size() || m_plugins[row].state == PluginState::Incompatible ||
        command.trimmed().isEmpty())
        return false;
    m_plugins[row].command = command.trimmed();
    m_plugins[row].groups = joinGroups(groups);
    emit listsChanged();
    return true;
}

PluginHost::SettingsResult PluginHost::showSettings(Folder list, int row)
{
    const QList<PluginRow> &r = rows(list);
    if (row < 0 || row >= r.size())
        return SettingsResult::Failed;
    const std::shared_ptr<PluginLibrary> lib = library(list, r[row].file);
    if (!lib)
        return SettingsResult::Failed;
    const auto show = lib->resolve<MervokShowSettingsFormFunction>("ShowSettingsForm");
    if (!show)
        return SettingsResult::NoSettings;
    MervokSettingsWindow *window = nullptr;
    if (!PluginCall::run(lib->fileName(), "ShowSettingsForm", [&] { window = show(); }))
        return SettingsResult::Failed;
    if (!window)
        return SettingsResult::NoWindow;
    lib->keepLoaded();
    return SettingsResult::Shown;
}

// --- Command dispatch ----------------------------------------------------------------------------

void PluginHost::dispatch(quint32 uin, const QString &message)
{
    // A copy: a console action during a plug-in's wait may change the list.
    const QList<PluginRow> rowsNow = m_plugins;
    for (const PluginRow &row : rowsNow) {
        if (!row.enabled() || row.command.isEmpty() || row.command == QLatin1String(MERVOK_NO_COMMAND))
            continue;
        if (message.left(row.command.size()).toLower() != row.command.toLower())
            continue;
        const engine::Hooks &hooks = m_engine.hooks();
        if (m_engine.fileOptions().usePopCmdList && hooks.countCommandUse)
            hooks.countCommandUse(row.command, QStringLiteral("Команда плагина"));
        const QString parameter = message.mid(row.command.size() + 1);
        if (runPlugin(row, uin, message, parameter))
            return;
        // A failing row (reported) or a library that would not load: the next matching row.
    }
}

bool PluginHost::runPlugin(const PluginRow &row, quint32 uin, const QString &message, const QString &parameter)
{
    const std::shared_ptr<PluginLibrary> lib = library(Folder::Plugins, row.file);
    if (!lib)
        return false;
    const auto fail = [&](const QString &why) {
        reportFailure(row.file, uin, message, why);
        return false;
    };

    QString kind;
    const auto type = lib->resolve<MervokInfoFunction>("PluginType");
    QString why;
    if (type && !PluginCall::run(
                    row.file, "PluginType", [&] { kind = fromPluginText(type()); }, &why))
        return fail(why);

    if (kind == QLatin1String(MERVOK_KIND_FORM)) {
        if (const auto exec = lib->resolve<MervokPluginExecFunction>("PluginExec")) {
            if (!PluginCall::run(
                    row.file, "PluginExec", [&] { exec(reinterpret_cast<MervokMainWindow *>(m_mainWindow)); }, &why))
                return fail(why);
        }
        return true;
    }
    const bool reply = kind == QLatin1String(MERVOK_KIND_REPLY) || kind == QLatin1String(MERVOK_KIND_ADVANCEDCMD);
    const bool cmd = kind == QLatin1String(MERVOK_KIND_CMD);
    if (reply || cmd) {
        // Checked first, so a refused user leaves no parameter file behind either.
        if (!m_engine.users().inGroupList(uin, row.groups)) {
            m_engine.sendToUser(uin, kNotAllowed);
            return true;
        }
        if (cmd) {
            const QString dat = QDir(folderPath(Folder::Plugins))
                                    .filePath(QFileInfo(row.file).completeBaseName() + QStringLiteral(".dat"));
            QString error;
            if (!store::writeTextFileAtomic(dat, parameter + QStringLiteral("\r\n"), &error))
                return fail(error);
        }
        const auto text = lib->resolve<MervokPluginTextFunction>("PluginText");
        if (!text)
            return true;
        AnswerSlot slot;
        if (!PluginCall::run(
                row.file, "PluginText", [&] { text(slot.address()); }, &why))
            return fail(why);
        const std::optional<QString> answer = slot.take();
        if (!answer)
            return fail(QStringLiteral("the answer is not a string of the shared allocator"));
        m_engine.sendUserText(uin, *answer);
        return true;
    }
    if (kind == QLatin1String(MERVOK_KIND_2REPLY)) {
        const auto command = lib->resolve<MervokCommandFunction>("command");
        if (!command)
            return true;
        const QByteArray bytes = toPluginText(parameter);
        AnswerSlot slot;
        if (!PluginCall::run(
                row.file, "command", [&] { command(bytes.constData(), slot.address()); }, &why))
            return fail(why);
        const std::optional<QString> answer = slot.take();
        if (!answer)
            return fail(QStringLiteral("the answer is not a string of the shared allocator"));
        m_engine.sendToUser(uin, *answer);
        return true;
    }
    // MODULE, EXEC and kinds nobody knows: the command is taken and nothing is called.
    return true;
}

void PluginHost::reportFailure(const QString &file, quint32 uin, const QString &message, const QString &why)
{
    const QString head = QStringLiteral("Ошибка в плагине \"") + file + QStringLiteral("\". Запрос от ") +
                         QString::number(uin) + QStringLiteral(": ");
    // The user's text is shown as text: the formatted views must not turn it into links.
    const QString escaped = message.toHtmlEscaped();
    m_engine.addEventLog(u'[' + m_engine.clock().timeText() + QStringLiteral("] ") + head +
                         (m_engine.eventLog().htmlView() ? escaped : message));
    m_engine.addError(engine::errorKind::command, head + escaped);
    if (!why.isEmpty())
        qWarning("plug-in %s failed: %s", qPrintable(file), qPrintable(why));
}

// --- Games -----------------------------------------------------------------------------------------

QString PluginHost::playerInfo(quint32 uin)
{
    users::UserDirectory &users = m_engine.users();
    const QString name = users.formatUserName(uin);
    const users::UserInfo &info = m_engine.userInfo();
    const int points = info.exists && info.uin == uin ? info.points : 0;
    return name + u'|' + QString::number(points) + u'|' + users.sexOf(uin).left(1).toLower();
}

QString PluginHost::gameCall(const QString &file, GameAction action, const QString &message, quint32 uin, bool *failed)
{
    if (failed)
        *failed = false;
    const std::shared_ptr<PluginLibrary> lib = library(Folder::Games, file);
    if (!lib || !lib->has("InitPlugin"))
        return {};
    if (lib->info("PluginType") != QLatin1String(MERVOK_KIND_GAME))
        return kNotAGame;

    const auto fail = [&] {
        if (failed)
            *failed = true;
        return QString();
    };
    const auto init = [&] {
        const auto function = lib->resolve<MervokInitPluginFunction>("InitPlugin");
        auto *application = reinterpret_cast<MervokApplication *>(QCoreApplication::instance());
        return PluginCall::run(file, "InitPlugin", [&] { function(application); });
    };
    const auto run = [&]() -> QString {
        const auto function = lib->resolve<MervokRunGameFunction>("RunGame");
        if (!function)
            return {};
        const QByteArray text = toPluginText(message);
        const QByteArray info = toPluginText(playerInfo(uin));
        AnswerSlot slot;
        if (!PluginCall::run(file, "RunGame",
                             [&] { function(slot.address(), text.constData(), uin, info.constData()); }))
            return fail();
        const std::optional<QString> answer = slot.take();
        return answer ? *answer : fail();
    };

    switch (action) {
    case GameAction::Init:
        return init() ? QString() : fail();
    case GameAction::ShowForm: {
        const auto show = lib->resolve<MervokShowSettingsFormFunction>("ShowSettingsForm");
        if (!show)
            return kNoSettings;
        MervokSettingsWindow *window = nullptr;
        if (!PluginCall::run(file, "ShowSettingsForm", [&] { window = show(); }))
            return fail();
        if (window)
            lib->keepLoaded();
        return {};
    }
    case GameAction::Finish:
        if (const auto finish = lib->resolve<MervokFinishPluginFunction>("FinishPlugin")) {
            if (!PluginCall::run(file, "FinishPlugin", [&] { finish(); }))
                return fail();
        }
        return {};
    case GameAction::Execute:
        return run();
    case GameAction::InitExecute:
        return init() ? run() : fail();
    }
    return {};
}

void PluginHost::installSteps()
{
    if (auto *commands = m_engine.service<commands::CommandService>())
        commands->registry().add(commands::Command::BrowseGames,
                                 [this](engine::Engine &, const commands::CommandRequest &r) { browseGames(r.uin); });
    engine::StepMachine::addHandler(
        m_engine, engine::StepOwner::Games, QStringLiteral("games"),
        [this](quint32 uin, const QString &step, const QString &text) { return gameStep(uin, step, text); });
}

void PluginHost::browseGames(quint32 uin)
{
    if (!m_gamesEnabled)
        return;
    QStringList lines;
    for (int i = 0; i < m_games.size(); ++i) {
        if (m_games[i].enabled())
            lines.append(u'[' + QString::number(i + 1) + QStringLiteral("] ") + m_games[i].name);
    }
    if (lines.isEmpty()) {
        m_engine.sendToUser(uin, QStringLiteral("Доступных игр нет."));
        return;
    }
    lines.append(QStringLiteral("[0] Выйти"));
    m_engine.users().setStep(uin, kBrowseGamesStep);
    m_engine.sendToUser(uin, lines.join(u'\n'));
}

bool PluginHost::gameStep(quint32 uin, const QString &step, const QString &text)
{
    if (step == kBrowseGamesStep) {
        if (!m_gamesEnabled || m_gameIndex.isEmpty())
            return false;
        if (text == u"0") {
            m_engine.users().setStep(uin, engine::StepMachine::nil());
            return true;
        }
        const std::optional<int> number = engine::StepMenu::parseNumber(text);
        if (!number) {
            m_engine.sendToUser(uin, QStringLiteral("Выберите номер игры"));
        } else if (*number < 1 || *number > m_games.size()) {
            m_engine.sendToUser(uin, QStringLiteral("Игры с таким номером не существует"));
        } else if (!m_games[*number - 1].enabled()) {
            m_engine.sendToUser(uin, QStringLiteral("Данная игра недоступна."));
        } else {
            const QString file = m_games[*number - 1].file;
            m_engine.users().setStep(uin, kGameStepPrefix + file);
            m_engine.sendToUser(uin, gameCall(file, GameAction::InitExecute, QStringLiteral(MERVOK_GAME_START), uin));
        }
        return true;
    }
    if (!step.startsWith(kGameStepPrefix))
        return false;
    const QString file = step.mid(kGameStepPrefix.size());
    if (!m_gameIndex.contains(file + QStringLiteral("=") + QStringLiteral(MERVOK_KIND_GAME)))
        return false;
    if (text.compare(QStringLiteral("!выход"), Qt::CaseInsensitive) == 0) {
        m_engine.users().setStep(uin, engine::StepMachine::nil());
        return true;
    }
    // A failing move reaches nobody, and nothing of it is reported.
    try {
        bool failed = false;
        QString answer = gameCall(file, GameAction::InitExecute, text, uin, &failed);
        if (failed)
            return true;
        m_engine.delay(kGameWaitMs);
        answer.remove(u'$');
        const qsizetype bar = answer.indexOf(QLatin1Char(MERVOK_RECIPIENTS_END));
        if (bar < 0)
            return true;
        const QStringList recipients = answer.left(bar).split(QLatin1Char(MERVOK_RECIPIENT_END), Qt::SkipEmptyParts);
        const QString content = answer.mid(bar + 1);
        m_engine.delay(kGameWaitMs);
        for (const QString &recipient : recipients) {
            bool ok = false;
            const quint32 to = recipient.trimmed().toUInt(&ok);
            if (ok && to != 0)
                m_engine.sendToUser(to, content);
        }
    } catch (...) {
    }
    return true;
}

// --- The module call -------------------------------------------------------------------------------

std::optional<QString> PluginHost::moduleCall(const QString &file, const QString &text)
{
    const std::shared_ptr<PluginLibrary> lib = library(Folder::Modules, file);
    if (!lib || !lib->has("InitPlugin"))
        return std::nullopt;
    const auto execute = lib->resolve<MervokExecuteDllFunction>("ExecuteDLL");
    if (!execute)
        return std::nullopt;
    std::u16string in(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
    uint16_t *out = nullptr;
    if (!PluginCall::run(file, "ExecuteDLL", [&] { out = execute(reinterpret_cast<const uint16_t *>(in.c_str())); }))
        return std::nullopt;
    if (out == nullptr)
        return QString();
    // The allocator never makes an empty text (that is NULL): a length of 0 is a foreign block,
    // which is left alone rather than freed.
    const size_t length = mervok_text16_length(out);
    if (length == 0)
        return std::nullopt;
    QString result(reinterpret_cast<const QChar *>(out), qsizetype(length));
    mervok_text16_free(out);
    return result;
}

bool PluginHost::filterModuleExists() const
{
    return QFileInfo(QDir(folderPath(Folder::Modules)).filePath(filterModuleFile())).isFile();
}

QString PluginHost::runFilterModule(const QString &text)
{
    if (!filterModuleExists())
        return text;
    return moduleCall(filterModuleFile(), text).value_or(text);
}

} // namespace mervok::plugins

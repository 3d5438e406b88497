#include "bot/plugins/pluginhost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "bot/diagnostics/crashhandler.h"
#include "bot/engine/engine.h"
#include "bot/engine/message.h"
#include "bot/plugins/plugincall.h"
#include "bot/plugins/pluginlibrary.h"
#include "bot/store/inifile.h"
#include "mervokplugin.h"

namespace mervok::plugins {

namespace {

#if defined(_WIN32)
const QString kLibrarySuffix = QStringLiteral(".dll");
#else
const QString kLibrarySuffix = QStringLiteral(".so");
#endif

const QString kUsersGroup = QStringLiteral("Пользователи");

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

PluginHost::PluginHost(engine::Engine &engine, commands::CommandService *commands, QObject *parent)
    : QObject(parent), m_engine(engine), m_commands(commands)
{
    // A plug-in that crashes the bot is named in errors.log whether or not debug mode is on, so the
    // crash handler is there from the first call on (installing it writes nothing by itself).
    if (!diagnostics::CrashHandler::isInstalled())
        diagnostics::CrashHandler::install(engine.dataDir());
    engine.addStartupWork(70, [this] { loadPlugins(); });
    engine.addStartupWork(80, [this] { loadGames(); });

    engine.addStageHandler(engine::Stage::PluginCommand, 0, QStringLiteral("plug-in commands"),
                           [this](engine::Message &m) {
                               dispatch(m.uin, m.text);
                               return false; // processing goes on whatever the plug-in did
                           });
    engine::Hooks &hooks = engine.hooks();
    hooks.pluginsLoaded.set(name(), [this] { return anyPluginLoaded(); });
    hooks.filterModuleExists.set(name(), [this] { return filterModuleExists(); });
    hooks.runFilterModule.set(name(), [this](const QString &text) { return runFilterModule(text); });
    installSteps();
}

PluginHost::~PluginHost() = default;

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

} // namespace mervok::plugins

#include "bot/commands/commandservice.h"

#include "bot/commands/fieldeditcommands.h"
#include "bot/engine/engine.h"
#include "bot/engine/configfile.h"
#include "bot/engine/statistics.h"
#include "bot/store/settingsini.h"
#include "bot/store/profiles.h"
#include "bot/store/schema.h"

namespace mervok::commands {

CommandService::CommandService(engine::Engine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
    using engine::Stage;
    engine.addStageHandler(Stage::Command, 0, QStringLiteral("commands"),
                           [this](engine::Message &m) { return recognizeCommand(m.text, m.uin); });
    engine.addStageHandler(Stage::FieldEdit, 0, QStringLiteral("field edit commands"),
                           [this](engine::Message &m) { return runFieldEditCommand(m.uin, m.text); });
    engine::Hooks &hooks = engine.hooks();
    hooks.matchCommandWord = [this](const QString &words, const QString &text) {
        return matcher().matchCommandWord(words, text);
    };
    hooks.countCommandUse = [this](const QString &words, const QString &description) {
        countCommandUse(words, description);
    };
}

void CommandService::start(engine::Engine &engine)
{
    // The engine's one copy of Settings.ini: what the window changes there and what this service
    // changes reach the same file.
    engine::ConfigFile &config = engine.configFile();
    m_saveUseList = config.settings().boolValue(store::ini::Settings::SavePopCmdList);
    connect(&config, &engine::ConfigFile::aboutToSave, this,
            [this, &config] { config.settings().setBoolValue(store::ini::Settings::SavePopCmdList, m_saveUseList); });
    // "Обнулить статистику" empties the command-use list with the counters.
    connect(&engine.statistics(), &engine::Statistics::statisticsReset, &m_useList, &CommandUseList::clear);
    m_useList.clear();
    if (m_saveUseList)
        m_useList.load(engine.dataPath(CommandUseList::relativePath()));
}

void CommandService::shutdown(engine::Engine &engine)
{
    QString error;
    if (!m_useList.save(engine.dataPath(CommandUseList::relativePath()), !m_saveUseList, &error))
        engine.addError(engine::errorKind::command, QStringLiteral("Не удалось сохранить список команд: ") + error);
}

CommandMatcher CommandService::matcher() const
{
    return CommandMatcher(m_separator, m_engine.consoleOptions().commandCaseSensitive);
}

const CommandIndex &CommandService::currentIndex()
{
    // The words are read from the active row for every message, so that an edit on the page of
    // commands or a change of profile counts at once; the index is rebuilt only when they differ.
    QStringList cells;
    cells.reserve(CommandTable::kColumnCount);
    static const bool namesChecked = [] {
        // Each command's column once against the declared Commands table: a typo fails loudly.
        for (const CommandInfo &info : CommandTable::all()) {
            if (info.access != CommandAccess::NotCommand)
                store::Schema::column(store::TableId::Commands, info.column);
        }
        return true;
    }();
    Q_UNUSED(namesChecked);
    const store::Row &commands = m_engine.profiles().row(store::TableId::Commands);
    for (const CommandInfo &info : CommandTable::all())
        cells.append(commands && info.access != CommandAccess::NotCommand
                         ? commands.text(store::Field::named(info.column))
                         : QString());
    const CommandMatcher now = matcher();
    if (cells != m_index.cells() || now.separator() != m_index.matcher().separator()
        || now.caseSensitive() != m_index.matcher().caseSensitive())
        m_index = CommandIndex(cells, now);
    return m_index;
}

bool CommandService::recognizeCommand(const QString &text, quint32 uin)
{
    const auto found = currentIndex().recognize(CommandMatcher::withoutLineBreaks(text));
    if (!found)
        return false;
    // Copied: a handler may change the words and so rebuild the index.
    const QString words = m_index.cells().at(found->number);
    executeCommand(found->number, uin, found->parameter);
    countCommandUse(words, CommandTable::byNumber(found->number)->description);
    return true;
}

void CommandService::executeCommand(int number, quint32 uin, const QString &parameter)
{
    const CommandInfo *info = CommandTable::byNumber(number);
    if (!info || info->access == CommandAccess::NotCommand || !info->hasAction)
        return;
    if (info->access == CommandAccess::InChat && !m_engine.users().isInChat(uin))
        return; // the second tier is silent for users outside the chat
    const CommandRegistration *registration = m_registry.find(number);
    const bool checkSwitch = !registration || registration->checkSwitch;
    const bool checkRight = !registration || registration->checkRight;
    if (checkSwitch && !info->enableSwitch.isEmpty()
        && !m_engine.profileBool(store::Schema::column(store::TableId::Settings, info->enableSwitch))) {
        warnCommandNotAvailable(uin);
        return;
    }
    if (checkRight && !info->right.isEmpty() && !hasRight(uin, info->right)) {
        const QString refusal = registration && !registration->refusalText.isEmpty() ? registration->refusalText
                                                                                     : CommandRegistry::commonRefusalText();
        m_engine.sendToUser(uin, refusal);
        return;
    }
    if (registration)
        registration->handler(m_engine, {number, uin, parameter});
}

void CommandService::warnCommandNotAvailable(quint32 uin)
{
    if (m_engine.profileBool(store::Settings::SendWarnCmdNA))
        m_engine.sendToUser(uin, m_engine.profileText(store::Settings::sCmdNA));
}

bool CommandService::hasRight(quint32 uin, const QString &right)
{
    const store::Column column = store::Schema::column(store::TableId::Users, right);
    if (!column.isValid())
        return false;
    const store::Row row = m_engine.users().row(uin, {column});
    return row && row.boolean(column);
}

void CommandService::countCommandUse(const QString &words, const QString &description)
{
    if (m_engine.fileOptions().usePopCmdList)
        m_useList.countCommandUse(words, description);
}

bool CommandService::runFieldEditCommand(quint32 uin, const QString &text)
{
    if (text.isEmpty())
        return false;
    const auto commands = FieldEditCommands::load(m_engine.dataPath(FieldEditCommands::relativePath()));
    users::UserDirectory &users = m_engine.users();
    if (!commands || !users.exists(uin))
        return false;

    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString word = blank < 0 ? QString() : text.left(blank);
    const QString value = blank < 0 ? text : text.mid(blank + 1);
    const FieldEditLookup found = commands->find(word);
    if (found.status == FieldEditLookup::NotFound)
        return false;
    if (found.status == FieldEditLookup::NotAvailable) {
        m_engine.sendToUser(uin, notAvailableText());
        return true;
    }

    // Only a column of the Users table can be written; its type decides the value.
    std::optional<QVariant> converted;
    QString column;
    for (const store::ColumnInfo &info : users.rows().columns()) {
        if (info.name.compare(found.column, Qt::CaseInsensitive) == 0) {
            column = info.name;
            converted = FieldEditCommands::convertFieldValue(info.type, value);
            break;
        }
    }
    if (!converted) {
        m_engine.sendToUser(uin, fieldWrongFormatText());
        return false;
    }
    const bool saved = users.update(uin, {{store::Field::named(column), *converted}});
    m_engine.sendToUser(uin, saved ? fieldSavedText() : fieldNotSavedText());
    if (saved)
        users.loadCurrentUser(uin, m_engine.userInfo());
    return true;
}

} // namespace mervok::commands

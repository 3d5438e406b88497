#include "bot/usercommands/usercommandservice.h"

#include <limits>
#include <optional>

#include <QFileInfo>

#include "bot/commands/commandservice.h"
#include "bot/commands/commandtable.h"
#include "bot/engine/clock.h"
#include "bot/engine/configfile.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/engine/statistics.h"
#include "bot/engine/stepmachine.h"
#include "bot/prices/prices.h"
#include "bot/rooms/roomservice.h"
#include "bot/store/listfiles.h"
#include "bot/store/listviewfile.h"
#include "bot/store/rows.h"
#include "bot/store/schema.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"
#include "bot/store/textfile.h"
#include "bot/usercommands/answers.h"
#include "bot/usercommands/usercard.h"

namespace mervok::usercommands {

using namespace answers;
using store::Settings;
using store::Users;
namespace ini = store::ini;

namespace {

const QString kNoRights = QStringLiteral("У Вас нет прав для выполнения этого действия");
const QString kUserNotFound = QStringLiteral("Пользователь не найден");
const QString kComplaintsFile = QStringLiteral("Compliants.dat");
// The points column holds a 32-bit number: no balance may pass it.
constexpr qint64 kMaxPoints = std::numeric_limits<qint32>::max();

// The part before the first blank, and the rest after it.
std::pair<QString, QString> splitAtBlank(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return {text, QString()};
    return {text.left(blank), text.mid(blank + 1)};
}

} // namespace

UserCommandService::UserCommandService(engine::Engine &engine, commands::CommandService *commands,
                                       rooms::RoomService *rooms)
    : m_engine(engine)
    , m_commands(commands)
    , m_rooms(rooms)
    , m_editor(engine, m_options)
    , m_search(engine, m_options)
{
    installHandlers();
}

void UserCommandService::start(engine::Engine &engine)
{
    engine::ConfigFile &config = engine.configFile();
    loadSettings(config.settings());
    connect(&config, &engine::ConfigFile::aboutToSave, this, [this, &config] { saveSettings(config.settings()); });

    // The complaints list: the stamp, then the sender's UIN and the text.
    const store::ListViewFile format(2, false);
    engine.listFiles().addShared(
        kComplaintsFile,
        [this, format](const QString &path) {
            const auto rows = format.read(path);
            if (!rows)
                return false;
            m_complaints.clear();
            for (const store::ListViewFile::Row &row : *rows)
                m_complaints.append({row.cells.value(0), row.cells.value(1).toUInt(), row.cells.value(2)});
            return true;
        },
        [this, format](const QString &path) {
            QList<store::ListViewFile::Row> rows;
            for (const Complaint &c : m_complaints)
                rows.append({{c.stamp, QString::number(c.uin), c.text}, true});
            return format.write(path, rows);
        });
    // The start-up has read the other list files already.
    engine.listFiles().loadFile(kComplaintsFile);
}

void UserCommandService::shutdown(engine::Engine &engine)
{
    saveSettings(engine.configFile().settings());
}

void UserCommandService::loadSettings(const store::SettingsIni &s)
{
    m_options.stepEditing = s.boolValue(ini::Settings::UseStepEditUserInfo);
    m_options.nickHistory = s.boolValue(ini::Commands::AVNickHistory);
}

void UserCommandService::saveSettings(store::SettingsIni &s) const
{
    s.setBoolValue(ini::Settings::UseStepEditUserInfo, m_options.stepEditing);
    s.setBoolValue(ini::Commands::AVNickHistory, m_options.nickHistory);
}

void UserCommandService::installHandlers()
{
    using engine::StepMachine;
    using engine::StepOwner;
    const QString owner = name();
    m_engine.hooks().expandUserCard.set(owner, [this](quint32 uin, const QString &text) {
        return expandUserCard(uin, uin, text);
    });
    auto step = [this](bool (UserCommandService::*fn)(quint32, const QString &, const QString &)) {
        return [this, fn](quint32 uin, const QString &s, const QString &text) { return (this->*fn)(uin, s, text); };
    };
    StepMachine::addHandler(m_engine, StepOwner::ProfileDeletion, owner, step(&UserCommandService::deletionStep));
    StepMachine::addHandler(m_engine, StepOwner::ProfileEditing, owner, [this](quint32 uin, const QString &s, const QString &text) { return m_editor.editStep(uin, s, text); });
    StepMachine::addHandler(m_engine, StepOwner::UserCard, owner, step(&UserCommandService::cardStep));
    StepMachine::addHandler(m_engine, StepOwner::UserSearch, owner, [this](quint32 uin, const QString &s, const QString &text) { return m_search.step(uin, s, text); });

    if (!m_commands)
        return;
    using commands::Command;
    using commands::CommandRegistration;
    using commands::CommandRequest;
    commands::CommandRegistry &r = m_commands->registry();
    auto plain = [](auto fn) { return [fn](engine::Engine &, const CommandRequest &q) { fn(q); }; };
    r.add(Command::BotInfo, plain([this](const CommandRequest &q) { botInfo(q.uin); }));
    r.add(Command::Profile, plain([this](const CommandRequest &q) { profile(q.uin, q.parameter); }));
    r.add(Command::EditUserInfo, plain([this](const CommandRequest &q) { editUserInfo(q.uin, q.parameter.trimmed()); }));
    r.add(Command::OnlineCount, plain([this](const CommandRequest &q) { onlineCount(q.uin); }));
    r.add(Command::UserProfile, plain([this](const CommandRequest &q) { userProfile(q.uin, q.parameter.trimmed()); }));
    r.add(Command::RenameNick, plain([this](const CommandRequest &q) { renameNick(q.uin, q.parameter.trimmed()); }));
    r.add(Command::Rules, plain([this](const CommandRequest &q) { rules(q.uin); }));
    r.add(Command::SendPoints, plain([this](const CommandRequest &q) { sendPoints(q.uin, q.parameter.trimmed()); }));
    r.add(Command::AddCompliant, plain([this](const CommandRequest &q) { addComplaint(q.uin, q.parameter.trimmed()); }));
    r.add(Command::InvitePeoples, plain([this](const CommandRequest &q) { invitePeople(q.uin, q.parameter.trimmed()); }));
    r.add(Command::ShowNickHistory, plain([this](const CommandRequest &q) { showNickHistory(q.uin, q.parameter.trimmed()); }));
    r.add(Command::FindUsers, plain([this](const CommandRequest &q) { findUsers(q.uin, q.parameter.trimmed()); }));
    // Its own switch answers before the right is looked at.
    CommandRegistration deletion;
    deletion.handler = [this](engine::Engine &, const CommandRequest &q) { deleteFromUsers(q.uin); };
    deletion.checkRight = false;
    r.add(Command::DelFromUsers, deletion);
    r.add(Command::ShowTopActiveUsers, plain([this](const CommandRequest &q) { showTopActiveUsers(q.uin); }));
    r.add(Command::ShowAdmins, plain([this](const CommandRequest &q) { showAdmins(q.uin); }));
    r.add(Command::ShowOnlineUserList, plain([this](const CommandRequest &q) { showOnlineUserList(q.uin); }));
    const std::pair<Command, const store::Column *> columns[] = {
        {Command::EditUserName, &Users::username}, {Command::EditUserSurname, &Users::usersurname},
        {Command::EditUserSex, &Users::Sex},       {Command::EditUserCity, &Users::City},
        {Command::EditUserSite, &Users::url},      {Command::EditUserAge, &Users::age},
        {Command::EditUserAdditional, &Users::Additional}, {Command::EditUserSymbols, &Users::canSymbolsOnNick}};
    for (const auto &[command, column] : columns) {
        const QString columnName = QString::fromLatin1(column->name);
        r.add(command, plain([this, columnName](const CommandRequest &q) { setUserColumn(columnName, q.uin, q.parameter); }));
    }
}

// --- Small helpers -----------------------------------------------------------------------------

void UserCommandService::send(quint32 uin, const QString &text)
{
    m_engine.sendToUser(uin, text);
}

bool UserCommandService::userNumber(const QString &text, int *id)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) {
        // Not a user number: the command is abandoned, and the failure recorded as the pipeline does.
        m_engine.addError(engine::errorKind::processing, QStringLiteral("Ошибка в команде \"") + text + u'"');
        return false;
    }
    *id = v;
    return true;
}

bool UserCommandService::hasRight(quint32 uin, const store::Column &right)
{
    const store::Row row = m_engine.users().row(uin, {right});
    return row && row.boolean(right);
}

QString UserCommandService::advertLine() const
{
    return m_engine.currentAdvert();
}

QString UserCommandService::changeNick(quint32 uin, const QString &nick, bool announce, quint32 moderator,
                                       bool fromMenu)
{
    return m_editor.changeNick(uin, nick, announce, moderator, fromMenu);
}

QString UserCommandService::editMenuText()
{
    return m_editor.editMenuText();
}

void UserCommandService::editUserInfo(quint32 uin, const QString &parameter)
{
    m_editor.editUserInfo(uin, parameter);
}

void UserCommandService::startSearch(quint32 uin, const QString &text)
{
    m_search.start(uin, text);
}

QString UserCommandService::expandUserCard(quint32 viewer, quint32 target, const QString &text)
{
    return UserCard::expand(m_engine, viewer, target, text);
}

QString UserCommandService::botInfoTemplate() const
{
    const QString path = m_engine.dataPath(QStringLiteral("Resources/BotInfo.txt"));
    if (!QFileInfo::exists(path))
        return QStringLiteral("%chatname%\nОписание: %chatdisc%");
    return store::readTextFile(path).value_or(QString());
}

QString UserCommandService::rulesText() const
{
    const QString path = m_engine.dataPath(QStringLiteral("Resources/Rules.txt"));
    if (!QFileInfo::exists(path))
        return QStringLiteral("Заполните это поле правилами своего чата.");
    return store::readTextFile(path).value_or(QString());
}

// --- Information -------------------------------------------------------------------------------

void UserCommandService::botInfo(quint32 uin)
{
    auto countOf = [this](store::TableId table) {
        return m_engine.isOpen(table) ? QString::number(m_engine.rows(table).count()) : QStringLiteral("0");
    };
    QString text = botInfoTemplate();
    text.replace(QStringLiteral("%chatname%"), m_engine.profileText(Settings::BotName));
    text.replace(QStringLiteral("%chatdisc%"), m_engine.profileText(Settings::BotDiscreption));
    text.replace(QStringLiteral("%admuin%"), m_engine.profileText(Settings::AdminUIN));
    text.replace(QStringLiteral("%users%"), countOf(store::TableId::Users));
    text.replace(QStringLiteral("%rooms%"), countOf(store::TableId::Rooms));
    text.replace(QStringLiteral("%jokes%"), countOf(store::TableId::Jokes));
    text.replace(QStringLiteral("%polls%"),
                 QString::number(m_engine.hooks().pollCount ? m_engine.hooks().pollCount() : 0));
    text.replace(QStringLiteral("%onlinetime%"), m_engine.statistics().uptimeText());
    text += u'\n';
    if (!advertLine().isEmpty())
        text += advertLine() + u'\n';
    text += QStringLiteral("Работает на Mervok");
    send(uin, text);
}

void UserCommandService::rules(quint32 uin)
{
    const QString text = rulesText();
    if (text.isEmpty())
        send(uin, QStringLiteral("Правила чата отсутствуют."));
    else
        send(uin, text + u'\n' + advertLine() + u'\n');
}

void UserCommandService::onlineCount(quint32 uin)
{
    const QString list = m_rooms ? m_rooms->buildRoomUserList(m_engine.users().roomOf(uin)) : QString();
    if (list.isEmpty())
        send(uin, QStringLiteral("В комнате никого нет"));
    else
        send(uin, m_engine.profileText(Settings::sHeaderOnlineList) + u'\n' + list);
}

// --- The cards ---------------------------------------------------------------------------------

void UserCommandService::profile(quint32 uin, const QString &parameter)
{
    if (!parameter.trimmed().isEmpty())
        return;
    const QString word = m_engine.commandWord(store::Commands::edituserinfo);
    QString hint = QStringLiteral("______________\nДля изменения анкеты отправьте ") + word;
    if (!m_options.stepEditing)
        hint += QStringLiteral(" Город*возраст*пол*Информация о себе\nПример: ") + word
                + QStringLiteral(" Москва*20*м*Я меломан :)");
    m_engine.sendUserText(uin, m_engine.profileText(Settings::CustomAnketa) + hint + advertLine());
}

void UserCommandService::userProfile(quint32 uin, const QString &parameter)
{
    bool ok = false;
    const int id = parameter.toInt(&ok);
    if (!ok) {
        send(uin, QStringLiteral("Необходимо указать ID пользователя"));
        return;
    }
    const quint32 target = m_engine.users().uinOfId(id);
    if (!target || !m_engine.users().exists(target)) {
        m_engine.sendConfiguredText(m_engine.profileText(Settings::sUserNoFound), uin);
        return;
    }
    QString actions;
    if (m_options.userCardActions)
        actions = QStringLiteral("\n\n[1] Написать сообщение. [2] Передать поинты. [3] Добавить в черный список.");
    if (m_options.moderatorCardActions) {
        actions += u'\n';
        if (hasRight(uin, Users::canBan))
            actions += m_engine.hooks().temporaryBan(target) ? QStringLiteral("[-1] Разбанить. ") : QStringLiteral("[-1] Забанить. ");
        if (hasRight(uin, Users::canKick))
            actions += QStringLiteral("[-2] Кикнуть. ");
        actions += QStringLiteral(" [-3] Добавить поинты. [-4] Добавить в черный список чата");
    }
    const QString card = m_engine.profileText(Settings::CustomOwnerAnketa) + actions + QStringLiteral("\n\n") + advertLine();
    try {
        send(uin, expandUserCard(uin, target, card));
    } catch (...) {
        m_engine.addError(engine::errorKind::command,
                          QStringLiteral("Ошибка в команде (") + QString::number(uin) + u'/' + card + u')');
        return;
    }
    m_engine.users().setStep(uin, QStringLiteral("viewuser") + QString::number(target));
}

bool UserCommandService::cardStep(quint32 uin, const QString &step, const QString &text)
{
    if (const auto target = stepNumber(step, QStringLiteral("viewuser"))) {
        bool taken = true;
        cardAction(uin, quint32(*target), text.trimmed(), &taken);
        return taken;
    }
    // The text of a private message begun from a card or from the reply menu of one received.
    if (const auto target = stepNumber(step, QStringLiteral("pm"))) {
        if (text.trimmed().isEmpty()) {
            send(uin, QStringLiteral("Сообщение не должно быть пустым."));
            return true;
        }
        m_engine.users().setStep(uin, kNil);
        if (m_engine.hooks().sendPrivateMessage)
            send(uin, m_engine.hooks().sendPrivateMessage(quint32(*target), uin, text));
        return true;
    }
    if (const auto target = stepNumber(step, QStringLiteral("sendpoints"))) {
        const auto amount = wholeNumber(text);
        if (!amount || *amount <= 0) {
            send(uin, QStringLiteral("Вы не указали какое кол-во поинтов добавить пользователю."));
            return true;
        }
        m_engine.users().setStep(uin, kNil);
        send(uin, transferPoints(quint32(*target), *amount, uin, false));
        return true;
    }
    return false;
}

void UserCommandService::cardAction(quint32 uin, quint32 target, const QString &answer, bool *taken)
{
    users::UserDirectory &users = m_engine.users();
    engine::Hooks &hooks = m_engine.hooks();
    const QString targetText = QString::number(target);
    auto refuseWithout = [&](bool allowed) {
        if (!allowed)
            send(uin, kNoRights);
        return !allowed;
    };
    if (answer == u"1") {
        users.setStep(uin, QStringLiteral("pm") + targetText);
        send(uin, QStringLiteral("Введите текст сообщения"));
    } else if (answer == u"2") {
        users.setStep(uin, QStringLiteral("sendpoints") + targetText);
        send(uin, QStringLiteral("Укажите кол-во поинтов"));
    } else if (answer == u"3") {
        users.setStep(uin, kNil);
        if (hooks.addPersonalBlackList)
            send(uin, hooks.addPersonalBlackList(uin, target));
    } else if (answer == u"-1") {
        if (refuseWithout(hasRight(uin, Users::canBan)))
            return;
        if (hooks.temporaryBan(target)) {
            users.setStep(uin, kNil);
            if (hooks.liftTemporaryBan)
                send(uin, hooks.liftTemporaryBan(uin, target));
        } else {
            if (hooks.openTemporaryBan)
                hooks.openTemporaryBan(uin, target);
            users.setStep(uin, QStringLiteral("banuser1") + targetText);
            send(uin, QStringLiteral("Укажите причину"));
        }
    } else if (answer == u"-2") {
        users.setStep(uin, kNil);
        if (hooks.kickUser)
            hooks.kickUser(uin, users.idOf(target));
    } else if (answer == u"-3") {
        const QString right = commands::CommandTable::of(commands::Command::AddPoints).right;
        const store::Column column = store::Schema::column(store::TableId::Users, right);
        if (refuseWithout(column.isValid() && hasRight(uin, column)))
            return;
        users.setStep(uin, QStringLiteral("addpoints") + targetText);
        send(uin, QStringLiteral("Сколько поинтов Вы хотите добавить пользователю?"));
    } else if (answer == u"-4") {
        if (refuseWithout(hasRight(uin, Users::canBan)))
            return;
        users.setStep(uin, kNil);
        QStringList lines = store::splitLines(m_engine.profileText(Settings::BlackList));
        if (!lines.contains(targetText)) {
            lines.append(targetText);
            m_engine.setProfileValue(Settings::BlackList, lines.join(QStringLiteral("\r\n")));
        }
        send(uin, QStringLiteral("Пользователь добавлен в черный список бота."));
    } else {
        // Not an action: the line goes on as an ordinary message.
        users.setStep(uin, kNil);
        *taken = false;
    }
}

// --- Points ------------------------------------------------------------------------------------

void UserCommandService::sendPoints(quint32 uin, const QString &parameter)
{
    const auto [idText, rest] = splitAtBlank(parameter);
    bool ok = false;
    const int id = idText.toInt(&ok);
    if (parameter.isEmpty() || !ok) {
        send(uin, QStringLiteral("Укажите ID и кол-во поинтов"));
        return;
    }
    const auto amount = wholeNumber(rest);
    if (!amount || *amount <= 0) {
        send(uin, QStringLiteral("Укажите кол-во поинтов"));
        return;
    }
    const quint32 target = m_engine.users().uinOfId(id);
    if (!target) {
        send(uin, kUserNotFound);
        return;
    }
    send(uin, transferPoints(target, *amount, uin, false));
}

QString UserCommandService::transferPoints(quint32 target, qint64 amount, quint32 sender, bool addOnly)
{
    users::UserDirectory &users = m_engine.users();
    const store::Row row = users.row(target, {Users::Nick, Users::ID, Users::points});
    if (!row)
        return kUserNotFound;
    store::Rows &rows = users.rows();
    if (amount <= 0 || amount > kMaxPoints)
        return QStringLiteral("Укажите кол-во поинтов");
    if (!addOnly) {
        if (!users.hasPoints(sender, amount))
            return QStringLiteral("Недостаточно поинтов.");
        if (!rows.moveBetween(users::UserDirectory::byUin(sender), users::UserDirectory::byUin(target), Users::points,
                              amount, 0, kMaxPoints)) {
            // The sender could pay, so the target's balance would have passed the column's limit
            // (or the sender's changed meanwhile): nothing moved.
            return users.hasPoints(sender, amount) ? QStringLiteral("Перевод невозможен: у получателя слишком много поинтов.")
                                                   : QStringLiteral("Недостаточно поинтов.");
        }
    } else if (!rows.addWithin(users::UserDirectory::byUin(target), Users::points, amount, std::numeric_limits<qint32>::min(),
                               kMaxPoints)) {
        return QStringLiteral("Перевод невозможен: у получателя слишком много поинтов.");
    }
    const QString verb = users.sexOf(sender) == kFemale ? QStringLiteral(" отправила Вам ") : QStringLiteral(" отправил Вам ");
    send(target, users.nickAndIdOf(sender) + verb + QString::number(amount) + QStringLiteral(" поинтов."));
    return QStringLiteral("Поинты пользователю ") + row.text(Users::Nick) + QStringLiteral(" [") + row.text(Users::ID)
           + QStringLiteral("] переведены.");
}

// --- Complaints and invitations ----------------------------------------------------------------

void UserCommandService::addComplaint(quint32 uin, const QString &parameter)
{
    if (parameter.isEmpty()) {
        send(uin, QStringLiteral("Вы не указали текст жалобы"));
        return;
    }
    const engine::Clock &clock = m_engine.clock();
    m_complaints.append({clock.dateText() + u' ' + clock.timeText(), uin, parameter});
    send(uin, QStringLiteral("Ваша жалоба сохранена"));
}

void UserCommandService::invitePeople(quint32 uin, const QString &parameter)
{
    if (!m_options.invitations) {
        send(uin, QStringLiteral("Отправка приглашений отключена."));
        return;
    }
    if (parameter.isEmpty()) {
        send(uin, QStringLiteral("Вы не указали UIN, на который будет выслано приглашение"));
        return;
    }
    bool ok = false;
    const quint32 invited = parameter.toUInt(&ok);
    // Only a UIN is sent to: anything else is not an address.
    if (!ok || invited == 0) {
        send(uin, QStringLiteral("Вы не указали UIN, на который будет выслано приглашение"));
        return;
    }
    if (m_engine.users().exists(invited)) {
        send(uin, QStringLiteral("Пользователь с таким UINом уже зарегистрирован в чате."));
        return;
    }
    const QString who = m_engine.users().nickAndIdOf(uin) + QStringLiteral(" (UIN: ") + QString::number(uin) + u')';
    QString text = m_options.invitationText;
    if (!text.isEmpty())
        text.replace(QStringLiteral("<user>"), who);
    else
        text = QStringLiteral("Пользователь ") + who + QStringLiteral(" приглашает Вас в этот чат. Для справки отправьте \"")
               + m_engine.commandWord(store::Commands::help) + u'"';
    send(invited, text);
    send(uin, QStringLiteral("Приглашение отправлено."));
    m_engine.addEventLog(QString::number(uin) + QStringLiteral(" выслал приглашение для ") + QString::number(invited));
    if (m_options.inviteToWhiteList && m_engine.hooks().addToWhiteList)
        m_engine.hooks().addToWhiteList(invited);
}

// --- Nicknames ---------------------------------------------------------------------------------

void UserCommandService::renameNick(quint32 uin, const QString &parameter)
{
    const qint64 price = prices::price(m_engine, prices::Price::ChangeNick);
    if (!m_engine.users().hasPoints(uin, price)) {
        send(uin, QStringLiteral("Недостаточно поинтов. Необходимо: ") + QString::number(price));
        return;
    }
    if (parameter.isEmpty()) {
        send(uin, QStringLiteral("Ник не должен быть пустым"));
        return;
    }
    const engine::ConsoleOptions &console = m_engine.consoleOptions();
    if (console.refuseDuplicateNicks && m_engine.users().nickTaken(parameter, console.duplicateNicksCaseSensitive)) {
        send(uin, QStringLiteral("Данный ник уже занят."));
        return;
    }
    const QString reply = changeNick(uin, parameter, true, 0, false);
    if (!reply.isEmpty())
        send(uin, reply);
}


void UserCommandService::showNickHistory(quint32 uin, const QString &parameter)
{
    if (!m_options.nickHistory) {
        send(uin, QStringLiteral("Просмотр истории ников недоступен."));
        return;
    }
    if (parameter.isEmpty()) {
        send(uin, QStringLiteral("Укажите ID пользователя"));
        return;
    }
    int id = 0;
    if (!userNumber(parameter, &id))
        return;
    const quint32 target = m_engine.users().uinOfId(id);
    if (!target) {
        send(uin, kUserNotFound);
        return;
    }
    const QString history = m_engine.users().row(target, {Users::nickhistory}).text(Users::nickhistory);
    if (history == kNil || history.isEmpty()) {
        send(uin, QStringLiteral("Пользователь никогда не изменял свой ник"));
        return;
    }
    send(uin, QStringLiteral("История ника пользователя ") + m_engine.users().nickAndIdOf(target) + QStringLiteral(":\n")
                  + history);
}

// --- Lists -------------------------------------------------------------------------------------

void UserCommandService::showTopActiveUsers(quint32 uin)
{
    if (!m_options.topActive) {
        send(uin, QStringLiteral("Список недоступен."));
        return;
    }
    if (!m_engine.users().exists(uin))
        return;
    store::Rows &rows = m_engine.users().rows();
    if (!rows.isOpen()) {
        send(uin, QStringLiteral("Не удалось получить список."));
        return;
    }
    const int n = std::min(m_options.topActiveMax, rows.count());
    QStringList lines{QStringLiteral("TOP активных пользователей:")};
    if (n > 0) {
        rows.forEach({{}, {Users::Nick, Users::ID, Users::MsgCount}, store::Field(Users::MsgCount), true, n},
                     [&lines](const store::Row &row) {
                         if (row.integer(Users::MsgCount) > 0)
                             lines << row.text(Users::Nick) + QStringLiteral(" [") + row.text(Users::ID)
                                          + QStringLiteral("] - ") + row.text(Users::MsgCount) + QStringLiteral(" сообщений");
                         return true;
                     });
    }
    send(uin, lines.join(u'\n'));
}

void UserCommandService::showAdmins(quint32 uin)
{
    if (!m_options.admins) {
        send(uin, QStringLiteral("Данная команда недоступна."));
        return;
    }
    if (!m_engine.users().exists(uin))
        return;
    store::Rows &rows = m_engine.users().rows();
    if (!rows.isOpen()) {
        send(uin, QStringLiteral("Ошибка."));
        return;
    }
    QStringList lines;
    if (!m_options.adminGroup.isEmpty()) {
        store::Selection selection;
        selection.where = store::Condition::equals(Users::Group, m_options.adminGroup);
        selection.columns = {Users::Nick, Users::ID};
        rows.forEach(selection,
                     [&lines](const store::Row &row) {
                         lines << row.text(Users::Nick) + QStringLiteral(" [") + row.text(Users::ID) + u']';
                         return true;
                     });
    }
    send(uin, lines.isEmpty() ? QStringLiteral("Список администраторов пуст.")
                              : QStringLiteral("Администраторы чата:\n") + lines.join(u'\n'));
}

void UserCommandService::showOnlineUserList(quint32 uin)
{
    if (!m_options.onlineUsers) {
        send(uin, QStringLiteral("Данная команда недоступна."));
        return;
    }
    if (!m_engine.users().exists(uin))
        return;
    QStringList lines;
    for (quint32 member : m_engine.onlineList().uins()) {
        const QString entry = m_engine.users().nickAndIdOf(member);
        if (!entry.isEmpty())
            lines << entry;
    }
    send(uin, lines.isEmpty() ? QStringLiteral("Список пользователей онлайн пуст.")
                              : QStringLiteral("Пользователи онлайн:\n") + lines.join(u'\n'));
}

// --- Profile deletion --------------------------------------------------------------------------

void UserCommandService::deleteFromUsers(quint32 uin)
{
    if (!m_options.deleteProfile) {
        send(uin, QStringLiteral("Удаление своих анкет запрещено."));
        return;
    }
    if (!hasRight(uin, Users::canDeleteFromChat)) {
        send(uin, kNoRights);
        return;
    }
    m_engine.users().setStep(uin, QStringLiteral("delprofile"));
    send(uin, QStringLiteral("Вы действительно хотите удалиться из этого чата? (да / нет)"));
}

bool UserCommandService::deletionStep(quint32 uin, const QString &step, const QString &text)
{
    if (step != u"delprofile")
        return false;
    const QString answer = text.trimmed().toLower();
    if (answer == u"да") {
        m_engine.users().deleteUser(uin);
        m_engine.onlineList().removeAll(uin);
        send(uin, QStringLiteral("Вы были удалены из чата."));
        m_engine.addEventLog(QString::number(uin) + QStringLiteral(" удалился из чата."));
    } else if (answer == u"нет") {
        m_engine.users().setStep(uin, kNil);
        send(uin, QStringLiteral("Спасибо, что передумали :)"));
    } else {
        send(uin, QStringLiteral("Отправьте \"да\" или \"нет\""));
    }
    return true;
}

// --- The data commands -------------------------------------------------------------------------

void UserCommandService::setUserColumn(const QString &columnName, quint32 sender, const QString &parameter)
{
    const qsizetype blank = parameter.indexOf(u' ');
    if (blank < 0)
        return;
    const QString idText = parameter.left(blank);
    const QString value = parameter.mid(blank + 1);
    const store::Column column = store::Schema::column(store::TableId::Users, columnName);
    auto failed = [&] {
        m_engine.addError(engine::errorKind::command,
                          QStringLiteral("Не удалось отредактировать пользователя (") + columnName + u')');
    };
    bool ok = false;
    const int id = idText.toInt(&ok);
    if (!ok || !column.isValid()) {
        failed();
        return;
    }
    users::UserDirectory &users = m_engine.users();
    const quint32 target = users.uinOfId(id);
    if (!target) {
        send(sender, QStringLiteral("Пользователь не найден."));
        return;
    }
    std::optional<QVariant> stored;
    if (column.type == store::ColumnType::YesNo) {
        if (value == u"да")
            stored = true;
        else if (value == u"нет")
            stored = false;
    } else if (columnName == u"Sex") {
        if (value == u"м")
            stored = kMale;
        else if (value == u"ж")
            stored = kFemale;
    } else if (column.type == store::ColumnType::Integer) {
        const auto number = wholeNumber(value);
        if (!number) {
            failed();
            return;
        }
        stored = *number;
    } else {
        stored = value;
    }
    if (stored && !users.update(target, {{column, *stored}})) {
        failed();
        return;
    }
    send(sender, QStringLiteral("Изменения сохранены."));
    m_engine.addEventLog(users.formatUserName(sender) + u'(' + QString::number(sender)
                         + QStringLiteral(") изменил данные пользователя ") + idText);
}







// --- User search -------------------------------------------------------------------------------

void UserCommandService::findUsers(quint32 uin, const QString &parameter)
{
    if (!m_options.search) {
        send(uin, QStringLiteral("Поиск пользователей недоступен"));
        return;
    }
    startSearch(uin, parameter);
}




} // namespace mervok::usercommands

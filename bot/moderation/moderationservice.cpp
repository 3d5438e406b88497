#include "bot/moderation/moderationservice.h"

#include <limits>
#include <stdexcept>

#include "bot/commands/commandservice.h"
#include "bot/engine/clock.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/engine/stepmachine.h"
#include "bot/engine/stepvalue.h"
#include "bot/icq/icqclient.h"
#include "bot/pools/poolmanager.h"
#include "bot/rooms/roomservice.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"

namespace mervok::moderation {

using commands::Command;
using commands::CommandRequest;
using store::Users;

namespace {

const QString kNil = QStringLiteral("nil");
const QString kBanReasonStep = QStringLiteral("banuser1");
const QString kBanDaysStep = QStringLiteral("banuser2");
const QString kAddPointsStep = QStringLiteral("addpoints");
// The points column is a 32-bit integer in every database the bot has written.
constexpr qint64 kMaxPoints = std::numeric_limits<qint32>::max();

// A user number, and the rest after the first blank. "hasRest" is false without a blank.
struct IdAndRest
{
    QString idText;
    QString rest;
    bool hasRest = false;
};

IdAndRest splitAtBlank(const QString &parameter)
{
    const qsizetype blank = parameter.indexOf(u' ');
    if (blank < 0)
        return {parameter, {}, false};
    return {parameter.left(blank), parameter.mid(blank + 1), true};
}

// A user number that is not a whole number abandons the command; the pipeline records it.
int userNumber(const QString &text)
{
    const std::optional<qint64> v = engine::StepValue::answerNumber(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        throw std::invalid_argument("the user number is not a whole number");
    return int(*v);
}

// The yes/no columns the user-data writer accepts.
bool isYesNoColumn(const store::Column &column)
{
    static const QStringList names = {"Ban",
                                      "asvip",
                                      "canBan",
                                      "canKick",
                                      "canNews",
                                      "canPrivateAccess",
                                      "canHideMode",
                                      "canEditUserInfo",
                                      "canChangeComands",
                                      "canEditBotInfo",
                                      "canChangeStatusICQ",
                                      "canCreateRoom",
                                      "canEditRoom",
                                      "canDeleteRoom",
                                      "canEditRules",
                                      "canSymbolsOnNick",
                                      "canNoADS",
                                      "Mute",
                                      "canAddJokes"};
    return names.contains(QLatin1String(column.name));
}

} // namespace

ModerationService::ModerationService(engine::Engine &engine, commands::CommandService *commands,
                                     rooms::RoomService *rooms, pools::PoolManager *pools)
    : m_engine(engine), m_commands(commands), m_rooms(rooms), m_pools(pools), m_lists(engine)
{
    m_lists.install();
    engine::Hooks &h = engine.hooks();
    const QString owner = QStringLiteral("moderation");
    h.kickUser.set(owner, [this](quint32 moderator, int userId) { kickUser(userId, moderator); });
    h.systemKick.set(owner, [this](quint32 uin) {
        if (const int id = m_engine.users().idOf(uin))
            kickUser(id, kSystem);
    });
    h.banUser.set(owner, [this](quint32 uin, int days, const QString &reason, const QString &issuer) {
        penaltyBan(uin, days, reason, issuer);
    });
    installSteps();
    installCommands();
}

ModerationService::~ModerationService() = default;

void ModerationService::send(quint32 uin, const QString &text)
{
    m_engine.sendToUser(uin, text);
}

void ModerationService::installCommands()
{
    if (!m_commands)
        return;
    commands::CommandRegistry &r = m_commands->registry();
    auto plain = [&r](Command c, auto fn) { r.add(c, commands::CommandHandler(fn)); };
    // The moderators' own refusal for the commands that users know by it.
    auto moderatorWorded = [&r](Command c, commands::CommandHandler fn) {
        commands::CommandRegistration reg;
        reg.handler = std::move(fn);
        reg.refusalText = noRightsModeratorText();
        r.add(c, reg);
    };
    moderatorWorded(Command::EditStatusIcq,
                    [this](engine::Engine &, const CommandRequest &q) { editStatus(q.uin, q.parameter); });
    moderatorWorded(Command::EditXStatusIcq,
                    [this](engine::Engine &, const CommandRequest &q) { editXStatus(q.uin, q.parameter); });
    moderatorWorded(Command::EditXStatusIcqText,
                    [this](engine::Engine &, const CommandRequest &q) { editXStatusText(q.uin, q.parameter); });
    plain(Command::AdmHelp,
          [this](engine::Engine &, const CommandRequest &q) { send(q.uin, QStringLiteral("Справка отсутствует")); });
    moderatorWorded(Command::Ban, [this](engine::Engine &, const CommandRequest &q) { banUser(q.uin, q.parameter); });
    moderatorWorded(Command::Unban,
                    [this](engine::Engine &, const CommandRequest &q) { unbanUser(q.uin, q.parameter); });
    moderatorWorded(Command::Mute,
                    [this](engine::Engine &, const CommandRequest &q) { toggleMute(q.uin, q.parameter); });
    {
        // The kick checks its right itself: the card action and the shop reach it without the dispatcher.
        commands::CommandRegistration kick;
        kick.handler = [this](engine::Engine &, const CommandRequest &q) {
            // The right before the user number: a refused sender learns nothing about the number.
            const store::Row own = m_engine.users().row(q.uin, {Users::canKick});
            if (!own || !own.boolean(Users::canKick)) {
                send(q.uin, noRightsModeratorText());
                return;
            }
            kickUser(userNumber(q.parameter), q.uin);
        };
        kick.checkRight = false;
        r.add(Command::Kick, kick);
    }
    plain(Command::RenameOtherNick,
          [this](engine::Engine &, const CommandRequest &q) { renameOtherNick(q.uin, q.parameter); });
    moderatorWorded(Command::SetRate,
                    [this](engine::Engine &, const CommandRequest &q) { setRate(q.uin, q.parameter); });
    plain(Command::BrowseSettings, [this](engine::Engine &, const CommandRequest &q) { browseSettings(q.uin); });
    plain(Command::AddPoints,
          [this](engine::Engine &, const CommandRequest &q) { addPointsCommand(q.uin, q.parameter); });
    plain(Command::InviteInRoom,
          [this](engine::Engine &, const CommandRequest &q) { inviteInRoom(q.uin, q.parameter); });
    plain(Command::EditRules, [this](engine::Engine &, const CommandRequest &q) { editRules(q.uin, q.parameter); });
    {
        // Its switch and its "only with a row" come before the right.
        commands::CommandRegistration watch;
        watch.handler = [this](engine::Engine &, const CommandRequest &q) { watchUser(q.uin, q.parameter); };
        watch.checkRight = false;
        r.add(Command::WatchUser, watch);
    }
    plain(Command::AdmEditGroupForUser,
          [this](engine::Engine &, const CommandRequest &q) { editGroupForUser(q.uin, q.parameter); });

    const std::pair<Command, store::Column> rights[] = {
        {Command::EditAccessBan, Users::canBan},
        {Command::EditAccessKick, Users::canKick},
        {Command::EditAccessEditUser, Users::canEditUserInfo},
        {Command::EditAccessPrivate, Users::canPrivateAccess},
        {Command::EditAccessStatusIcq, Users::canChangeStatusICQ},
        {Command::EditAccessNews, Users::canNews},
        {Command::EditAccessRoomCreate, Users::canCreateRoom},
        {Command::EditAccessRoomEdit, Users::canEditRoom},
        {Command::EditAccessRoomDelete, Users::canDeleteRoom},
        {Command::EditAccessJokeAdd, Users::canAddJokes},
    };
    for (const auto &[command, column] : rights) {
        const store::Column c = column;
        plain(command, [this, c](engine::Engine &, const CommandRequest &q) { setUserColumn(c, q.uin, q.parameter); });
    }
}

// --- ICQ status ---------------------------------------------------------------------------------

template <class Fn> void ModerationService::forServingAccounts(quint32 uin, Fn fn)
{
    // A default client (the test transport) serves everyone while the pools stay off the line.
    if (icq::IcqClient *only = m_engine.defaultClient()) {
        fn(*only);
        return;
    }
    const engine::Hooks &hooks = m_engine.hooks();
    if (icq::IcqClient *own = hooks.poolClient ? hooks.poolClient(uin) : nullptr) {
        fn(*own);
        return;
    }
    const QList<icq::IcqClient *> all = m_pools ? m_pools->clients() : QList<icq::IcqClient *>{};
    for (icq::IcqClient *client : all)
        fn(*client);
}

void ModerationService::editStatus(quint32 uin, const QString &parameter)
{
    const std::optional<qint64> code = engine::StepValue::answerNumber(parameter);
    if (!code || *code < 0 || *code > 0xFFFFFFFFll) {
        send(uin, QStringLiteral("Неверно задан статус."));
        return;
    }
    forServingAccounts(uin, [&](icq::IcqClient &c) { c.setStatus(quint32(*code)); });
    send(uin, QStringLiteral("Статус изменен на ") + parameter);
    m_engine.addEventLog(QString::number(uin) + QStringLiteral(" сменил статус на ") + parameter);
}

void ModerationService::editXStatus(quint32 uin, const QString &parameter)
{
    const std::optional<qint64> number = engine::StepValue::answerNumber(parameter);
    if (!number) {
        send(uin, QStringLiteral("Неверно задан X-статус."));
        return;
    }
    forServingAccounts(uin, [&](icq::IcqClient &c) { c.setXStatus(int(*number & 0xFF)); });
    send(uin, QStringLiteral("X-статус изменен на ") + parameter);
    m_engine.addEventLog(QString::number(uin) + QStringLiteral(" сменил X-статус на ") + parameter);
}

void ModerationService::editXStatusText(quint32 uin, const QString &parameter)
{
    if (parameter.isEmpty()) {
        send(uin, QStringLiteral("Текст статуса пуст, укажите его."));
        return;
    }
    forServingAccounts(uin, [&](icq::IcqClient &c) { c.setNewXStatus(0, parameter); });
    send(uin, QStringLiteral("Текст статуса изменен"));
    m_engine.addEventLog(QString::number(uin) + QStringLiteral(" сменил текст статуса на ") + parameter);
}

// --- Ban, unban, mute ---------------------------------------------------------------------------

void ModerationService::banUser(quint32 moderator, const QString &parameter)
{
    users::UserDirectory &users = m_engine.users();
    if (!users.isOpen()) {
        send(moderator, QStringLiteral("Пользователи не загружены"));
        return;
    }
    const IdAndRest p = splitAtBlank(parameter);
    const int id = userNumber(p.idText);
    // Without a reason nobody is banned: the moderator is told how to write it.
    if (!p.hasRest || p.rest.trimmed().isEmpty()) {
        send(moderator, QStringLiteral("Укажите ID пользователя, а затем причину бана"));
        return;
    }
    const quint32 uin = users.uinOfId(id);
    if (!uin) {
        send(moderator, userNotFoundText());
        return;
    }
    m_engine.addEventLog(QString::number(moderator) + QStringLiteral(" забанил ") + QString::number(id));
    users.update(uin, {{Users::Ban, true}, {Users::BanReason, p.rest}});
    send(moderator, QStringLiteral("Пользователь ") + users.nickOf(uin) + QStringLiteral(" забанен"));
}

void ModerationService::unbanUser(quint32 moderator, const QString &parameter)
{
    users::UserDirectory &users = m_engine.users();
    if (!users.isOpen()) {
        send(moderator, QStringLiteral("Пользователи не загружены"));
        return;
    }
    const int id = userNumber(parameter);
    const quint32 uin = users.uinOfId(id);
    if (!uin) {
        send(moderator, userNotFoundText());
        return;
    }
    m_engine.addEventLog(QString::number(moderator) + QStringLiteral(" разабанил ") + QString::number(id));
    users.update(uin, {{Users::Ban, false}});
    send(moderator, QStringLiteral("С пользователя ") + users.nickOf(uin) + QStringLiteral(" бан снят"));
}

void ModerationService::toggleMute(quint32 moderator, const QString &parameter)
{
    users::UserDirectory &users = m_engine.users();
    if (!users.isOpen()) {
        send(moderator, QStringLiteral("Пользователи не загружены"));
        return;
    }
    const int id = userNumber(parameter);
    const quint32 uin = users.uinOfId(id);
    if (!uin) {
        send(moderator, userNotFoundText());
        return;
    }
    const store::Row row = users.row(uin, {Users::Mute, Users::Nick});
    const QString nick = row.text(Users::Nick);
    if (row.boolean(Users::Mute)) {
        users.update(uin, {{Users::Mute, false}});
        send(moderator, QStringLiteral("Пользователь ") + nick + QStringLiteral(" теперь может отправлять сообщения"));
        m_engine.addEventLog(QString::number(moderator) + QStringLiteral(" разбанил (mute) ") + QString::number(id));
    } else {
        users.update(uin, {{Users::Mute, true}});
        send(moderator, QStringLiteral("Пользователь ") + nick + QStringLiteral(" не сможет отправлять сообщения"));
        m_engine.addEventLog(QString::number(moderator) + QStringLiteral(" забанил (mute) ") + QString::number(id));
    }
}

void ModerationService::penaltyBan(quint32 uin, int days, const QString &reason, const QString &issuer)
{
    if (days <= 0) {
        m_engine.users().update(
            uin, {{Users::Ban, true}, {Users::BanReason, reason.isEmpty() ? QStringLiteral("-") : reason}});
        return;
    }
    // A running entry takes the new end, reason and issuer; a new one is added.
    m_lists.addTempBan(uin, m_lists.endDateAfterDays(std::min(days, 100 * 366)), reason, issuer, false);
}

// --- Kick -----------------------------------------------------------------------------------------

void ModerationService::kickUser(int userId, qint64 sender)
{
    users::UserDirectory &users = m_engine.users();
    if (sender == kSystem) {
        const quint32 uin = users.uinOfId(userId);
        if (!uin)
            return;
        users.update(uin, {{Users::Room, 0}, {Users::OnlineTime, 0}});
        m_engine.onlineList().removeAll(uin);
        return;
    }
    const quint32 senderUin = sender > 0 ? quint32(sender) : 0;
    if (senderUin) {
        const store::Row own = users.row(senderUin, {Users::canKick});
        if (!own || !own.boolean(Users::canKick)) {
            send(senderUin, noRightsModeratorText());
            return;
        }
    }
    const quint32 uin = users.uinOfId(userId);
    if (!uin)
        return;
    const QString senderName =
        senderUin ? users.formatUserName(senderUin) : m_engine.profileText(store::Settings::AdminNick);
    const QString kickedName = users.formatUserName(uin);
    users.update(uin, {{Users::Room, 0}});
    send(uin, QStringLiteral("Вас кикнул модератор ") + senderName);
    if (senderUin)
        send(senderUin, QStringLiteral("Вы кикнули пользователя ") + kickedName);
    const QString notice = senderName + QStringLiteral(" кикнул пользователя ") + kickedName;
    m_engine.addEventLog(notice);
    m_engine.onlineList().removeAll(uin);
    if (m_engine.profileBool(store::Settings::SendAllKickUser)) {
        const QList<quint32> others = m_engine.onlineList();
        for (quint32 other : others) {
            if (other != senderUin)
                m_engine.delivery().sendChatLine(other, notice);
        }
    }
}

// --- Rename, rate ---------------------------------------------------------------------------------

void ModerationService::renameOtherNick(quint32 uin, const QString &parameter)
{
    const IdAndRest p = splitAtBlank(parameter);
    if (parameter.isEmpty() || !p.hasRest) {
        send(uin, QStringLiteral("Укажите ID пользователя, а затем новый ник"));
        return;
    }
    users::UserDirectory &users = m_engine.users();
    const int id = userNumber(p.idText);
    const quint32 target = users.uinOfId(id);
    if (!target) {
        send(uin, userNotFoundText());
        return;
    }
    const QString targetName = users.formatUserName(target);
    const QString notice = users.formatUserName(uin) + QStringLiteral(" изменил имя пользователю ") + targetName +
                           QStringLiteral(" на ") + p.rest;
    m_engine.addEventLog(notice);
    send(uin, QStringLiteral("Имя пользователя ") + targetName + QStringLiteral(" изменено на \"") + p.rest + u'"');
    users.update(target, {{Users::Nick, p.rest}});
    if (m_engine.profileBool(store::Settings::SendAllRenameUserNickByModer)) {
        const int room = users.roomOf(target);
        const QList<quint32> online = m_engine.onlineList();
        for (quint32 other : online) {
            if (other != uin && users.roomOf(other) == room)
                m_engine.delivery().sendChatLine(other, notice);
        }
    }
}

void ModerationService::setRate(quint32 uin, const QString &parameter)
{
    if (parameter.isEmpty()) {
        send(uin, QStringLiteral("Укажите ID пользователя, а затем новый рейтинг"));
        return;
    }
    const IdAndRest p = splitAtBlank(parameter);
    if (!p.hasRest) {
        send(uin, QStringLiteral("Не указан рейтинг"));
        return;
    }
    const int id = userNumber(p.idText);
    const std::optional<qint64> rate = engine::StepValue::answerNumber(p.rest);
    if (!rate || *rate < std::numeric_limits<qint32>::min() || *rate > std::numeric_limits<qint32>::max())
        throw std::invalid_argument("the rating is not a whole number");
    users::UserDirectory &users = m_engine.users();
    const quint32 target = users.uinOfId(id);
    if (!target) {
        send(uin, userNotFoundText());
        return;
    }
    m_engine.addEventLog(QString::number(uin) + QStringLiteral(" изменил рейтинг пользователю ") + QString::number(id) +
                         QStringLiteral(" на ") + QString::number(*rate));
    users.update(target, {{Users::Rate, *rate}});
    send(uin, QStringLiteral("Рейтинг изменен"));
}

// --- Settings menu, rules ---------------------------------------------------------------------

void ModerationService::browseSettings(quint32 uin)
{
    send(uin, QStringLiteral(
                  "Выберите раздел:\n[1] Основные настройки\n[2] Настройки ICQ\n[3] Сервисы\n[4] Прочее\n[0] Выход"));
    // No step handler reads it: the next messages are ordinary ones.
    m_engine.users().setStep(uin, QStringLiteral("browsesetcategories"));
}

void ModerationService::editRules(quint32 uin, const QString &parameter)
{
    if (parameter.trimmed().isEmpty()) {
        send(uin, QStringLiteral("Правила поведения в чате должны быть заполнены."));
        return;
    }
    QString error;
    if (!store::writeTextFileAtomic(m_engine.dataPath(QStringLiteral("Resources/Rules.txt")), parameter, &error)) {
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось записать файл Rules.txt"), error);
        return;
    }
    send(uin, QStringLiteral("Правила поведения в чате изменены."));
}

// --- Points -----------------------------------------------------------------------------------------

QString ModerationService::addPoints(quint32 targetUin, qint64 amount, quint32 sender)
{
    users::UserDirectory &users = m_engine.users();
    if (!users.exists(targetUin))
        return QStringLiteral("Пользователь не найден");
    if (!users.rows().addWithin(users::UserDirectory::byUin(targetUin), Users::points, amount, 0, kMaxPoints))
        throw std::runtime_error("the points would leave their range");
    const QString verb = users.sexOf(sender) == QStringLiteral("Женский") ? QStringLiteral(" отправила Вам ")
                                                                          : QStringLiteral(" отправил Вам ");
    send(targetUin, users.nickAndIdOf(sender) + verb + QString::number(amount) + QStringLiteral(" поинтов."));
    return QStringLiteral("Поинты пользователю ") + users.nickOf(targetUin) + QStringLiteral(" [") +
           QString::number(users.idOf(targetUin)) + QStringLiteral("] переведены.");
}

void ModerationService::addPointsCommand(quint32 uin, const QString &parameter)
{
    const IdAndRest p = splitAtBlank(parameter);
    const std::optional<qint64> id = engine::StepValue::answerNumber(p.idText);
    if (parameter.isEmpty() || !id) {
        send(uin, QStringLiteral("Укажите ID и кол-во поинтов"));
        return;
    }
    const std::optional<qint64> amount = engine::StepValue::answerNumber(p.rest);
    if (!p.hasRest || !amount || *amount <= 0) {
        send(uin, QStringLiteral("Укажите кол-во поинтов"));
        return;
    }
    try {
        const quint32 target = *id >= std::numeric_limits<int>::min() && *id <= std::numeric_limits<int>::max()
                                   ? m_engine.users().uinOfId(int(*id))
                                   : 0;
        send(uin, addPoints(target, *amount, uin));
    } catch (const std::exception &) {
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось добавить поинты"),
                          QString::number(uin));
    }
}

// --- Invite into one's room ------------------------------------------------------------------------

void ModerationService::inviteInRoom(quint32 uin, const QString &parameter)
{
    users::UserDirectory &users = m_engine.users();
    const int room = users.roomOf(uin);
    if (!m_engine.rows(store::TableId::Rooms).read({store::Rooms::ID, room}, {store::Rooms::ID})) {
        send(uin, QStringLiteral("Комната не найдена"));
        users.setStep(uin, kNil);
        return;
    }
    const int id = userNumber(parameter);
    if (!users.uinOfId(id)) {
        send(uin, userNotFoundText());
        return;
    }
    try {
        if (!m_rooms)
            throw std::runtime_error("no rooms");
        m_rooms->moveUserToRoom(uin, id, room);
    } catch (const std::exception &) {
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось переместить пользователя (") +
                                                          QString::number(uin) + QStringLiteral(") в комнату"));
    }
}

// --- Watch -----------------------------------------------------------------------------------------

void ModerationService::watchUser(quint32 uin, const QString &parameter)
{
    if (!m_engine.consoleOptions().watchUser) {
        send(uin, QStringLiteral("Данная команда недоступна."));
        return;
    }
    users::UserDirectory &users = m_engine.users();
    const store::Row own = users.row(uin, {Users::canWatchUsers});
    if (!own)
        return;
    if (!own.boolean(Users::canWatchUsers)) {
        send(uin, noRightsText());
        return;
    }
    try {
        const std::optional<qint64> number = engine::StepValue::answerNumber(parameter);
        if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
            send(uin, QStringLiteral("Укажите правильно ID пользователя."));
            return;
        }
        if (*number == 0) {
            m_engine.setWatch(0, 0);
            send(uin, QStringLiteral("Слежение прекращено."));
            return;
        }
        const int id = int(*number);
        const quint32 target = users.uinOfId(id);
        if (!target) {
            m_engine.setWatch(0, m_engine.watcherUin());
            send(uin, QStringLiteral("Пользователь с таким ID не найден."));
            return;
        }
        m_engine.setWatch(id, uin);
        // The first word of the cell: a cell of several words names the command by one of them.
        QString word = m_engine.commandWord(store::Commands::watchuser);
        if (m_commands) {
            const qsizetype sep = word.indexOf(m_commands->separator());
            if (sep > 0)
                word = word.left(sep);
        }
        send(uin, QStringLiteral("Слежение за пользователем ") + users.nickOf(target) + QStringLiteral(" [") +
                      QString::number(id) + QStringLiteral("] начато. Для отмены отправьте ") + word +
                      QStringLiteral(" 0"));
    } catch (const std::exception &) {
        send(uin, QStringLiteral("Ошибка."));
    }
}

// --- Group ------------------------------------------------------------------------------------------

void ModerationService::editGroupForUser(quint32 uin, const QString &parameter)
{
    const IdAndRest p = splitAtBlank(parameter);
    if (!p.hasRest) {
        send(uin,
             QStringLiteral("Неверно указаны параметры команды. Пример: !адмгруппа <id пользователя> <id группы>"));
        return;
    }
    try {
        users::UserDirectory &users = m_engine.users();
        const std::optional<qint64> id = engine::StepValue::answerNumber(p.idText);
        if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max()) {
            send(uin, QStringLiteral("Укажите верно ID пользователя"));
            return;
        }
        const quint32 target = users.uinOfId(int(*id));
        if (!target) {
            send(uin, QStringLiteral("Пользователь с таким ID не найден"));
            return;
        }
        const std::optional<qint64> group = engine::StepValue::answerNumber(p.rest);
        if (!group || *group < std::numeric_limits<int>::min() || *group > std::numeric_limits<int>::max()) {
            send(uin, QStringLiteral("Укажите верно ID группы"));
            return;
        }
        const store::Row g =
            m_engine.rows(store::TableId::Groups).read({store::Groups::ID, int(*group)}, {store::Groups::GName});
        if (!g) {
            send(uin, QStringLiteral("Группы с таким ID не существует"));
            return;
        }
        const QString name = g.text(store::Groups::GName);
        // Only the group's name changes: the user's rights stay as they were.
        if (!users.update(target, {{Users::Group, name}}))
            throw std::runtime_error("not written");
        send(uin, QStringLiteral("Группа пользователя изменена на ") + name);
    } catch (const std::exception &) {
        send(uin, QStringLiteral("Не удалось изменить группу"));
    }
}

// --- The user-data writer ---------------------------------------------------------------------------

void ModerationService::setUserColumn(const store::Column &column, quint32 sender, const QString &parameter)
{
    const IdAndRest p = splitAtBlank(parameter);
    if (!p.hasRest)
        return;
    users::UserDirectory &users = m_engine.users();
    const QString failure =
        QStringLiteral("Не удалось отредактировать пользователя (") + QLatin1String(column.name) + u')';
    const std::optional<qint64> id = engine::StepValue::answerNumber(p.idText);
    if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max()) {
        m_engine.addError(engine::errorKind::command, failure, QString::number(sender));
        return;
    }
    const quint32 target = users.uinOfId(int(*id));
    if (!target) {
        send(sender, userNotFoundText());
        return;
    }
    const QString value = p.rest;
    store::Values values;
    if (isYesNoColumn(column)) {
        // Exactly these two words; anything else leaves the right as it was.
        if (value == QStringLiteral("да"))
            values.append({column, true});
        else if (value == QStringLiteral("нет"))
            values.append({column, false});
    } else if (QLatin1String(column.name) == QLatin1String(Users::Sex.name)) {
        if (value == QStringLiteral("м"))
            values.append({column, QStringLiteral("Мужской")});
        else if (value == QStringLiteral("ж"))
            values.append({column, QStringLiteral("Женский")});
    } else if (column.type == store::ColumnType::Integer) {
        const std::optional<qint64> n = engine::StepValue::answerNumber(value);
        if (!n || *n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max()) {
            m_engine.addError(engine::errorKind::command, failure, QString::number(sender));
            return;
        }
        values.append({column, *n});
    } else {
        values.append({column, value});
    }
    if (!values.isEmpty() && !users.update(target, values)) {
        m_engine.addError(engine::errorKind::command, failure, QString::number(sender));
        return;
    }
    send(sender, QStringLiteral("Изменения сохранены."));
    m_engine.addEventLog(users.formatUserName(sender) + u'(' + QString::number(sender) +
                         QStringLiteral(") изменил данные пользователя ") + QString::number(*id));
}

// --- The moderator steps of the user card -----------------------------------------------------------

void ModerationService::installSteps()
{
    engine::StepMachine::addHandler(
        m_engine, engine::StepOwner::ModeratorSteps, QStringLiteral("moderation"),
        [this](quint32 uin, const QString &step, const QString &text) { return moderatorSteps(uin, step, text); });
}

bool ModerationService::moderatorSteps(quint32 uin, const QString &step, const QString &text)
{
    auto targetOf = [&step](const QString &prefix) -> std::optional<quint32> {
        if (!step.startsWith(prefix))
            return std::nullopt;
        return BanLists::uinOfLine(step.mid(prefix.size()));
    };
    users::UserDirectory &users = m_engine.users();
    if (const std::optional<quint32> target = targetOf(kBanReasonStep)) {
        m_lists.addTempBan(*target, QStringLiteral("-"), text.isEmpty() ? QStringLiteral("-") : text,
                           QStringLiteral("-"), false);
        send(uin, QStringLiteral("Причина указана. На сколько дней забанить пользователя?"));
        users.setStep(uin, kBanDaysStep + QString::number(*target));
        return true;
    }
    if (const std::optional<quint32> target = targetOf(kBanDaysStep)) {
        if (text.isEmpty()) {
            send(uin, QStringLiteral("Необходимо указать кол-во дней."));
            return true;
        }
        const std::optional<qint64> days = engine::StepValue::answerNumber(text);
        // A ban of no days, or one that would end before it started, is no ban: asked again.
        const QString until =
            days && *days > 0 && *days <= 100 * 366 ? m_lists.endDateAfterDays(int(*days)) : QString();
        if (until.isEmpty()) {
            send(uin, QStringLiteral("Вы не указали на какое кол-во дней забанить пользователя."));
            return true;
        }
        m_lists.addTempBan(*target, until, QStringLiteral("-"), QString::number(uin), false);
        send(uin, QStringLiteral("Пользователь добавлен в бан-лист."));
        users.setStep(uin, kNil);
        return true;
    }
    if (const std::optional<quint32> target = targetOf(kAddPointsStep)) {
        const std::optional<qint64> amount = engine::StepValue::answerNumber(text);
        if (!amount || *amount <= 0) {
            send(uin, QStringLiteral("Вы не указали какое кол-во поинтов добавить пользователю."));
            return true;
        }
        try {
            send(uin, addPoints(*target, *amount, uin));
        } catch (const std::exception &) {
            m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось добавить поинты"),
                              QString::number(uin));
        }
        users.setStep(uin, kNil);
        return true;
    }
    return false;
}

} // namespace mervok::moderation

#include "bot/rooms/roomservice.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "bot/commands/commandservice.h"
#include "bot/engine/clock.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/engine/configfile.h"
#include "bot/engine/records.h"
#include "bot/engine/smileys.h"
#include "bot/engine/statistics.h"
#include "bot/engine/stepmachine.h"
#include "bot/engine/testtransport.h"
#include "bot/icq/oscarclient.h"
#include "bot/pools/poolmanager.h"
#include "bot/prices/prices.h"
#include "bot/rooms/chatoutbox.h"
#include "bot/store/listfiles.h"
#include "bot/store/settingsini.h"
#include "bot/store/textfile.h"
#include "bot/store/settingskeys.h"
#include "bot/groups/groupservice.h"

namespace mervok::rooms {

using store::Rooms;
using store::Users;
namespace ini = store::ini;

namespace {

const QString kNil = QStringLiteral("nil");
const QString kNoRights = QStringLiteral("У Вас нет прав для выполнения этого действия");
const QString kFemale = QStringLiteral("Женский");

QString crlfJoined(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

bool wholeNumber(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

} // namespace

RoomService::RoomService(engine::Engine &engine, commands::CommandService *commands, groups::GroupService *groups,
                         pools::PoolManager *pools)
    : m_engine(engine)
    , m_commands(commands)
    , m_groups(groups)
    , m_pools(pools)
    , m_outbox(std::make_unique<ChatOutbox>(engine.clock()))
{
    m_outbox->setUnpaced([](icq::IcqClient *client) { return qobject_cast<engine::TestTransport *>(client) != nullptr; });
    // An OSCAR client holds what its rate class does not allow yet; a line handed over then could
    // no longer join the next ones, so the lane waits until the client's own queue is empty.
    m_outbox->setReadiness([](icq::IcqClient *client) -> qint64 {
        auto *oscar = qobject_cast<icq::OscarClient *>(client);
        if (!oscar || oscar->queuedSnacs() == 0)
            return 0;
        return std::max<qint64>(oscar->msUntilNextSend(), 20);
    });
    installHandlers(engine);
}

RoomService::~RoomService()
{
    for (int *timer : {&m_intervalTimer, &m_kickTimer, &m_warnTimer}) {
        if (*timer)
            m_engine.clock().cancel(*timer);
        *timer = 0;
    }
}

void RoomService::start(engine::Engine &engine)
{
    engine::ConfigFile &config = engine.configFile();
    {
        const store::SettingsIni &s = config.settings();
        m_options.useIgnoreMsgSymbol = s.boolValue(ini::Settings::UseIgnoreMsgSymbol);
        m_options.ignoreMsgSymbol = s.value(ini::Settings::IgnoreMsgSymbol);
        m_options.autoKickNotify = s.boolValue(ini::AutoKick::AutoKickNotify);
        m_options.autoKickNotifyInterval = std::max(1, s.intValue(ini::AutoKick::AutoKickNotifyInterval));
        m_options.autoKickNotifyMsg = s.value(ini::AutoKick::AutoKickNotifyMsg);
        m_options.userListJoin = UserListJoin(std::clamp(s.intValue(ini::Rooms::SepType), 0, 2));
        m_options.userListSeparator = s.value(ini::Rooms::SeparatorUserInRoom);
        m_options.sendMode = SendMode(std::clamp(s.intValue(ini::Rooms::MsgSenderList), 0, 2));
        m_options.spinEdit1 = std::max(1, s.intValue(ini::Rooms::SpinEdit1));
        m_options.displayForm = DisplayForm(std::clamp(s.intValue(ini::Rooms::ComboBox4), 0, 5));
        m_options.timeStartMsgOnEnter = s.boolValue(ini::Rooms::chTimeStartMsgOnEnter);
        m_options.morningMsg = s.value(ini::Rooms::eUtroMsg);
        m_options.dayMsg = s.value(ini::Rooms::eDayMsg);
        m_options.eveningMsg = s.value(ini::Rooms::eVecherMsg);
        m_options.nightMsg = s.value(ini::Rooms::eNightMsg);
        m_options.enterByIdOnly = s.boolValue(ini::Rooms::sCheckBox17);
        m_options.queryEnterOnce = s.boolValue(ini::Rooms::ChQueryEnterInRoomOnce);
        m_options.ignoreRepeatedEnter = s.boolValue(ini::Rooms::chIgnoreRegAndEnterCmd);
        m_options.sendAllOnExit = s.boolValue(ini::Rooms::chSendAllOnExitUser);
        m_options.sendRoomOnExit = s.boolValue(ini::Rooms::chSendRoomOnExitUser);
        m_options.exitNotice = s.value(ini::Rooms::eUserExitFromChat);
        m_options.countWithoutHidden = s.boolValue(ini::Rooms::chAVHideMode);
        m_options.roomListTemplate = s.boolValue(ini::Rooms::sRadioButton5);
        m_options.roomListForm = RoomListForm(std::clamp(s.intValue(ini::Rooms::sComboBox2), 0, 2));
        m_options.visibleRoomActions = s.boolValue(ini::Rooms::chVisibleRoomActions);
    }
    registerListFiles(engine.listFiles());
    m_outbox->setBlockLength(std::clamp(engine.fileOptions().blockMsgLength, 0, 1000));
    // Rooms kept over a restart: whoever is still in a room is in the chat again.
    if (engine.fileOptions().saveLastUserRoom) {
        const QVariantList inChat =
            engine.rows(store::TableId::Users).list(Users::UIN, store::Condition::notEquals(Users::Room, -1));
        for (const QVariant &v : inChat) {
            const quint32 uin = v.toUInt();
            if (uin && !engine.onlineList().contains(uin))
                engine.onlineList().append(uin);
        }
    }
    // The rooms' keys go back into Settings.ini with every save, not only the last one.
    connect(&config, &engine::ConfigFile::aboutToSave, this, [this, &config] { saveSettings(config.settings()); });
    updateTimers();
}

void RoomService::shutdown(engine::Engine &engine)
{
    saveSettings(engine.configFile().settings());
}

void RoomService::saveSettings(store::SettingsIni &s)
{
    {
        s.setBoolValue(ini::AutoKick::AutoKickNotify, m_options.autoKickNotify);
        s.setIntValue(ini::AutoKick::AutoKickNotifyInterval, m_options.autoKickNotifyInterval);
        s.setValue(ini::AutoKick::AutoKickNotifyMsg, m_options.autoKickNotifyMsg);
        s.setIntValue(ini::Rooms::SepType, int(m_options.userListJoin));
        s.setValue(ini::Rooms::SeparatorUserInRoom, m_options.userListSeparator);
        s.setIntValue(ini::Rooms::MsgSenderList, int(m_options.sendMode));
        s.setIntValue(ini::Rooms::SpinEdit1, m_options.spinEdit1);
        s.setIntValue(ini::Rooms::ComboBox4, int(m_options.displayForm));
        s.setBoolValue(ini::Rooms::chTimeStartMsgOnEnter, m_options.timeStartMsgOnEnter);
        s.setValue(ini::Rooms::eUtroMsg, m_options.morningMsg);
        s.setValue(ini::Rooms::eDayMsg, m_options.dayMsg);
        s.setValue(ini::Rooms::eVecherMsg, m_options.eveningMsg);
        s.setValue(ini::Rooms::eNightMsg, m_options.nightMsg);
        s.setBoolValue(ini::Rooms::sCheckBox17, m_options.enterByIdOnly);
        s.setBoolValue(ini::Rooms::ChQueryEnterInRoomOnce, m_options.queryEnterOnce);
        s.setBoolValue(ini::Rooms::chIgnoreRegAndEnterCmd, m_options.ignoreRepeatedEnter);
        s.setBoolValue(ini::Rooms::chSendAllOnExitUser, m_options.sendAllOnExit);
        s.setBoolValue(ini::Rooms::chSendRoomOnExitUser, m_options.sendRoomOnExit);
        s.setValue(ini::Rooms::eUserExitFromChat, m_options.exitNotice);
        s.setBoolValue(ini::Rooms::chAVHideMode, m_options.countWithoutHidden);
        s.setBoolValue(ini::Rooms::sRadioButton5, m_options.roomListTemplate);
        s.setIntValue(ini::Rooms::sComboBox2, int(m_options.roomListForm));
        s.setBoolValue(ini::Rooms::chVisibleRoomActions, m_options.visibleRoomActions);
        s.setBoolValue(ini::Settings::UseIgnoreMsgSymbol, m_options.useIgnoreMsgSymbol);
        s.setValue(ini::Settings::IgnoreMsgSymbol, m_options.ignoreMsgSymbol);
    }
}

QString RoomService::forbiddenNamesFileName()
{
    return QStringLiteral("RoomNameFilter.txt");
}

QString RoomService::roomIconsFileName()
{
    return QStringLiteral("RoomIcons.txt");
}

void RoomService::registerListFiles(store::ListFiles &files)
{
    // The operator's lists of "Настройка комнат": one forbidden string per line (kept as typed,
    // spaces included), one picture number per line.
    files.add({forbiddenNamesFileName(), QStringLiteral("Resources"),
               [this](const QString &path) {
                   QStringList parts;
                   for (const QString &line : store::readTextLines(path)) {
                       if (!line.isEmpty())
                           parts.append(line);
                   }
                   m_options.forbiddenNameParts = parts;
                   return true;
               },
               [this](const QString &path) { return store::writeTextLinesAtomic(path, m_options.forbiddenNameParts); }});
    files.add({roomIconsFileName(), QStringLiteral("Resources"),
               [this](const QString &path) {
                   QList<int> icons;
                   for (const QString &line : store::readTextLines(path)) {
                       bool ok = false;
                       const int picture = line.trimmed().toInt(&ok);
                       if (ok && picture >= 0)
                           icons.append(picture);
                   }
                   m_options.roomIcons = icons;
                   return true;
               },
               [this](const QString &path) {
                   QStringList lines;
                   for (int picture : m_options.roomIcons)
                       lines.append(QString::number(picture));
                   return store::writeTextLinesAtomic(path, lines);
               }});
    // The start-up has read the other list files already.
    files.loadFile(forbiddenNamesFileName());
    files.loadFile(roomIconsFileName());
}

void RoomService::installHandlers(engine::Engine &engine)
{
    engine.addStageHandler(engine::Stage::ChatRelay, 0, QStringLiteral("rooms"), [this](engine::Message &m) {
        relayChatLine(m.uin, m.text, m.account);
        return true;
    });
    engine.addStageHandler(engine::Stage::FeedbackRoom, 0, QStringLiteral("rooms"), [this](engine::Message &m) {
        relayFeedback(m.uin, m.text, m.account);
        return true;
    });
    engine::StepMachine::addHandler(engine, engine::StepOwner::Rooms, QStringLiteral("rooms"),
                                    [this](quint32 uin, const QString &step, const QString &text) {
                                        return roomSteps(uin, step, text);
                                    });
    engine::Hooks &hooks = engine.hooks();
    hooks.queueChatLine.set(QStringLiteral("rooms"), [this](icq::IcqClient *account, quint32 uin, const QString &text) {
        m_outbox->queue(account, uin, text);
    });
    hooks.enterChatAfterRegistration.set(QStringLiteral("rooms"), [this](quint32 uin) { enterAfterRegistration(uin); });

    commands::CommandService *commandService = m_commands;
    if (!commandService)
        return;
    using commands::Command;
    using commands::CommandRequest;
    commands::CommandRegistry &r = commandService->registry();
    r.add(Command::Enter, [this](engine::Engine &, const CommandRequest &q) { enterChat(q.uin, false); });
    r.add(Command::InvisibleEnter, [this](engine::Engine &, const CommandRequest &q) { enterChat(q.uin, true); });
    r.add(Command::Exit, [this](engine::Engine &, const CommandRequest &q) { exitChat(q.uin); });
    r.add(Command::BrowseRooms, [this](engine::Engine &, const CommandRequest &q) { send(q.uin, buildRoomList(q.uin, 0)); });
    r.add(Command::ChangeRoom, [this](engine::Engine &e, const CommandRequest &q) {
        const store::Row row = e.users().row(q.uin, {Users::HideMode});
        changeRoom(q.uin, q.parameter.trimmed(), row && row.boolean(Users::HideMode));
    });
    // These check their right themselves: their refusals come in an order of their own.
    commands::CommandRegistration create;
    create.handler = [this](engine::Engine &, const CommandRequest &q) { createRoom(q.uin, q.parameter.trimmed()); };
    create.checkRight = false;
    r.add(Command::CreateRoom, create);
    commands::CommandRegistration remove;
    remove.handler = [this](engine::Engine &, const CommandRequest &q) { deleteRoom(q.uin, q.parameter.trimmed()); };
    remove.checkRight = false;
    r.add(Command::DeleteRoom, remove);
    r.add(Command::RoomAbout, [this](engine::Engine &, const CommandRequest &q) { roomAbout(q.uin, q.parameter.trimmed()); });
    commands::CommandRegistration edit;
    edit.handler = [this](engine::Engine &, const CommandRequest &q) { editRoomName(q.uin); };
    edit.checkRight = false;
    r.add(Command::EditRoomName, edit);
}

void RoomService::send(quint32 uin, const QString &text)
{
    m_engine.sendToUser(uin, text);
}

// --- Timers -----------------------------------------------------------------------------------

void RoomService::updateTimers()
{
    engine::Clock &clock = m_engine.clock();
    for (int *timer : {&m_intervalTimer, &m_kickTimer, &m_warnTimer}) {
        if (*timer)
            clock.cancel(*timer);
        *timer = 0;
    }
    if (m_options.sendMode == SendMode::Interval)
        m_intervalTimer = clock.schedule(qint64(std::max(1, m_options.spinEdit1)) * 1000, [this] { sendPendingLines(); }, true);
    // The kick's switch is a profile column the window edits: each pass looks at it. While no
    // account is logged in nobody can show activity, so nobody is counted idle or warned.
    const auto kicking = [this] {
        return m_engine.profileBool(store::Settings::AutoKickDeActive) && m_engine.anyAccountOnline();
    };
    m_kickTimer = clock.schedule(60 * 1000, [this, kicking] {
        if (kicking())
            autoKickPass();
    }, true);
    if (m_options.autoKickNotify)
        m_warnTimer = clock.schedule(qint64(std::max(1, m_options.autoKickNotifyInterval)) * 60 * 1000, [this, kicking] {
            if (kicking())
                autoKickWarningPass();
        }, true);
}

// --- Rooms and members ------------------------------------------------------------------------

QList<quint32> RoomService::roomMembers(int room)
{
    QList<quint32> out;
    const QVariantList uins = m_engine.rows(store::TableId::Users).list(Users::UIN, store::Condition::equals(Users::Room, room));
    out.reserve(uins.size());
    for (const QVariant &v : uins)
        out.append(v.toUInt());
    return out;
}

int RoomService::countRoomUsers(int room)
{
    store::Rows &users = m_engine.rows(store::TableId::Users);
    const store::Condition inRoom = store::Condition::equals(Users::Room, room);
    const int all = users.count(inRoom);
    // Hidden ones counted apart: a row whose HideMode is empty is not hidden.
    return m_options.countWithoutHidden && all > 0 ? all - users.count(inRoom && store::Condition::equals(Users::HideMode, 1)) : all;
}

QString RoomService::buildRoomUserList(int room)
{
    QStringList names;
    store::Selection sel;
    sel.where = store::Condition::equals(Users::Room, room);
    sel.columns = {Users::UIN, Users::HideMode};
    QList<quint32> uins;
    m_engine.rows(store::TableId::Users).forEach(sel, [&](const store::Row &row) {
        if (!(m_options.countWithoutHidden && row.boolean(Users::HideMode)))
            uins.append(quint32(row.integer(Users::UIN)));
        return true;
    });
    int n = 0;
    for (quint32 uin : uins) {
        QString name = m_engine.users().formatUserName(uin, users::NameContext::RoomList);
        name.replace(QStringLiteral("%#%"), QString::number(++n));
        names.append(name);
    }
    if (names.isEmpty())
        return {};
    switch (m_options.userListJoin) {
    case UserListJoin::NewLine: return names.join(u'\n');
    case UserListJoin::Comma: return names.join(QStringLiteral(", ")) + u'.';
    case UserListJoin::Custom: return names.join(m_options.userListSeparator) + u'.';
    }
    return {};
}

void RoomService::addToOnlineList(quint32 uin)
{
    if (!m_engine.onlineList().contains(uin))
        m_engine.onlineList().append(uin);
    else
        m_engine.onlineList().touch();
}

QString RoomService::adaptToSex(const QString &text, const QString &sex)
{
    QString out = text;
    if (sex == kFemale) {
        out.replace(QStringLiteral("зашел"), QStringLiteral("зашла"));
        out.replace(QStringLiteral("перешел"), QStringLiteral("перешла"));
    } else {
        out.replace(QStringLiteral("зашла"), QStringLiteral("зашел"));
        out.replace(QStringLiteral("перешла"), QStringLiteral("перешел"));
    }
    return out;
}

void RoomService::notifyRoom(int room, quint32 except, const QString &text)
{
    const QString adapted = except ? adaptToSex(text, m_engine.users().sexOf(except)) : text;
    for (quint32 uin : roomMembers(room)) {
        if (uin != except)
            m_engine.delivery().sendChatLine(uin, adapted);
    }
}

void RoomService::recordRoomCount(int room)
{
    m_engine.records().update(engine::Records::UsersInRoom, countRoomUsers(room));
}

// --- Entering and leaving ---------------------------------------------------------------------

void RoomService::enterChat(quint32 uin, bool hidden)
{
    groups::GroupService *groups = m_groups;
    if (m_engine.isInOnlineList(uin)) {
        if (!m_options.ignoreRepeatedEnter && groups)
            groups->applyAutoGroupRules(uin);
        return;
    }
    if (groups)
        groups->applyAutoGroupRules(uin);
    m_engine.records().update(engine::Records::UsersOnline, m_engine.onlineList().size() + 1);

    QStringList lines;
    if (m_engine.hooks().birthdayGreeting) {
        const QString greeting = m_engine.hooks().birthdayGreeting(uin);
        if (!greeting.isEmpty())
            lines << greeting;
    }
    if (m_options.timeStartMsgOnEnter) {
        const int hour = m_engine.clock().now().time().hour();
        lines << (hour >= 6 && hour <= 11    ? m_options.morningMsg
                  : hour >= 12 && hour <= 17 ? m_options.dayMsg
                  : hour >= 18               ? m_options.eveningMsg
                                             : m_options.nightMsg);
    } else {
        QString greeting;
        greeting = m_engine.configFile().settings().value(ini::Messages::DefStartMsg);
        lines << (greeting.isEmpty() ? QStringLiteral("Добро пожаловать в чат ") + m_engine.profileText(store::Settings::BotName) + u'!'
                                     : greeting);
    }
    if (hidden)
        lines << QStringLiteral("[Режим \"Невидимка\"]");
    lines << QStringLiteral("Выберите комнату:") << buildRoomList(uin, 0);
    if (m_options.enterByIdOnly)
        m_engine.users().setStep(uin, QStringLiteral("enterroom"));
    if (const engine::Hooks &hooks = m_engine.hooks(); hooks.unreadMailNotice) {
        if (const QString notice = hooks.unreadMailNotice(uin); !notice.isEmpty())
            lines << notice;
    }
    send(uin, crlfJoined(lines));

    m_engine.users().update(uin, {{Users::HideMode, hidden}});

    store::Rows &rooms = m_engine.rows(store::TableId::Rooms);
    if (rooms.count() == 1) {
        // The only room is entered at once (whatever its number).
        const int room = rooms.list(Rooms::ID).value(0).toInt();
        m_engine.users().update(uin, {{Users::Room, room}, {Users::lastRoom, room}, {Users::step, kNil}});
        addToOnlineList(uin);
        if (!hidden)
            notifyRoom(room, uin, QStringLiteral("В комнату зашел ") + m_engine.users().formatUserName(uin));
        m_engine.sendUserText(uin, m_engine.profileText(store::Settings::sEnter));
        if (auto *pools = m_pools)
            pools->refreshPoolCounts();
    } else {
        m_engine.setConsumed();
    }
}

void RoomService::exitChat(quint32 uin)
{
    users::UserDirectory &users = m_engine.users();
    const store::Row row = users.row(uin, {Users::Room, Users::HideMode});
    const int room = row ? int(row.integer(Users::Room, -1)) : -1;
    users.update(uin, {{Users::lastRoom, room}, {Users::Room, -1}, {Users::step, kNil}});
    const bool wasOnline = m_engine.onlineList().contains(uin);
    if (wasOnline) {
        m_engine.onlineList().removeAll(uin);
        m_engine.sendConfiguredText(m_engine.profileText(store::Settings::sExit), uin);
    }
    m_engine.statistics().redraw();
    if (!m_options.sendAllOnExit || !wasOnline)
        return;
    QString notice = m_options.exitNotice;
    notice.replace(QStringLiteral("<user>"), users.nickAndIdOf(uin));
    if (m_options.sendRoomOnExit) {
        // Only the room he left hears of it, and not at all after an invisible entry.
        if (room > 0 && !(row && row.boolean(Users::HideMode)))
            notifyRoom(room, uin, notice);
        return;
    }
    const QList<quint32> others = m_engine.onlineList();
    for (quint32 other : others) {
        if (other != uin)
            m_engine.delivery().sendChatLine(other, notice);
    }
}

QString RoomService::buildRoomList(quint32 uin, int mode)
{
    Q_UNUSED(uin)
    QStringList lines;
    store::Selection sel;
    sel.columns = {Rooms::ID, Rooms::roomName, Rooms::enabled, Rooms::asvip};
    QList<store::Row> rows;
    m_engine.rows(store::TableId::Rooms).forEach(sel, [&](const store::Row &row) {
        if (row.boolean(Rooms::enabled))
            rows.append(row);
        return true;
    });
    const QString manual = m_engine.profileText(store::Settings::CustomRoomName);
    for (const store::Row &row : rows) {
        const int id = int(row.integer(Rooms::ID));
        if (!m_options.roomListTemplate) {
            lines << expandRoomCard(manual, id);
            continue;
        }
        QString line = QString::number(id) + QStringLiteral(". ") + row.text(Rooms::roomName);
        if (m_options.roomListForm != RoomListForm::IdName)
            line += QStringLiteral(" [") + QString::number(countRoomUsers(id)) + u']';
        if (m_options.roomListForm == RoomListForm::IdNameOnlineVip && row.boolean(Rooms::asvip))
            line += QStringLiteral(" *VIP*");
        lines << line;
    }
    if (mode == 0) {
        lines << (m_options.enterByIdOnly ? QStringLiteral("Для входа введите только номер комнаты.")
                                          : QStringLiteral("Команда для входа \"") + m_engine.commandWord(store::Commands::changeroom)
                                                + QStringLiteral(" [номер комнаты]\" (без скобок и кавычек)"));
    }
    return lines.join(QStringLiteral("\r\n"));
}

void RoomService::sendRoomEntry(quint32 uin, int room, const QString &roomName, const QString &startMsg, bool stripDash)
{
    Q_UNUSED(room)
    QString text = QStringLiteral("Вы вошли в комнату «") + roomName + QStringLiteral("»");
    if (!startMsg.isEmpty() && !(stripDash && startMsg == u"-"))
        text += u'\n' + startMsg;
    send(uin, text);
}

void RoomService::changeRoom(quint32 uin, const QString &roomText, bool hidden)
{
    users::UserDirectory &users = m_engine.users();
    try {
        const store::Row user = users.row(uin, {Users::Room, Users::level, Users::asvip, Users::Sex});
        if (!user) {
            m_engine.sendConfiguredText(m_engine.profileText(store::Settings::sNeedReg), uin);
            return;
        }
        int room = 0;
        const bool number = wholeNumber(roomText, &room);
        const store::Row r = number ? m_engine.rows(store::TableId::Rooms)
                                          .read({Rooms::ID, room}, {Rooms::roomName, Rooms::enabled, Rooms::access, Rooms::asvip,
                                                                    Rooms::maxpeoples, Rooms::roompassword, Rooms::StartMsg,
                                                                    Rooms::roomType})
                                    : store::Row();
        if (!r) {
            send(uin, QStringLiteral("Комната не найдена"));
            return;
        }
        if (!r.boolean(Rooms::enabled)) {
            send(uin, QStringLiteral("Данная комната недоступна"));
            return;
        }
        if (user.integer(Users::level) < r.integer(Rooms::access)) {
            send(uin, QStringLiteral("Для входа в эту комнату Вам необходимо иметь уровень ") + r.text(Rooms::access)
                          + QStringLiteral(" или выше"));
            return;
        }
        if (r.boolean(Rooms::asvip) && !user.boolean(Users::asvip)) {
            send(uin, QStringLiteral("Для входа в эту комнату Вам необходимо иметь VIP статус."));
            return;
        }
        const qlonglong max = r.integer(Rooms::maxpeoples);
        if (max != 0 && m_engine.rows(store::TableId::Users).count(store::Condition::equals(Users::Room, room)) >= max) {
            send(uin, QStringLiteral("Превышен лимит пользователей в комнате."));
            return;
        }
        const QString password = r.text(Rooms::roompassword);
        if (password != u"0") {
            users.setStep(uin, QStringLiteral("roompsw") + QString::number(room));
            send(uin, QStringLiteral("Введите пароль комнаты:"));
            return;
        }
        const int old = int(user.integer(Users::Room, -1));
        if (!users.update(uin, {{Users::Room, room}, {Users::lastRoom, old}, {Users::step, kNil}}))
            throw std::runtime_error("move");
        const QString name = users.formatUserName(uin);
        const QString roomName = r.text(Rooms::roomName);
        const bool female = user.text(Users::Sex) == kFemale;
        if (!hidden && old != -1 && old != room) {
            const QString moved = name + (female ? QStringLiteral(" перешла в комнату «") : QStringLiteral(" перешел в комнату «"))
                                  + roomName + QStringLiteral("»");
            for (quint32 other : roomMembers(old)) {
                if (other != uin)
                    m_engine.delivery().sendChatLine(other, moved);
            }
        }
        if (!hidden) {
            const QString entered = (female ? QStringLiteral("В комнату зашла ") : QStringLiteral("В комнату зашел ")) + name;
            for (quint32 other : roomMembers(room)) {
                if (other != uin)
                    m_engine.delivery().sendChatLine(other, entered);
            }
            recordRoomCount(room);
        }
        sendRoomEntry(uin, room, roomName, r.text(Rooms::StartMsg), true);
        if (r.integer(Rooms::roomType) == 2) {
            const engine::Hooks &hooks = m_engine.hooks();
            const QString question = hooks.quizEntryText ? hooks.quizEntryText() : QString();
            send(uin, question.isEmpty() ? QStringLiteral("Викторина сейчас недоступна") : question);
        }
        addToOnlineList(uin);
    } catch (...) {
        send(uin, QStringLiteral("Не удалось попасть в комнату"));
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось попасть в комнату"));
    }
}

void RoomService::moveUserToRoom(quint32 moderator, int userId, int room)
{
    users::UserDirectory &users = m_engine.users();
    const store::Row r = m_engine.rows(store::TableId::Rooms).read({Rooms::ID, room}, {Rooms::roomName, Rooms::StartMsg});
    const quint32 uin = users.uinOfId(userId);
    if (!r || !uin) {
        send(moderator, QStringLiteral("Комната не найдена"));
        return;
    }
    users.update(uin, {{Users::Room, room}, {Users::lastRoom, room}, {Users::step, kNil}});
    QString text = QStringLiteral("Вы были перемещены в комнату «") + r.text(Rooms::roomName) + QStringLiteral("» модератором ")
                   + users.nickOf(moderator) + u'.';
    const QString start = r.text(Rooms::StartMsg);
    if (!start.isEmpty() && start != u"-")
        text += u'\n' + start;
    send(uin, text);
    addToOnlineList(uin);
    send(moderator, QStringLiteral("Пользователь ") + users.nickOf(uin) + QStringLiteral(" перемещен в комнату."));
}

void RoomService::enterAfterRegistration(quint32 uin)
{
    if (!m_options.autoEnterAfterRegistration)
        return;
    int room = 1;
    store::Rows &rooms = m_engine.rows(store::TableId::Rooms);
    if (rooms.isOpen()) {
        int index = 0;
        index = m_engine.configFile().settings().intValue(ini::Registration::AutoEnterToRoomName);
        const QVariantList ids = rooms.list(Rooms::ID);
        if (index >= 0 && index < ids.size())
            room = ids.at(index).toInt();
    }
    const store::Row row = m_engine.users().row(uin, {Users::HideMode});
    addToOnlineList(uin);
    changeRoom(uin, QString::number(room), row && row.boolean(Users::HideMode));
}

// --- Chat lines -------------------------------------------------------------------------------

void RoomService::relayChatLine(quint32 uin, const QString &text, icq::IcqClient *account)
{
    Q_UNUSED(account)
    if (m_options.useIgnoreMsgSymbol && !m_options.ignoreMsgSymbol.isEmpty() && text.startsWith(m_options.ignoreMsgSymbol))
        return;
    users::UserDirectory &users = m_engine.users();
    const int room = users.roomOf(uin);
    const QString line = users.formatUserName(uin) + m_engine.profileText(store::Settings::SymbolInMsg) + u' ' + text;
    switch (m_options.sendMode) {
    case SendMode::AtOnce:
        if (text.isEmpty())
            return;
        for (quint32 other : roomMembers(room)) {
            if (other != uin)
                m_engine.delivery().sendChatLine(other, line, m_engine.poolClient(other));
        }
        break;
    case SendMode::Interval: m_pending.append(line); break;
    case SendMode::Accumulation:
        try {
            store::Rows &rooms = m_engine.rows(store::TableId::Rooms);
            const store::Key key{Rooms::ID, room};
            const QString block = rooms.value(key, Rooms::messages).toString();
            QStringList lines = block == u"-" || block.isEmpty() ? QStringList{} : block.split(QStringLiteral("\r\n"));
            lines.append(line);
            if (lines.size() >= std::max(1, m_options.spinEdit1)) {
                const QString out = lines.join(QStringLiteral("\r\n"));
                rooms.update(key, {{Rooms::messages, QStringLiteral("-")}});
                for (quint32 other : roomMembers(room))
                    m_engine.delivery().sendChatLine(other, out, m_engine.poolClient(other));
            } else {
                rooms.update(key, {{Rooms::messages, lines.join(QStringLiteral("\r\n"))}});
            }
        } catch (...) {
            // A failing block leaves the message to go on.
        }
        break;
    }
    showChatLine(uin, room, text);
}

void RoomService::sendPendingLines()
{
    if (m_pending.isEmpty())
        return;
    const QString text = crlfJoined(m_pending);
    const QList<quint32> online = m_engine.onlineList();
    for (quint32 uin : online)
        m_engine.delivery().sendChatLine(uin, text, nullptr);
    m_pending.clear();
}

void RoomService::relayFeedback(quint32 uin, const QString &text, icq::IcqClient *account)
{
    users::UserDirectory &users = m_engine.users();
    const int room = users.roomOf(uin);
    const store::Row r =
        m_engine.rows(store::TableId::Rooms).read({Rooms::ID, room}, {Rooms::feedbackUIN, Rooms::feedbackSaveHistory});
    if (!r)
        return;
    const quint32 target = quint32(r.integer(Rooms::feedbackUIN));
    const QString line = users.formatUserName(uin) + m_engine.profileText(store::Settings::SymbolInMsg) + u' ' + text;
    if (target)
        m_engine.sendToUser(target, line, account);
    if (r.boolean(Rooms::feedbackSaveHistory) && target) {
        const QString path = m_engine.dataPath(QStringLiteral("History/") + QString::number(target) + QStringLiteral("_feedback.txt"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write((u'[' + m_engine.clock().timeText() + QStringLiteral("] ") + line + u'\n').toUtf8());
        else
            m_engine.addEventLog(QStringLiteral("Не удалось записать историю обратной связи: ") + path);
    }
}

int RoomService::roomPicture(int room)
{
    constexpr int kNoRoom = 67;
    if (room <= 0)
        return kNoRoom;
    bool ok = false;
    const int icon = m_engine.rows(store::TableId::Rooms).value({Rooms::ID, room}, Rooms::icon).toInt(&ok);
    if (!ok || icon < 0)
        return kNoRoom;
    if (m_options.roomIcons.isEmpty())
        return icon;
    return icon < m_options.roomIcons.size() ? m_options.roomIcons.at(icon) : kNoRoom;
}

QString RoomService::roomNameForConsole(int room)
{
    if (room <= 0)
        return QStringLiteral("Прихожая");
    return m_engine.rows(store::TableId::Rooms).value({Rooms::ID, room}, Rooms::roomName).toString();
}

QString RoomService::statusBarLine(quint32 uin, int room, const QString &text)
{
    users::UserDirectory &users = m_engine.users();
    const QString uinText = QString::number(uin);
    const QString id = QString::number(users.idOf(uin));
    switch (m_options.displayForm) {
    case DisplayForm::Uin: return uinText + QStringLiteral("> ") + text;
    case DisplayForm::UinId: return uinText + QStringLiteral(" [") + id + QStringLiteral("]> ") + text;
    case DisplayForm::NickId: return users.nickOf(uin) + QStringLiteral(" [") + id + QStringLiteral("]> ") + text;
    default:
        return roomNameForConsole(room) + QStringLiteral(" - ") + users.nickOf(uin) + QStringLiteral(" [") + id
               + QStringLiteral("]> ") + text;
    }
}

void RoomService::showChatLine(quint32 uin, int room, const QString &text)
{
    if (m_engine.fileOptions().dontViewMsgToApp || !m_engine.consoleOptions().lastLineInStatusBar)
        return;
    emit statusBarText(statusBarLine(uin, room, text));
    users::UserDirectory &users = m_engine.users();
    const QString uinText = QString::number(uin);
    const QString id = QString::number(users.idOf(uin));
    const QString link = QStringLiteral("<a href=\"u") + uinText + QStringLiteral("\">");
    const QString safe = engine::Smileys::convert(text.toHtmlEscaped());
    QString name;
    switch (m_options.displayForm) {
    case DisplayForm::Uin: name = link + uinText + QStringLiteral("</a>"); break;
    case DisplayForm::UinId: name = link + uinText + QStringLiteral("</a> [") + id + u']'; break;
    case DisplayForm::NickId: name = link + users.nickOf(uin).toHtmlEscaped() + QStringLiteral("</a> [") + id + u']'; break;
    default: {
        QString prefix;
        if (m_options.displayForm == DisplayForm::RoomIconGroupNickId) {
            prefix = QStringLiteral("<img src=\"idx:") + QString::number(roomPicture(room)) + QStringLiteral("\">");
        }
        name = prefix + QStringLiteral("<a href=\"p") + uinText + QStringLiteral("\"><img src=\"idx:44\"></a> ")
               + roomNameForConsole(room).toHtmlEscaped() + QStringLiteral(" - ") + link + users.nickOf(uin).toHtmlEscaped()
               + QStringLiteral("</a> [") + id + u']';
        break;
    }
    }
    emit m_engine.chatLine(name + QStringLiteral("&gt; ") + safe);
}

// --- The automatic kick -----------------------------------------------------------------------

void RoomService::autoKickPass()
{
    const qlonglong limit = m_engine.profileInt(store::Settings::AutoKickMin);
    const QList<quint32> uins = m_engine.onlineList();
    QList<quint32> kept;
    users::UserDirectory &users = m_engine.users();
    for (quint32 uin : uins) {
        const store::Row row = users.row(uin, {Users::OnlineTime});
        const qlonglong inactive = row ? row.integer(Users::OnlineTime) : 0;
        if (inactive < limit) {
            users.update(uin, {{Users::OnlineTime, inactive + 1}});
            kept.append(uin);
        } else {
            users.update(uin, {{Users::OnlineTime, 0}, {Users::Room, -1}});
        }
    }
    m_engine.onlineList() = kept;
}

void RoomService::autoKickWarningPass()
{
    const qlonglong threshold = m_engine.profileInt(store::Settings::AutoKickMin) - m_options.autoKickNotifyInterval;
    const QList<quint32> uins = m_engine.onlineList();
    for (quint32 uin : uins) {
        const store::Row row = m_engine.users().row(uin, {Users::OnlineTime});
        if (row && row.integer(Users::OnlineTime) >= threshold)
            m_engine.delivery().sendChatLine(uin, m_options.autoKickNotifyMsg);
    }
}

// --- Room cards and commands ------------------------------------------------------------------

QString RoomService::expandRoomCard(const QString &tmpl, int room)
{
    const store::Row r = m_engine.rows(store::TableId::Rooms).read({Rooms::ID, room});
    if (!r)
        return {};
    QString out = tmpl;
    const int id = int(r.integer(Rooms::ID));
    const QString name = r.text(Rooms::roomName);
    const QDate date = r.value(Rooms::datecreated).toDate();
    const qlonglong max = r.integer(Rooms::maxpeoples);
    out.replace(QStringLiteral("%rid%"), id ? QString::number(id) : QString());
    out.replace(QStringLiteral("%rname%"), name.isEmpty() ? QStringLiteral("Без названия") : name);
    out.replace(QStringLiteral("%rinfo%"), r.text(Rooms::roomDiscreption));
    out.replace(QStringLiteral("%rdate%"), date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : r.text(Rooms::datecreated));
    out.replace(QStringLiteral("%rauthor%"), r.text(Rooms::authorroom));
    out.replace(QStringLiteral("%rmoder%"), r.text(Rooms::moderator));
    out.replace(QStringLiteral("%rmax%"), max == 0 ? QStringLiteral("-") : QString::number(max));
    out.replace(QStringLiteral("%rvip%"), r.boolean(Rooms::asvip) ? QStringLiteral("*VIP*") : QString());
    out.replace(QStringLiteral("%rlvl%"), QString::number(r.integer(Rooms::access)));
    out.replace(QStringLiteral("%rpass%"), r.text(Rooms::roompassword) == u"0" ? QStringLiteral("Да") : QStringLiteral("Нет"));
    out.replace(QStringLiteral("%ronline%"), QString::number(countRoomUsers(id)));
    return out;
}

QString RoomService::roomFieldMenu(int room)
{
    const store::Row r = m_engine.rows(store::TableId::Rooms).read({Rooms::ID, room}, {Rooms::enabled, Rooms::asvip});
    if (!r)
        return QStringLiteral("Комната не найдена.");
    return QStringLiteral("Выберите свойство комнаты для изменения:\n[1] ID\n[2] Название\n[3] Описание\n[4] Тип комнаты\n"
                          "[5] Пароль для входа\n[6] Создатель\n[7] Модератор\n[8] ")
           + (r.boolean(Rooms::enabled) ? QStringLiteral("Закрыть доступ") : QStringLiteral("Открыть доступ"))
           + QStringLiteral("\n[9] Лимит пользователей\n[10] Уровень доступа\n[11] ")
           + (r.boolean(Rooms::asvip) ? QStringLiteral("Для всех пользователей") : QStringLiteral("Толька для VIP пользователей"))
           + QStringLiteral("\n[12] Текст приветствия\n\n[-1] Вернуться к списку комнат\n[0] Выйти из редактирования");
}

void RoomService::roomAbout(quint32 uin, const QString &parameter)
{
    try {
        int room = 0;
        if (parameter.isEmpty())
            room = m_engine.users().roomOf(uin);
        else if (!wholeNumber(parameter, &room))
            room = 0;
        const QString card = expandRoomCard(m_engine.profileText(store::Settings::CustomRoomInfo), room);
        if (card.isEmpty())
            throw std::runtime_error("no room");
        QString menu;
        if (m_options.visibleRoomActions) {
            const store::Row user = m_engine.users().row(uin, {Users::canEditRoom, Users::canDeleteRoom});
            if (user && user.boolean(Users::canEditRoom))
                menu += QStringLiteral("[1] Редактировать ");
            if (user && user.boolean(Users::canDeleteRoom))
                menu += QStringLiteral("[2] Удалить");
        }
        if (menu.isEmpty()) {
            send(uin, card);
        } else {
            m_engine.users().setStep(uin, QStringLiteral("preeditroom") + QString::number(room));
            send(uin, card + QStringLiteral("\n\n") + menu);
        }
    } catch (...) {
        send(uin, QStringLiteral("Информация о комнате не доступна."));
        m_engine.addError(engine::errorKind::command, QStringLiteral("Информация о комнате не доступна"));
    }
}

void RoomService::createRoom(quint32 uin, const QString &requested)
{
    store::Rows &rooms = m_engine.rows(store::TableId::Rooms);
    QString name = requested;
    if (name.isEmpty()) {
        send(uin, QStringLiteral("Не указано название комнаты"));
        return;
    }
    if (rooms.exists(store::Condition::equals(Rooms::roomName, name))) {
        send(uin, QStringLiteral("Данная комната уже существует"));
        return;
    }
    const store::Row user = m_engine.users().row(uin, {Users::canCreateRoom, Users::canEditRoom, Users::points});
    if (!user || !user.boolean(Users::canCreateRoom)) {
        send(uin, kNoRights);
        return;
    }
    const QVariant limit = m_engine.profileValue(store::Settings::LimitRooms);
    // A limit of N allows N rooms: creating stops once that many exist.
    if (!limit.isNull() && limit.toLongLong() > 0 && rooms.count() >= limit.toLongLong()) {
        send(uin, QStringLiteral("На количество комнат установлен лимит. Создание невозможно."));
        return;
    }
    const qint64 price = prices::price(m_engine, prices::Price::CreateRoom);
    if (user.integer(Users::points) < price) {
        send(uin, QStringLiteral("Недостаточно поинтов. Необходимо: ") + QString::number(price));
        return;
    }
    if (m_engine.profileBool(store::Settings::NoSymbolsOnRoomName)) {
        for (const QString &part : m_options.forbiddenNameParts) {
            if (!part.isEmpty())
                name.remove(part);
        }
        name = name.trimmed();
        if (name.isEmpty()) {
            send(uin, QStringLiteral("Не указано название комнаты"));
            return;
        }
    }
    // Compared and charged in one store operation, before the room exists: a balance that fell
    // meanwhile creates nothing.
    if (!prices::charge(m_engine, uin, price)) {
        send(uin, QStringLiteral("Недостаточно поинтов. Необходимо: ") + QString::number(price));
        return;
    }
    const int id = rooms.maximum(Rooms::ID).toInt() + 1;
    const store::RowId added = rooms.append({{Rooms::ID, id},
                                             {Rooms::roomName, name},
                                             {Rooms::roomDiscreption, QStringLiteral("Без описания")},
                                             {Rooms::maxpeoples, 0},
                                             {Rooms::authorroom, QString::number(uin)},
                                             {Rooms::moderator, QString::number(uin)},
                                             {Rooms::datecreated, m_engine.clock().now().date()},
                                             {Rooms::access, 1},
                                             {Rooms::asvip, false},
                                             {Rooms::enabled, true},
                                             {Rooms::roompassword, QStringLiteral("0")},
                                             {Rooms::messages, QStringLiteral("-")},
                                             {Rooms::icon, 0},
                                             {Rooms::roomType, 0},
                                             {Rooms::StartMsg, QStringLiteral("-")},
                                             {Rooms::feedbackUIN, 0},
                                             {Rooms::feedbackSaveHistory, false}});
    if (!added.isValid()) {
        prices::award(m_engine, uin, price);
        send(uin, QStringLiteral("Не удалось создать комнату"));
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось создать комнату: ") + rooms.lastError());
        return;
    }
    m_engine.users().update(uin, {{Users::step, QStringLiteral("editroom") + QString::number(id)}});
    QString reply = QStringLiteral("Комната успешно создана. Снято ") + QString::number(price) + QStringLiteral(" поинтов.");
    if (user.boolean(Users::canEditRoom))
        reply += QStringLiteral("\n\n") + roomFieldMenu(id);
    else
        m_engine.users().setStep(uin, kNil);
    send(uin, reply);
}

void RoomService::deleteRoom(quint32 uin, const QString &idText)
{
    store::Rows &rooms = m_engine.rows(store::TableId::Rooms);
    if (!rooms.isOpen()) {
        send(uin, QStringLiteral("Комнаты недоступны"));
        return;
    }
    int id = 0;
    if (!wholeNumber(idText, &id) || !rooms.exists(store::Condition::equals(Rooms::ID, id))) {
        send(uin, QStringLiteral("Комната не найдена"));
        return;
    }
    const store::Row user = m_engine.users().row(uin, {Users::canDeleteRoom});
    if (!user || !user.boolean(Users::canDeleteRoom)) {
        send(uin, kNoRights);
        return;
    }
    rooms.remove({Rooms::ID, id});
    send(uin, QStringLiteral("Комната успешно удалена."));
}

void RoomService::editRoomName(quint32 uin)
{
    const store::Row user = m_engine.users().row(uin, {Users::canEditRoom});
    if (!user || !user.boolean(Users::canEditRoom)) {
        send(uin, kNoRights);
        return;
    }
    m_engine.users().setStep(uin, QStringLiteral("browseeditroom"));
    send(uin, buildRoomList(uin, 1) + QStringLiteral("\n[0] Выйти из редактирования\nВыберите комнату для редактирования."));
}

namespace {

struct EditableColumn
{
    int answer;
    const store::Column *column;
    const char *prompt;
};

const EditableColumn kEditable[] = {
    {1, &Rooms::ID, "Текущий ID: %1\nВведите новый ID комнаты. \n[-1] Отмена"},
    {2, &Rooms::roomName, "Текущее название: %1\nВведите новое название. \n[-1] Отмена"},
    {3, &Rooms::roomDiscreption, "Текущее описание: %1\nВведите новое описание. \n[-1] Отмена"},
    {4, &Rooms::roomType,
     "Текущий тип: %1\nВыберите новый тип комнаты:\n[1] Обмен сообщениями\n[2] Обратная связь\n[3] Викторина. \n[-1] Отмена"},
    {5, &Rooms::roompassword, "Текущий пароль: %1\nВведите новый пароль. \"0\" - не использовать пароль."},
    {6, &Rooms::authorroom, "Текущий создатель: %1\nУкажите другого создателя. \n[-1] Отмена"},
    {7, &Rooms::moderator, "Текущий модератор: %1\nУкажите другого модератора. \n[-1] Отмена"},
    {9, &Rooms::maxpeoples, "Текущий лимит: %1\nУкажите максимальное кол-во человек для комнаты. \n[-1] Отмена"},
    {10, &Rooms::access, "Текущее уровень доступа: %1\nЗадайте новый уровень доступа. \n[-1] Отмена"},
    {12, &Rooms::StartMsg, "Текущее приветствие: %1\nВведите новое приветствие. \"-\" - Без приветствия.\n[-1] Отмена"},
};

const EditableColumn *editableByName(const QString &name)
{
    for (const EditableColumn &c : kEditable) {
        if (name == QLatin1String(c.column->name))
            return &c;
    }
    return nullptr;
}

} // namespace

void RoomService::editRoomValue(quint32 uin, const QString &columnName, int room, const QString &text)
{
    users::UserDirectory &users = m_engine.users();
    store::Rows &rooms = m_engine.rows(store::TableId::Rooms);
    const QString here = QStringLiteral("editroom") + QString::number(room);
    if (text.isEmpty()) {
        send(uin, QStringLiteral("Сообщение не может быть пустым."));
        return;
    }
    const EditableColumn *column = editableByName(columnName);
    if (!column || !rooms.exists(store::Condition::equals(Rooms::ID, room))) {
        users.setStep(uin, kNil);
        send(uin, QStringLiteral("Комната не найдена."));
        return;
    }
    const store::Key key{Rooms::ID, room};
    const QString answer = text.trimmed();
    if (answer == u"-1") {
        users.setStep(uin, here);
        send(uin, roomFieldMenu(room));
        return;
    }
    int number = 0;
    const bool whole = wholeNumber(answer, &number);
    if (column->column == &Rooms::ID && whole) {
        if (rooms.exists(store::Condition::equals(Rooms::ID, number))) {
            send(uin, QStringLiteral("Комната с таким ID уже существует, выберите другой."));
            return;
        }
        rooms.update(key, {{Rooms::ID, number}});
        users.setStep(uin, QStringLiteral("editroom") + QString::number(number));
        send(uin, QStringLiteral("ID комнаты изменен.\n\n") + roomFieldMenu(number));
        return;
    }
    if (column->column == &Rooms::roomType && whole && number >= 1 && number <= 3) {
        rooms.update(key, {{Rooms::roomType, number - 1}});
        users.setStep(uin, here);
        send(uin, QStringLiteral("Тип комнаты изменен. \n\n") + roomFieldMenu(room));
        return;
    }
    const store::ColumnType type = column->column->type;
    if ((type == store::ColumnType::Integer) && !whole)
        throw std::runtime_error("a number column takes a whole number");
    if (!rooms.update(key, {{*column->column, type == store::ColumnType::Integer ? QVariant(number) : QVariant(text)}}))
        throw std::runtime_error("room not written");
    const int stays = column->column == &Rooms::ID ? number : room;
    users.setStep(uin, QStringLiteral("editroom") + QString::number(stays));
    send(uin, QStringLiteral("Информация о комнате изменена.\n\n") + roomFieldMenu(stays));
}

bool RoomService::roomSteps(quint32 uin, const QString &step, const QString &text)
{
    users::UserDirectory &users = m_engine.users();
    store::Rows &rooms = m_engine.rows(store::TableId::Rooms);
    const QString answer = text.trimmed();

    if (step == u"enterroom") {
        if (m_options.queryEnterOnce)
            users.setStep(uin, kNil);
        const store::Row row = users.row(uin, {Users::HideMode});
        changeRoom(uin, answer, row && row.boolean(Users::HideMode));
        return true;
    }
    if (step.startsWith(QStringLiteral("roompsw"))) {
        bool ok = false;
        const int room = step.mid(7).toInt(&ok);
        if (!ok)
            return false;
        const store::Row r = rooms.read({Rooms::ID, room}, {Rooms::roompassword, Rooms::roomName, Rooms::StartMsg});
        if (r && text == r.text(Rooms::roompassword)) {
            users.update(uin, {{Users::Room, room}, {Users::lastRoom, room}, {Users::step, kNil}});
            addToOnlineList(uin);
            notifyRoom(room, uin, QStringLiteral("В комнату зашел ") + users.formatUserName(uin));
            sendRoomEntry(uin, room, r.text(Rooms::roomName), r.text(Rooms::StartMsg), true);
        } else if (answer.toLower() == u"отмена" || !r) {
            users.update(uin, {{Users::step, kNil}, {Users::Room, -1}});
            m_engine.onlineList().removeAll(uin);
        } else {
            send(uin, QStringLiteral("Неверный пароль. Для отмены отправьте слово \"отмена\""));
        }
        return true;
    }
    if (step == u"browseeditroom") {
        const store::Row user = users.row(uin, {Users::canEditRoom});
        if (!user || !user.boolean(Users::canEditRoom)) {
            users.setStep(uin, kNil);
            send(uin, kNoRights);
            return true;
        }
        if (answer.isEmpty()) {
            send(uin, QStringLiteral("Вы не выбрали комнату. Укажите ее ID."));
            return true;
        }
        int room = 0;
        if (!wholeNumber(answer, &room))
            return true;
        if (room == 0) {
            users.setStep(uin, kNil);
            send(uin, QStringLiteral("Вы вышли из редактирования комнаты"));
        } else if (rooms.exists(store::Condition::equals(Rooms::ID, room))) {
            users.setStep(uin, QStringLiteral("editroom") + QString::number(room));
            send(uin, roomFieldMenu(room));
        } else {
            send(uin, QStringLiteral("Такой комнаты не существует."));
        }
        return true;
    }
    if (step.startsWith(QStringLiteral("preeditroom"))) {
        const QString id = step.mid(11);
        if (answer == u"1") {
            users.setStep(uin, QStringLiteral("editroom") + id);
            send(uin, roomFieldMenu(id.toInt()));
            return true;
        }
        if (answer == u"2") {
            // Deleting from the card: done at once, as the command does, with the same checks.
            users.setStep(uin, kNil);
            deleteRoom(uin, id);
            return true;
        }
        users.setStep(uin, kNil);
        return false;
    }
    if (step.startsWith(QStringLiteral("editroom"))) {
        bool ok = false;
        const int room = step.mid(8).toInt(&ok);
        if (!ok)
            return false;
        int choice = -2;
        const bool whole = wholeNumber(answer, &choice);
        if (whole && choice == 0) {
            users.setStep(uin, kNil);
            send(uin, QStringLiteral("Вы вышли из редактирования комнаты"));
        } else if (whole && choice == -1) {
            users.setStep(uin, QStringLiteral("browseeditroom"));
            send(uin, buildRoomList(uin, 1) + QStringLiteral("\n[0] Выйти из редактирования\nВыберите комнату для редактирования."));
        } else if (whole && (choice == 8 || choice == 11)) {
            const store::Row r = rooms.read({Rooms::ID, room}, {Rooms::enabled, Rooms::asvip});
            if (!r) {
                send(uin, roomFieldMenu(room));
                return true;
            }
            QString said;
            if (choice == 8) {
                const bool now = !r.boolean(Rooms::enabled);
                rooms.update({Rooms::ID, room}, {{Rooms::enabled, now}});
                said = now ? QStringLiteral("Комната доступна для пользователей")
                           : QStringLiteral("Комната теперь недоступна для пользователей");
            } else {
                const bool now = !r.boolean(Rooms::asvip);
                rooms.update({Rooms::ID, room}, {{Rooms::asvip, now}});
                said = now ? QStringLiteral("Комната теперь доступна только для VIP пользователей")
                           : QStringLiteral("Комната доступна для всех пользователей");
            }
            send(uin, said + QStringLiteral("\n\n") + roomFieldMenu(room));
        } else if (whole && choice >= 1 && choice <= 12) {
            for (const EditableColumn &c : kEditable) {
                if (c.answer != choice)
                    continue;
                QVariant value = rooms.value({Rooms::ID, room}, *c.column);
                if (c.column == &Rooms::roomType)
                    value = value.toInt() + 1;
                users.setStep(uin, QStringLiteral("edit_room_") + QLatin1String(c.column->name) + u'_' + QString::number(room));
                send(uin, QString::fromUtf8(c.prompt).arg(value.toString()));
            }
        } else {
            send(uin, QStringLiteral("Вы не выбрали что будете изменять у комнаты."));
        }
        return true;
    }
    if (step.startsWith(QStringLiteral("edit_room_"))) {
        const QString rest = step.mid(10);
        const qsizetype cut = rest.indexOf(u'_');
        if (cut < 0)
            return false;
        editRoomValue(uin, rest.left(cut), rest.mid(cut + 1).toInt(), text);
        return true;
    }
    return false;
}

} // namespace mervok::rooms

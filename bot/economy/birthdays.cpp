#include "bot/economy/birthdays.h"

#include "bot/engine/clock.h"
#include "bot/engine/configfile.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/pools/poolmanager.h"
#include "bot/prices/prices.h"
#include "bot/rooms/roomservice.h"
#include "bot/store/rows.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"
#include "bot/store/textfile.h"

namespace mervok::economy {

using store::Users;

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// The day and month in a year; 29 February is the 28th in other years.
QDate inYear(const QDate &birthDate, int year)
{
    QDate d(year, birthDate.month(), birthDate.day());
    return d.isValid() ? d : QDate(year, birthDate.month(), 28);
}

qsizetype lineOf(const QStringList &lines, quint32 uin)
{
    const QString prefix = QString::number(uin) + u'=';
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(prefix))
            return i;
    }
    return -1;
}

} // namespace

BirthdayService::BirthdayService(engine::Engine &engine, rooms::RoomService *rooms, pools::PoolManager *pools)
    : m_engine(engine), m_rooms(rooms)
{
    engine::Hooks &hooks = engine.hooks();
    hooks.birthdayServiceOn.set(QStringLiteral("birthdays"), [this] { return m_options.enabled; });
    hooks.birthdayGreeting.set(QStringLiteral("birthdays"), [this](quint32 uin) {
        return m_options.enabled && m_options.checkOnEnter && checkBirthday(uin) ? m_options.greeting : QString();
    });
    hooks.setNextBirthday.set(QStringLiteral("birthdays"),
                              [this](quint32 uin, const QDate &date) { setNextBirthday(uin, date); });
    if (pools)
        connect(pools, &pools::PoolManager::poolLoggedIn, this, [this](quint32 account) {
            if (m_options.enabled && !m_options.checkOnEnter)
                checkEveryone(account);
        });
}

void BirthdayService::start(engine::Engine &engine)
{
    namespace ini = store::ini;
    const store::SettingsIni &s = engine.configFile().settings();
    m_options.enabled = s.boolValue(ini::Birthdays::Enabled);
    m_options.gift = std::max(0, s.intValue(ini::Birthdays::Gift));
    m_options.greeting = s.value(ini::Birthdays::Greeting);
    m_options.announce = s.boolValue(ini::Birthdays::Announce);
    m_options.announcement = s.value(ini::Birthdays::Announcement);
    m_options.checkOnEnter = s.boolValue(ini::Birthdays::CheckOnEnter);
    connect(&engine.configFile(), &engine::ConfigFile::aboutToSave, this, &BirthdayService::saveSettings);
}

void BirthdayService::shutdown(engine::Engine &)
{
    saveSettings();
}

void BirthdayService::saveSettings()
{
    namespace ini = store::ini;
    store::SettingsIni &s = m_engine.configFile().settings();
    s.setBoolValue(ini::Birthdays::Enabled, m_options.enabled);
    s.setIntValue(ini::Birthdays::Gift, m_options.gift);
    s.setValue(ini::Birthdays::Greeting, m_options.greeting);
    s.setBoolValue(ini::Birthdays::Announce, m_options.announce);
    s.setValue(ini::Birthdays::Announcement, m_options.announcement);
    s.setBoolValue(ini::Birthdays::CheckOnEnter, m_options.checkOnEnter);
}

QString BirthdayService::listPath() const
{
    return m_engine.dataPath(QStringLiteral("Resources/Birthdays.txt"));
}

QDate BirthdayService::nextOccurrence(const QDate &birthDate, const QDate &today)
{
    const QDate thisYear = inYear(birthDate, today.year());
    return thisYear >= today ? thisYear : inYear(birthDate, today.year() + 1);
}

QString BirthdayService::announcementFor(quint32 uin, const QDate &birthDate, const QDate &today)
{
    int age = today.year() - birthDate.year();
    if (inYear(birthDate, today.year()) > today)
        --age;
    QString text = m_options.announcement;
    text.replace(QStringLiteral("%age%"), QString::number(age));
    text.replace(QStringLiteral("%user%"), m_engine.users().formatUserName(uin));
    const engine::Hooks &hooks = m_engine.hooks();
    return hooks.expandUserCard ? hooks.expandUserCard(uin, text) : text;
}

BirthdayService::List BirthdayService::readList() const
{
    List list;
    list.lines = store::readTextLines(listPath());
    for (qsizetype i = 0; i < list.lines.size(); ++i) {
        bool ok = false;
        const quint32 uin = list.lines.at(i).section(u'=', 0, 0).toUInt(&ok);
        if (ok && !list.lineOf.contains(uin))
            list.lineOf.insert(uin, i);
    }
    return list;
}

void BirthdayService::writeList(const List &list)
{
    if (list.changed && !store::writeTextLinesAtomic(listPath(), list.lines))
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось записать файл ") + listPath());
}

bool BirthdayService::check(quint32 uin, const store::Row &row, List &list)
{
    if (!m_options.enabled || !row)
        return false;
    QDate birthDate = row.value(Users::BDate).toDate();
    if (!birthDate.isValid())
        birthDate = row.value(Users::BDate).toDateTime().date();
    const QDate today = m_engine.clock().now().date();
    if (!birthDate.isValid() || birthDate == QDate(1900, 1, 1) || birthDate > today)
        return false;
    const qsizetype at = list.lineOf.value(uin, -1);
    const QString prefix = QString::number(uin) + u'=';
    const QString dateText = at < 0 ? QString() : list.lines.at(at).mid(prefix.size()).trimmed();
    // No line yet, or the mark of a date not given while the row now has one: the next birthday
    // is written down and nothing more happens this time.
    if (at < 0 || dateText == notGivenMarker()) {
        const QString line = prefix + nextOccurrence(birthDate, today).toString(kDateFormat);
        if (at < 0) {
            list.lineOf.insert(uin, list.lines.size());
            list.lines.append(line);
        } else {
            list.lines[at] = line;
        }
        list.changed = true;
        return false;
    }
    const QDate due = QDate::fromString(dateText, kDateFormat);
    if (!due.isValid() || due > today)
        return false;
    // The line moves on first, so a failure below can never greet twice.
    list.lines[at] = prefix + inYear(birthDate, today.year() + 1).toString(kDateFormat);
    list.changed = true;
    prices::award(m_engine, uin, m_options.gift);
    if (m_options.announce && m_rooms) {
        const int room = int(row.integer(Users::Room, -1));
        const QString text = announcementFor(uin, birthDate, today);
        if (room != -1) {
            for (quint32 member : m_rooms->roomMembers(room))
                m_engine.delivery().sendChatLine(member, text, m_engine.poolClient(member));
        }
    }
    return true;
}

bool BirthdayService::checkBirthday(quint32 uin)
{
    List list = readList();
    const bool greeted = check(uin, m_engine.users().row(uin, {Users::BDate, Users::Room}), list);
    writeList(list);
    return greeted;
}

void BirthdayService::setNextBirthday(quint32 uin, const QDate &birthDate)
{
    if (!birthDate.isValid())
        return;
    QStringList lines = store::readTextLines(listPath());
    const QString line =
        QString::number(uin) + u'=' + nextOccurrence(birthDate, m_engine.clock().now().date()).toString(kDateFormat);
    const qsizetype at = lineOf(lines, uin);
    if (at < 0)
        lines.append(line);
    else
        lines[at] = line;
    if (!store::writeTextLinesAtomic(listPath(), lines))
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось записать файл ") + listPath());
}

int BirthdayService::checkEveryone(quint32 accountUin)
{
    if (!m_options.enabled)
        return 0;
    List list = readList();
    QList<quint32> greeted;
    // One pass over the users, the list looked up by UIN: a large table costs one read.
    QList<std::pair<quint32, store::Row>> rows;
    store::Selection sel;
    sel.columns = {Users::UIN, Users::BDate, Users::Room};
    m_engine.rows(store::TableId::Users).forEach(sel, [&](const store::Row &row) {
        rows.append({quint32(row.integer(Users::UIN)), row});
        return true;
    });
    for (const auto &[uin, row] : rows) {
        if (uin && check(uin, row, list))
            greeted.append(uin);
    }
    writeList(list);
    icq::IcqClient *account = accountUin ? m_engine.clientByUin(accountUin) : nullptr;
    for (quint32 uin : greeted)
        m_engine.delivery().sendChatLine(uin, m_options.greeting, account ? account : m_engine.poolClient(uin));
    return int(greeted.size());
}

} // namespace mervok::economy
